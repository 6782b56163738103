/*
 * Adds three script steps to a runner: one sets the menu's developer-mode override, the other two
 * compare the game's present state with what the script line names. Each handler checks its words
 * first, then returns true or hands a message to fail, which runText puts after the script's line
 * number. None of them runs a frame, so a script has to wait beforehand for whatever a check
 * depends on.
 */
#include "game/script/MenuAidSteps.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Image.h"
#include "game/menu/MainMenuEvents.h"

namespace game::script {

namespace {

bool developerModeStep(StepContext& c) {
    if (c.args.size() != 1 || (c.args[0] != "on" && c.args[0] != "off") || !c.options.empty())
        return c.fail("usage: developer-mode on|off");
    menu::setDeveloperModeOverride(c.args[0] == "on");
    return true;
}

bool expectOpenedStep(StepContext& c) {
    if (c.args.size() != 1) return c.fail("usage: expect-opened URL|none [count=N]");
    using engine::services::UrlOpener;
    const std::string want = c.args[0] == "none" ? std::string() : c.args[0];
    if (UrlOpener::lastRequest() != want)
        return c.fail("the last address asked for is '" + UrlOpener::lastRequest() + "', not '" + want + "'");
    // The count is compared as text, so it must be plain digits: count=2 matches two requests,
    // count=02 does not.
    if (auto n = c.option("count"); n && std::to_string(UrlOpener::requestCount()) != *n)
        return c.fail(std::to_string(UrlOpener::requestCount()) + " addresses were asked for, not " + *n);
    return true;
}

bool expectPictureStep(StepContext& c) {
    if (c.args.size() != 2) return c.fail("usage: expect-picture PATH SPRITE [size=N]");
    std::string why;
    auto* go = ScriptRunner::resolve(c.args[0], why);
    if (!go) return c.fail(why);
    auto* image = go->getComponent<engine::ui::Image>();
    if (!image) return c.fail("no image at " + c.args[0]);
    if (image->sprite != c.args[1])
        return c.fail("the image shows '" + image->sprite + "', not '" + c.args[1] + "'");
    // The image holds only the picture's name, so a matching name does not prove that the store
    // has the picture.
    auto tex = engine::TextureStore::get(image->sprite);
    if (!tex) return c.fail("no picture '" + image->sprite + "' in the texture store");
    // One N is held against both sides: size=64 passes for 64x64 and fails for 64x32.
    if (auto n = c.option("size");
        n && (std::to_string(tex->width) != *n || std::to_string(tex->height) != *n))
        return c.fail("the picture is " + std::to_string(tex->width) + "x" + std::to_string(tex->height) +
                      ", not " + *n + " square");
    return true;
}

}  // namespace

void addMenuAidSteps(ScriptRunner& runner) {
    runner.addStep("developer-mode", "developer-mode on|off", developerModeStep);
    runner.addStep("expect-opened", "expect-opened URL|none [count=N]", expectOpenedStep);
    runner.addStep("expect-picture", "expect-picture PATH SPRITE [size=N]", expectPictureStep);
}

}  // namespace game::script
