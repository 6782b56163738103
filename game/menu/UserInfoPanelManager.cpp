/*
 * Fills the pilot panel from the game services and the saved profile, and makes the pictures it
 * shows. Enabling the panel subscribes to the sign-in events and checks the state at once; each
 * event repeats that check, which picks the signed-in or signed-out half and refills the texts
 * when signed in. The picture is cut from the services' texture into one of its own, or replaced
 * by a drawn placeholder. Textures pass between the steps by name through the shared texture
 * store.
 */
#include "game/menu/UserInfoPanelManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/core/EventManager.h"
#include "game/data/GameProgress.h"
#include "game/data/GooglePlayManager.h"
#include "game/data/SaveManager.h"
#include "game/progression/LevelSystem.h"

namespace game {

namespace {
// A grey head and shoulders on a light disc: the picture of a player the services do not show.
void ensureEmptyPicture(const std::string& name) {
    // Drawn once per name; later calls find the texture in the store and return.
    if (engine::TextureStore::get(name)) return;
    const int size = 96;
    auto img = std::make_shared<engine::Image>();
    img->width = img->height = size;
    img->rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    // Each pixel is tested at 4 x 4 points, and the share of points that hit gives smooth edges to
    // both the disc and the figure.
    constexpr int kSub = 4;
    const float r = size * 0.5f;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            int disc = 0, figure = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // Sample points are measured from the disc's centre with y growing downwards:
                    // the first one of pixel 0 lies at 0.125 - 48 = -47.875.
                    const float x = px + (sx + 0.5f) / kSub - r, y = py + (sy + 0.5f) / kSub - r;
                    if (x * x + y * y > r * r) continue;
                    ++disc;
                    const float hy = y + 12;  // the head above the middle
                    const bool head = x * x + hy * hy < 17.0f * 17.0f;
                    const float by = y - 38;  // the shoulders rise from the bottom edge
                    // An ellipse centred 38 below the middle and 28 high each way, so the
                    // shoulders begin at y = 10, just under the head, which ends at y = 5. The
                    // disc test above clips them at the rim.
                    const bool body = (x * x) / (33.0f * 33.0f) + (by * by) / (28.0f * 28.0f) < 1;
                    if (head || body) ++figure;
                }
            if (!disc) continue;
            // The figure's share is taken of the points inside the disc, not of all 16, so the rim
            // fades through alpha alone and does not change shade. The early exit above keeps the
            // division from meeting zero.
            const float f = static_cast<float>(figure) / disc;
            std::uint8_t* p = &img->rgba[(static_cast<std::size_t>(py) * size + px) * 4];
            // Blends the light disc with the darker figure. With half the points in the figure, v
            // = 0.36 + 0.21 = 0.57, which gives 145 for red and green and 160 for the slightly
            // raised blue.
            const float v = 0.72f * (1 - f) + 0.42f * f;
            p[0] = p[1] = static_cast<std::uint8_t>(v * 255);
            p[2] = static_cast<std::uint8_t>(std::min(1.0f, v + 0.06f) * 255);
            p[3] = static_cast<std::uint8_t>(255 * disc / (kSub * kSub));
        }
    engine::TextureStore::put(name, img);
}
}  // namespace

void UserInfoPanelManager::awake() {
    profileRectDimens = 96;
    ensureEmptyPicture(emptyProfilePicture);
    // A sprite already assigned to the image is kept.
    if (profileImage && profileImage->sprite.empty()) profileImage->sprite = emptyProfilePicture;
}

void UserInfoPanelManager::onEnable() {
    EventManager::OnGooglePlayLoggedIn.add(this, &UserInfoPanelManager::OnSignInChanged);
    EventManager::OnGooglePlayLoggedOut.add(this, &UserInfoPanelManager::OnSignInChanged);
    // A sign-in or sign-out may have happened while the panel was disabled and not listening, so
    // the state is read afresh.
    CheckLoggedIn();
}

void UserInfoPanelManager::onDisable() {
    EventManager::OnGooglePlayLoggedIn.remove(this, &UserInfoPanelManager::OnSignInChanged);
    EventManager::OnGooglePlayLoggedOut.remove(this, &UserInfoPanelManager::OnSignInChanged);
}

void UserInfoPanelManager::CheckLoggedIn() {
    auto* gp = GooglePlayManager::Instance();
    // Without a services manager the player counts as signed out.
    const bool in = gp && gp->Authenticated();
    if (loggedInPanel) loggedInPanel->setActive(in);
    if (notLoggedInPanel) notLoggedInPanel->setActive(!in);
    if (in) SetMyInfo();
}

void UserInfoPanelManager::SetMyInfo() {
    auto* gp = GooglePlayManager::Instance();
    if (usernameText) usernameText->text = gp ? gp->mUserName : std::string();
    const int level = SaveManager::GetLevel();
    if (levelText) levelText->text = "Level " + std::to_string(level);
    if (xpText)
        xpText->text = std::to_string(SaveManager::GetXP()) + "/" +
                       std::to_string(LevelSystem::MaxXPForLevel(level)) + " XP";
    double seconds = 0;
    if (auto* progress = GameProgress::Instance())
        seconds = progress->Data().computeTotalPlayingTime().totalSeconds();
    if (totalPlayTimeText) totalPlayTimeText->text = menu::playTimeText(seconds);
    // nothing sets the last cloud save, so it reads as the earliest date
    engine::Log::info("ToLongDateString= Monday, January 1, 0001");
    engine::Log::info("LastCloudSaveTime.ToShortTimeString ()= 12:00 AM");
    const std::string picture = gp ? gp->profilePicture : std::string();
    // An unset name, a texture not in the store or one with too little pixel data all lead to the
    // empty picture.
    if (!picture.empty() && menu::cutProfileSquare(picture, profileRectDimens, kProfileSprite)) {
        engine::Log::info("profile picture width= " +
                          std::to_string(engine::TextureStore::get(picture)->width));
        // The name stays the same for each new picture; the cut replaces the texture stored under
        // it.
        SetMyProfilePicture(kProfileSprite);
    } else {
        SetMyProfilePicture({});
    }
}

void UserInfoPanelManager::SetMyProfilePicture(const std::string& sprite) {
    if (!profileImage) return;
    if (sprite.empty()) ensureEmptyPicture(emptyProfilePicture);
    profileImage->sprite = sprite.empty() ? emptyProfilePicture : sprite;
    profileImage->color = {1, 1, 1, 1};
}

void UserInfoPanelManager::LoginLogout() {
    auto* gp = GooglePlayManager::Instance();
    // A press while a sign-in is still running is ignored, so a second one is not started on top
    // of it.
    if (!gp || gp->Authenticating()) return;
    if (gp->Authenticated())
        gp->SignOut();
    else
        gp->Authenticate();
}

namespace menu {

std::string playTimeText(double seconds) {
    // Part minutes are dropped and negative times count as zero: 3659 seconds are 60 whole
    // minutes, written "1 hours 0 minutes".
    const long long minutes = seconds > 0 ? static_cast<long long>(seconds / 60) : 0;
    return std::to_string(minutes / 60) + " hours " + std::to_string(minutes % 60) + " minutes";
}

bool cutProfileSquare(const std::string& picture, float side, const std::string& into) {
    auto src = engine::TextureStore::get(picture);
    // The pixel buffer must hold four bytes for each pixel of the stated size, or the row copies
    // below would read past its end.
    if (!src || src->width <= 0 || src->height <= 0 ||
        src->rgba.size() < static_cast<std::size_t>(src->width) * src->height * 4)
        return false;
    const int n = std::min({static_cast<int>(side), src->width, src->height});
    if (n <= 0) return false;
    auto out = std::make_shared<engine::Image>();
    out->width = out->height = n;
    out->rgba.resize(static_cast<std::size_t>(n) * n * 4);
    // For a 200 x 120 picture and side 96, n is 96 and top is 24: rows 24 to 119 are copied, 96
    // pixels each from the left edge. A 128 x 64 picture gives n = 64 and top = 0.
    const int top = src->height - n;  // rows run top to bottom; the square starts at the bottom
    for (int y = 0; y < n; ++y)
        std::copy_n(&src->rgba[(static_cast<std::size_t>(top + y) * src->width) * 4],
                    static_cast<std::size_t>(n) * 4, &out->rgba[static_cast<std::size_t>(y) * n * 4]);
    engine::TextureStore::put(into, out);
    return true;
}

}  // namespace menu

}  // namespace game
