/*
 * Builds the whole results screen in code under a given panel and hands its widgets to the
 * GameOverManager added to that panel. Small helpers make the drawn ring picture, labels, buttons
 * and the bonus row template; the main function then works from the header down to the buttons,
 * storing each widget in the manager or level system. Nothing is filled in here: texts start empty
 * or with start values, and several parts start switched off. Button taps and animation triggers
 * come back later through the lambdas, which hold plain pointers to the objects built here.
 */
#include "game/progression/ResultsScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFactory.h"
#include "game/data/GooglePlayManager.h"
#include "game/progression/BindCircleForImage.h"
#include "game/progression/DoubleCoinGameover.h"
#include "game/progression/DoubleCoinNotice.h"
#include "game/progression/GameOverManager.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/LevelUpAnimation.h"
#include "game/progression/ScoreDetailContentClass.h"
#include "game/progression/TextCounterAnimation.h"
#include "game/race/GUIManager.h"
#include "game/race/RaceSceneBuilder.h"
#include "game/race/StarManager.h"

namespace game {

namespace {
using engine::vec2;
using engine::vec4;
using engine::ui::Image;
using engine::ui::Text;
namespace ui = engine::ui;

const vec4 kPanel{0.08f, 0.1f, 0.16f, 0.92f};
const vec4 kGold{1, 0.82f, 0.2f, 1};
// In the order base, score, multiplier. The two XP counters reuse entries 1 and 2, so each number
// has the colour of its ring.
const vec4 kRingColors[] = {{0.35f, 0.6f, 1, 1}, {0.3f, 0.95f, 0.45f, 1}, {1, 0.6f, 0.15f, 1}};

// Pictures the screen draws with, made once.
template <class F>
std::string texture(const char* name, int size, F&& alpha) {
    // The name alone is the key: once a picture is stored, later calls ignore size and alpha, so a
    // different shape needs a different name.
    if (!engine::TextureStore::get(name)) {
        auto img = std::make_shared<engine::Image>();
        img->width = img->height = size;
        // All four channels start at 255 and just alpha is overwritten below, which leaves a white
        // picture that takes on the colour of the image showing it.
        img->rgba.assign(static_cast<std::size_t>(size * size * 4), 255);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Takes the pixel's centre and maps it to -1 to 1, with 0 in the middle. At size
                // 192 the first pixel gives about -0.995 and the last about 0.995, so the shape is
                // symmetric.
                const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
                // Four bytes per pixel, alpha being the fourth. The clamp keeps the rounded value
                // within 0 to 255, so the cast to a byte cannot wrap.
                img->rgba[static_cast<std::size_t>((y * size + x) * 4 + 3)] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(alpha(u, v), 0.0f, 1.0f) * 255));
            }
        engine::TextureStore::put(name, img);
    }
    return name;
}
std::string ringTexture() {
    return texture("Results/Ring", 192, [](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // The smaller of two ramps, one for each edge of the ring between radius 0.72 and 0.98.
        // The factor 40 softens each edge over 0.025: radius 0.73 gives 0.4, and from 0.745 to
        // 0.955 the ring is fully opaque.
        return std::min(std::clamp((r - 0.72f) * 40, 0.0f, 1.0f), std::clamp((0.98f - r) * 40, 0.0f, 1.0f));
    });
}
Text* label(engine::GameObject* parent, const std::string& name, const std::string& value, vec2 pos,
            vec2 size, int fontSize, vec4 colour = {1, 1, 1, 1},
            Text::Anchor align = Text::Anchor::MiddleCenter) {
    auto* t = ui::makeText(parent, name, value, pos, size, fontSize, align);
    t->color = colour;
    // Labels lie on top of panels and must not catch the taps meant for what is below them.
    t->raycastTarget = false;
    // Long values stay on one line; the two labels that need several lines turn wrapping on again
    // after this call.
    t->wrap = false;
    return t;
}

ui::Button* button(engine::GameObject* parent, const std::string& name, const std::string& caption, vec2 pos,
                   vec2 size, std::function<void()> onClick, vec4 colour = ui::theme::Accent) {
    auto* b = ui::makeButton(parent, name, caption, pos, size, colour);
    if (onClick) b->onClick.addListener(std::move(onClick));  // an empty one would throw on the tap
    return b;
}

// The star row's animation: lights the earned stars one after another with their sounds.
class ResultsStarAnimation : public engine::Component {
  public:
    StarManager* stars = nullptr;
    void play(int n) { startRoutine(run(n)); }

  private:
    engine::Routine run(int n) {
        // Stops at the number of star images as well, so a larger n cannot run past the list. Each
        // star takes 0.47 s, which lights the third about 1.29 s after the start.
        for (int i = 0; i < n && i < static_cast<int>(stars->starImages.size()); ++i) {
            co_await engine::seconds(0.35f);
            auto* img = stars->starImages[static_cast<std::size_t>(i)];
            img->color = StarManager::litColorYellow;
            // The star swells to 1.25 for 0.12 s and then drops back to its normal size, which
            // gives the pop.
            img->transform().setLocalScale(engine::vec3(1.25f));
            if (i == 0) stars->PlayStarSound1();
            if (i == 1) stars->PlayStarSound2();
            if (i == 2) stars->PlayStarSound3();
            co_await engine::seconds(0.12f);
            img->transform().setLocalScale(engine::vec3(1));
        }
    }
};

engine::GameObject* makeRowTemplate(engine::GameObject* parent) {
    auto* bg = ui::makeImage(parent, "ScoreDetailContent", {0, 0}, {420, 130}, {0.14f, 0.18f, 0.28f, 1}, {});
    ui::stylePanel(bg);
    auto* go = &bg->gameObject();
    auto* rt = go->getComponent<ui::RectTransform>();
    // Anchor and pivot both sit at the middle of the left edge, so a row's x position is the
    // distance of its left side from the left side of its parent.
    rt->anchorMin = rt->anchorMax = {0, 0.5f};
    rt->pivot = {0, 0.5f};
    go->addComponent<ui::CanvasGroup>();
    // The glow starts with alpha 0 and is invisible until something raises it.
    auto* glow = ui::makeImage(go, "Glow", {0, 0}, {420, 6}, {1, 0.82f, 0.2f, 0}, {});
    glow->getComponent<ui::RectTransform>()->anchorMin =
        glow->getComponent<ui::RectTransform>()->anchorMax = {0.5f, 0};
    auto* row = go->addComponent<ScoreDetailContentClass>();
    row->header = label(go, "Header", "", {0, 28}, {400, 44}, 30, {0.85f, 0.9f, 1, 1});
    row->score = label(go, "Score", "", {0, -24}, {400, 56}, 44, kGold);
    // The counter sits on the score label's own object, not on the row, so code looking for it has
    // to start from the label.
    row->score->gameObject().addComponent<TextCounterAnimation>();
    row->glow = glow;
    return go;
}
}  // namespace

GameOverManager* buildResultsScreen(engine::GameObject* panel, RaceObjects& race) {
    // May be null, which is why the Home and Replay lambdas test it before use.
    auto* gui = race.gui;
    auto* gom = panel->addComponent<GameOverManager>();

    // top: game type, difficulty, track, finish time, rank
    auto* header = &ui::makeImage(panel, "GameTypeInfo", {0, -60}, {1200, 96}, kPanel)->gameObject();
    ui::stylePanel(header->getComponent<ui::Image>());
    // Anchored to the middle of the panel's top edge, so the -60 is measured down from the top
    // whatever the panel's height.
    header->getComponent<ui::RectTransform>()->anchorMin =
        header->getComponent<ui::RectTransform>()->anchorMax = {0.5f, 1};
    gom->gameTypeBackground =
        ui::makeImage(header, "DifficultyBand", {-470, 0}, {240, 80}, {0.2f, 0.8f, 0.2f, 1});
    ui::stylePanel(gom->gameTypeBackground, ui::theme::ButtonRadius, true);
    gom->gameTypeNameText =
        label(&gom->gameTypeBackground->gameObject(), "GameTypeName", "", {0, 14}, {230, 36}, 26);
    gom->difficultyText =
        label(&gom->gameTypeBackground->gameObject(), "Difficulty", "", {0, -20}, {230, 30}, 22);
    gom->worldText = label(header, "WorldName", "", {-180, 18}, {300, 34}, 24, {0.75f, 0.8f, 0.9f, 1});
    gom->trackText = label(header, "TrackName", "", {-180, -18}, {300, 40}, 32);
    label(header, "FinishTimeHeader", "TIME", {130, 18}, {200, 30}, 22, {0.75f, 0.8f, 0.9f, 1});
    gom->finishTimeText = label(header, "FinishTime", "", {130, -16}, {240, 44}, 36);
    gom->rankText = label(header, "Rank", "", {330, 0}, {140, 60}, 44, kGold);

    // stars
    auto* starsGO = &ui::makeRect(header, "Stars", {500, 0}, {200, 70})->gameObject();
    auto* stars = starsGO->addComponent<StarManager>();
    // The stars are 62 apart around the centre, at x -62, 0 and 62. They are added from left to
    // right, and the animation lights them in list order.
    for (int i = 0; i < 3; ++i)
        stars->starImages.push_back(ui::makeImage(starsGO, "Star" + std::to_string(i + 1),
                                                  {-62.0f + 62 * i, 0}, {58, 58}, StarManager::dimColor,
                                                  ui::iconSprite(ui::Icon::Star)));
    auto* starAnim = starsGO->addComponent<ResultsStarAnimation>();
    starAnim->stars = stars;
    stars->setAnimatorTrigger = [starAnim](const std::string& trigger) {
        // Accepts just five-character triggers that begin with Star and takes the last character
        // as the number: Star3 gives 3 and lights three stars. Other triggers do nothing.
        if (trigger.size() == 5 && trigger.rfind("Star", 0) == 0) starAnim->play(trigger[4] - '0');
    };
    gom->starManager = stars;

    // total score and the bonus rows
    label(panel, "TotalScoreHeader", "TOTAL SCORE", {0, 210}, {400, 36}, 26, {0.75f, 0.8f, 0.9f, 1});
    gom->totalScoreText = label(panel, "TotalScore", "0", {0, 165}, {500, 64}, 60, kGold);
    auto* rows = &ui::makeRect(panel, "BonusRows", {-410, 30}, {2000, 140}, {0.5f, 0.5f})->gameObject();
    // The pivot moves to the left edge, so x -410 is where the first row begins and the 2000 units
    // of width extend to the right.
    rows->getComponent<ui::RectTransform>()->pivot = {0, 0.5f};
    gom->rowParent = rows;
    auto* templates = &ui::makeRect(panel, "Templates", {0, 0}, {10, 10})->gameObject();
    gom->rowTemplate = makeRowTemplate(templates);
    // The holder is switched off instead of the template, so the template is hidden while its own
    // active flag stays on.
    templates->setActive(false);

    // XP rings and coins
    auto* xpGold = &ui::makeImage(panel, "XPAndGoldPanel", {0, -150}, {900, 200}, kPanel)->gameObject();
    ui::stylePanel(xpGold->getComponent<ui::Image>());
    ui::makeIcon(xpGold, "CoinIcon", ui::Icon::Coin, ui::anchor::Center, {128, 70}, 30);
    gom->xpAndGoldPanel = xpGold;
    auto* ringsGO = &ui::makeRect(xpGold, "XPCircle", {-330, 0}, {180, 180})->gameObject();
    // The same ring picture at 12 percent opacity, so the part of the circle not yet filled stays
    // visible as a faint track.
    ui::makeImage(ringsGO, "RingBack", {0, 0}, {180, 180}, {1, 1, 1, 0.12f}, ringTexture());
    auto* bind = ringsGO->addComponent<BindCircleForImage>();
    // Addresses of the three pointers in the binding, so the loop can fill them in. This order,
    // the names below and kRingColors must stay in step.
    Image** rings[] = {&bind->baseXPCircle, &bind->scoreXPCircle, &bind->multiplierXPCircle};
    const char* ringNames[] = {"BaseXPCircle", "ScoreXPCircle", "MultiplierXPCircle"};
    for (int i = 0; i < 3; ++i) {
        auto* img = ui::makeImage(ringsGO, ringNames[i], {0, 0}, {180, 180}, kRingColors[i], ringTexture());
        // Filled clockwise or not, the arc starts at the top and its length follows fillAmount;
        // with 0 nothing of the ring shows at first. The three rings share one position and size.
        img->type = Image::Type::Filled;
        img->fillMethod = Image::FillMethod::Radial360;
        img->fillOrigin = Image::Origin::Top;
        img->fillAmount = 0;
        *rings[i] = img;
    }
    auto* levelSystemGO = &ui::makeRect(xpGold, "LevelSystem", {0, 0}, {10, 10})->gameObject();
    levelSystemGO->tag = "LevelSystem";
    auto* levels = levelSystemGO->addComponent<LevelSystem>();
    levels->bindCircleForImage = bind;
    label(ringsGO, "LevelHeader", "LEVEL", {0, 34}, {150, 30}, 20, {0.75f, 0.8f, 0.9f, 1});
    levels->levelText = label(ringsGO, "LevelText", "1", {0, -10}, {150, 64}, 56);
    // Promises the level system that the two XP counters exist; they are linked a few lines below,
    // before this function returns.
    levels->isXpToAddTextAvailable = true;
    label(xpGold, "XPHeader", "XP", {-130, 70}, {200, 30}, 24, {0.75f, 0.8f, 0.9f, 1});
    auto* xpScore = label(xpGold, "XP to Add from Score", "0", {-130, 30}, {220, 48}, 38, kRingColors[1]);
    levels->textCounterAnimationFromScore = xpScore->gameObject().addComponent<TextCounterAnimation>();
    auto* xpBonus =
        label(xpGold, "XP to Add from Multiplier", "0", {-130, -30}, {220, 48}, 38, kRingColors[2]);
    levels->textCounterAnimationFromMultiplier = xpBonus->gameObject().addComponent<TextCounterAnimation>();
    label(xpGold, "CoinsHeader", "COINS", {190, 70}, {300, 30}, 24, {0.75f, 0.8f, 0.9f, 1});
    label(xpGold, "CoinsFromScoreHeader", "SCORE", {100, 30}, {120, 40}, 24, {0.75f, 0.8f, 0.9f, 1},
          Text::Anchor::MiddleLeft);
    auto* coinScore =
        label(xpGold, "CoinsFromScore", "0", {250, 30}, {200, 44}, 34, kGold, Text::Anchor::MiddleRight);
    label(xpGold, "CoinsFromBonusHeader", "BONUS", {100, -10}, {120, 40}, 24, {0.75f, 0.8f, 0.9f, 1},
          Text::Anchor::MiddleLeft);
    auto* coinBonus =
        label(xpGold, "CoinsFromBonus", "0", {250, -10}, {200, 44}, 34, kGold, Text::Anchor::MiddleRight);
    ui::makeImage(xpGold, "CoinsRule", {190, -36}, {300, 3}, {1, 1, 1, 0.3f});
    auto* coinTotal =
        label(xpGold, "TotalCoin", "0", {250, -68}, {260, 52}, 44, kGold, Text::Anchor::MiddleRight);
    label(xpGold, "TotalCoinHeader", "TOTAL", {100, -68}, {120, 40}, 26, {1, 1, 1, 1},
          Text::Anchor::MiddleLeft);
    // Score first, then bonus: the manager gets these as a plain list, so the position is all that
    // tells them apart.
    gom->coinLineCounters = {coinScore->gameObject().addComponent<TextCounterAnimation>(),
                             coinBonus->gameObject().addComponent<TextCounterAnimation>()};
    gom->totalCoinCounter = coinTotal->gameObject().addComponent<TextCounterAnimation>();

    // the level-up panel, over the rings
    auto* levelUp =
        &ui::makeImage(panel, "LevelUpPanel", {0, 40}, {560, 200}, {0.1f, 0.35f, 0.15f, 0.95f})->gameObject();
    ui::stylePanel(levelUp->getComponent<ui::Image>());
    label(levelUp, "LevelUpText", "LEVEL UP!", {0, 30}, {540, 90}, 80, kGold);
    auto* levelUpLevel = label(levelUp, "NewLevel", "", {0, -50}, {540, 50}, 36);
    auto* levelUpAnim = levelUp->addComponent<LevelUpAnimation>();
    levelUpAnim->levelSystem = levels;
    levels->levelUpPanel = levelUp;
    levels->levelUpAnimation = levelUpAnim;
    // The sound hook is used here to write the new level. It fires a fifth of the way into the
    // animation and reads presentedLevel at that moment, so the level must be set by then.
    // Assigning it replaces an earlier screen's lambda, which pointed to that screen's label.
    LevelUpAnimation::levelUpSound() = [levels, levelUpLevel] {
        levelUpLevel->text = "PILOT LEVEL " + std::to_string(levels->presentedLevel);
    };
    levelUp->setActive(false);

    // buttons
    auto* homeReplay = &ui::makeRect(panel, "HomeAndReplay", {0, 46}, {1200, 70}, {0.5f, 0})->gameObject();
    button(homeReplay, "Home", "HOME", {-450, 0}, {200, 62}, [gui] {
        if (gui) gui->loadMainMenu();
    });
    button(homeReplay, "Replay", "REPLAY", {-230, 0}, {200, 62}, [gui] {
        if (gui) gui->loadCurrentLevel();
    });
    button(homeReplay, "Leaderboards", "LEADERBOARDS", {20, 0}, {260, 62},
           [] {
               // Looked up at the tap, not while building, so the button works with whichever
               // instance exists then and does nothing without one.
               if (auto* g = GooglePlayManager::Instance()) g->ShowLeaderboardUI();
           },
           {0.25f, 0.25f, 0.32f, 1});
    button(homeReplay, "Achievements", "ACHIEVEMENTS", {300, 0}, {260, 62},
           [] {
               if (auto* g = GooglePlayManager::Instance()) g->ShowAchievementsUI();
           },
           {0.25f, 0.25f, 0.32f, 1});
    homeReplay->setActive(false);
    gom->homeAndReplayButtons = homeReplay;
    // Skip and Details take the same spot in the bottom right corner. Details starts switched off,
    // so just one of them is there at first.
    auto* skip =
        button(panel, "Skip", "SKIP", {-110, 46}, {180, 62}, [gom] { gom->SkipBonusScoresAnimations(); });
    skip->getComponent<ui::RectTransform>()->anchorMin =
        skip->getComponent<ui::RectTransform>()->anchorMax = {1, 0};
    gom->skipButton = &skip->gameObject();
    auto* details = button(panel, "RaceDetailsButton", "DETAILS", {-110, 46}, {180, 62},
                           [gom] { gom->ActivateDetailsPanel(); }, {0.25f, 0.25f, 0.32f, 1});
    details->getComponent<ui::RectTransform>()->anchorMin =
        details->getComponent<ui::RectTransform>()->anchorMax = {1, 0};
    details->gameObject().setActive(false);
    gom->raceDetailsButton = &details->gameObject();
    auto* popup = &ui::makeImage(panel, "RaceDetailsPopup", {0, -120}, {700, 380}, kPanel)->gameObject();
    ui::stylePanel(popup->getComponent<ui::Image>());
    gom->raceDetailsText = label(popup, "Lines", "", {0, 30}, {640, 300}, 28);
    gom->raceDetailsText->wrap = true;
    button(popup, "Close", "CLOSE", {0, -150}, {220, 60}, [gom] { gom->CloseDetailsPanel(); });
    popup->setActive(false);
    gom->raceDetailsPopup = popup;

    // Made without a callback because the tap needs the offer component, which can be added only
    // once the button's object exists; the listener follows below.
    auto* x2 = button(panel, "DoubleCoin", "x2 COINS", {540, -150}, {160, 70}, {}, {0.85f, 0.55f, 0.1f, 1});
    auto* offer = x2->gameObject().addComponent<DoubleCoinGameover>();
    offer->gameOver = gom;
    offer->button = x2;
    x2->onClick.addListener([offer] { offer->X2Clicked(); });
    x2->gameObject().setActive(false);
    gom->doubleCoinGameover = offer;
    // under the button, in two lines, clear of DETAILS below and ACHIEVEMENTS to the left
    auto* noticeText = label(panel, "DoubleCoinNotice", "", {540, -219}, {200, 56}, 20, {1, 0.85f, 0.6f, 1});
    noticeText->wrap = true;
    offer->notice = noticeText->gameObject().addComponent<DoubleCoinNotice>();
    offer->notice->text = noticeText;
    // Switched off after the component and its text are linked, so the notice is complete before
    // anything shows it.
    noticeText->gameObject().setActive(false);

    gom->levelSystem = levels;
    // These three and the gui are all that is taken from the race; the manager's other links lead
    // to objects built above.
    gom->scoreManager = race.scoreManager;
    gom->recorder = race.recorder;
    gom->gameTypeInGameController = race.controller;
    return gom;
}

}  // namespace game
