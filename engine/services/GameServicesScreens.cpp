/*
 * Builds the leaderboard and achievement screens from plain data. openServicesCanvas() supplies a
 * fresh canvas, and either builder then fills a parent object with a titled frame from
 * screenFrame(). The frame's close button destroys whichever object bears the shared canvas name,
 * so a screen must sit under that canvas for the button to remove it. The builders take a
 * snapshot: later changes to the data need a rebuild.
 */
#include "engine/services/GameServicesScreens.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"

namespace engine::services {

using ui::Text;

namespace {
constexpr const char* kCanvas = "GameServicesUI";

ui::RectTransform* screenFrame(GameObject* parent, const std::string& name, const std::string& title) {
    auto* panel = ui::makeImage(parent, name, {0, 0}, {1180, 640}, {0.05f, 0.07f, 0.12f, 0.96f});
    auto* go = &panel->gameObject();
    ui::makeText(go, "Title", title, {0, 280}, {1000, 60}, 44)->color = {1, 0.85f, 0.2f, 1};
    auto* close = ui::makeButton(go, "Close", "CLOSE", {0, -270}, {260, 64});
    // The canvas is looked up at click time instead of being captured, so the handler holds no
    // pointer that could go stale.
    close->onClick.addListener([] {
        if (auto* c = GameObject::find(kCanvas)) engine::destroy(c);
    });
    return go->getComponent<ui::RectTransform>();
}
}  // namespace

// Formats as minutes:seconds.milliseconds: 83456 gives 1 minute, 83 % 60 = 23 seconds and 456, so
// "01:23.456". Negative input counts as zero. Minutes never roll over into hours, so 3600000 gives
// "60:00.000".
std::string formatMilliseconds(std::int64_t ms) {
    if (ms < 0) ms = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return buf;
}

// Replaces any open services canvas, so that at most one carries the name. Without the rename, a
// lookup by name later in the same frame could find the dying canvas instead of the new one.
GameObject* openServicesCanvas() {
    if (auto* old = GameObject::find(kCanvas)) {
        // a destroyed object lingers to the end of the frame; rename it out of the way
        old->name = std::string(kCanvas) + "(Closed)";
        engine::destroy(old);
    }
    return ui::makeCanvas(kCanvas, {1280, 720}, 100);
}

// Lays out one column per board inside a masked, sideways-scrolling view. Each column shows up to
// eight rows, or a notice when the board has none.
void buildLeaderboardScreen(GameObject* parent, const std::vector<BoardView>& boards,
                            const std::string& player) {
    auto* frame = &screenFrame(parent, "Leaderboards", "LEADERBOARDS")->gameObject();
    // four columns in view; more scroll sideways (drag, or the bar below)
    const float step = 280.0f, viewWidth = 4 * step;
    const int n = static_cast<int>(boards.size());
    auto* view = ui::makeRect(frame, "BoardsView", {0, 10}, {viewWidth, 460});
    view->gameObject().addComponent<ui::RectMask>();
    view->gameObject().addComponent<ui::Image>()->color = {0, 0, 0, 0};  // drags between the columns
    // Never narrower than the view: two boards still get 1120, while six get 1680 and can scroll.
    const float width = std::max(viewWidth, step * static_cast<float>(n));
    auto* content = ui::makeRect(&view->gameObject(), "Boards", {0, 0}, {width, 460}, {0, 0.5f});
    for (int i = 0; i < n; ++i) {
        const BoardView& v = boards[static_cast<std::size_t>(i)];
        // x is the column's centre. Fewer than four boards are centred as a group: with two, the
        // spare 1120 - 560 is halved to 280, which puts the columns at 420 and 700.
        const float x = step * (static_cast<float>(i) + 0.5f) +
                        (n < 4 ? (viewWidth - step * static_cast<float>(n)) * 0.5f : 0.0f);
        auto* col =
            &ui::makeRect(&content->gameObject(), "Board" + std::to_string(i), {x, 0}, {270, 460}, {0, 0.5f})
                 ->gameObject();
        auto* cr = col->getComponent<ui::RectTransform>();
        // Matches x being a centre rather than a left edge.
        cr->pivot = {0.5f, 0.5f};
        ui::makeText(col, "Name", v.board.title.empty() ? v.board.id : v.board.title, {0, 205}, {270, 40},
                     26);
        if (v.rows.empty()) ui::makeText(col, "Empty", "No scores yet", {0, 150}, {270, 36}, 22);
        // Rows step down by 44 from 150, so the eighth and last sits at -158, still inside the
        // 460-high column.
        for (std::size_t r = 0; r < v.rows.size() && r < 8; ++r) {
            const ScoreEntry& e = v.rows[r];
            const std::string value = v.board.isTime ? formatMilliseconds(e.value) : std::to_string(e.value);
            auto* t = ui::makeText(col, "Row" + std::to_string(r),
                                   std::to_string(e.rank) + ". " + e.player + "   " + value,
                                   {0, 150 - 44.0f * static_cast<float>(r)}, {270, 36}, 22);
            // The local player is recognised by display name alone, so every row with the same
            // name is highlighted.
            if (e.player == player) t->color = {0.4f, 1, 0.4f, 1};
        }
    }
    auto* scroll = view->gameObject().addComponent<ui::ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    // True from the fifth board on; four fill the view exactly and need no bar.
    if (width > viewWidth) {
        auto* bar = ui::makeImage(frame, "BoardsBar", {0, -225}, {600, 14}, {0, 0, 0, 0.45f});
        ui::stylePanel(bar, 7);
        auto* handle = ui::makeImage(&bar->gameObject(), "Handle", {0, 0}, {0, 0}, {1, 0.85f, 0.2f, 1});
        ui::stylePanel(handle, 7);
        auto* scrollbar = bar->gameObject().addComponent<ui::Scrollbar>();
        scrollbar->direction = ui::Scrollbar::Direction::LeftToRight;
        scrollbar->handleRect = handle->gameObject().getComponent<ui::RectTransform>();
        // The handle covers the visible share of the content: with six boards, 1120 / 1680, or
        // about two thirds.
        scrollbar->setSize(viewWidth / width);
        scroll->horizontalScrollbar = scrollbar;
    }
}

// Shows at most twelve achievements in two columns of six; further entries are left out.
void buildAchievementsScreen(GameObject* parent, const std::vector<AchievementState>& achievements) {
    auto* frame = &screenFrame(parent, "Achievements", "ACHIEVEMENTS")->gameObject();
    for (std::size_t i = 0; i < achievements.size() && i < 12; ++i) {
        const AchievementState& a = achievements[i];
        // The first six go left and the rest right, with i % 6 restarting the height: index 7
        // lands at x 280, y 130.
        const float x = i < 6 ? -280.0f : 280.0f;
        const float y = 200 - 70.0f * static_cast<float>(i % 6);
        // Unlocked wins over any step count; step progress appears only for achievements with a
        // positive total, such as "3 / 10".
        std::string state = a.unlocked ? "UNLOCKED"
                            : a.totalSteps > 0
                                ? std::to_string(a.steps) + " / " + std::to_string(a.totalSteps)
                                : "locked";
        auto* row = ui::makeImage(frame, "Row" + std::to_string(i), {x, y}, {540, 60},
                                  a.unlocked ? vec4{0.15f, 0.45f, 0.2f, 1} : vec4{0.15f, 0.17f, 0.22f, 1});
        ui::makeText(&row->gameObject(), "Name", a.title.empty() ? a.id : a.title, {-90, 0}, {340, 50}, 24,
                     Text::Anchor::MiddleLeft);
        ui::makeText(&row->gameObject(), "State", state, {180, 0}, {170, 50}, 22, Text::Anchor::MiddleRight);
    }
}

}  // namespace engine::services
