/*
 * Keeps scores and achievements in a SQLite file and answers requests through callbacks. A request
 * does its database work at once, captures the result in a closure and queues it; a hook that runs
 * after the frame's update drains the queue. The file is opened on first need, by sign-in or by a
 * read. Until signedIn_ is true reports fail and loads read nothing, and it turns true only when
 * the queued sign-in answer runs, so a caller must wait for that answer. The two screens are built
 * straight from the same reads, without the queue.
 */
#include "engine/services/LocalGameServices.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/GameServicesScreens.h"
#include "engine/services/ProfilePicture.h"

namespace engine::services {

namespace {

// A prepared statement that finalises itself.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) s = nullptr;
    }
    // Finalising null does nothing, so a statement that failed to prepare needs no special case
    // here.
    ~Stmt() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
    Stmt& text(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so v may be a temporary. Parameters
        // count from 1, while the result columns read below count from 0.
        sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt& integer(int i, std::int64_t v) {
        sqlite3_bind_int64(s, i, v);
        return *this;
    }
    int step() { return sqlite3_step(s); }
    std::int64_t col(int i) { return sqlite3_column_int64(s, i); }
    std::string colText(int i) {
        auto* p = sqlite3_column_text(s, i);
        return p ? reinterpret_cast<const char*>(p) : "";
    }
};

std::int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The ON CONFLICT clauses of the writes rely on these primary keys: one row per board and player,
// one per achievement. The script runs at each successful opening, hence IF NOT EXISTS.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL, value INTEGER NOT NULL,"
    " posted_at INTEGER NOT NULL, PRIMARY KEY(board, player));"
    "CREATE TABLE IF NOT EXISTS achievements(id TEXT PRIMARY KEY, steps INTEGER NOT NULL DEFAULT 0,"
    " unlocked INTEGER NOT NULL DEFAULT 0, unlocked_at INTEGER);";

}  // namespace

LocalGameServices::LocalGameServices(LocalServicesConfig config) : config_(std::move(config)) {
    hook_ = Engine::addHook(Engine::Phase::AfterUpdate, [this] { deliver(); });
}

LocalGameServices::~LocalGameServices() {
    // The hook's lambda holds this, so it goes first. Answers still queued are dropped without
    // being called.
    Engine::removeHook(hook_);
    if (db_) sqlite3_close(db_);
}

// Opens the file once and keeps the handle. A failure leaves db_ null again, so the next call
// retries.
bool LocalGameServices::open() {
    if (db_) return true;
    if (sqlite3_open_v2(config_.databasePath.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        Log::warning("game services: cannot open " + config_.databasePath + ": " +
                     (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        // SQLite can hand back a handle even when opening fails, and it must still be closed,
        // after its error message has been read.
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // A lock held by another connection is waited for, up to 2000 ms, before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 2000);
    char* err = nullptr;
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::warning(std::string("game services: cannot prepare ") + config_.databasePath + ": " +
                     (err ? err : "?"));
        sqlite3_free(err);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

void LocalGameServices::later(std::function<void()> answer) {
    queue_.push_back(std::move(answer));
}

void LocalGameServices::deliver() {
    // answers queued by these answers wait for the next frame
    std::deque<std::function<void()>> due;
    due.swap(queue_);
    for (auto& a : due) a();
}

// Returns a pointer into config_.boards, or null. An empty id matches nothing, and of duplicate
// ids the first wins.
const LocalBoard* LocalGameServices::board(const std::string& id) const {
    for (auto& b : config_.boards)
        if (!id.empty() && b.id == id) return &b;
    return nullptr;
}
const LocalAchievement* LocalGameServices::achievementDef(const std::string& id) const {
    for (auto& a : config_.achievements)
        if (!id.empty() && a.id == id) return &a;
    return nullptr;
}

void LocalGameServices::authenticate(std::function<void(bool)> done) {
    const bool ok = !config_.failSignIn && open();
    // signedIn_ changes inside the answer, just before the callback, so done already sees the new
    // state and may report scores from there.
    later([this, ok, done = std::move(done)] {
        signedIn_ = ok;
        if (done) done(ok);
    });
}

void LocalGameServices::signOut() {
    signedIn_ = false;
}

void LocalGameServices::reportScore(const std::string& boardId, std::int64_t value,
                                    std::function<void(bool)> done) {
    const LocalBoard* b = board(boardId);
    bool ok = false;
    if (signedIn_ && b && open()) {
        // a board keeps each player's best
        Stmt st(
            db_,
            "INSERT INTO scores(board, player, value, posted_at) VALUES(?1, ?2, ?3, ?4) "
            "ON CONFLICT(board, player) DO UPDATE SET value = excluded.value, posted_at = excluded.posted_at "
            "WHERE CASE WHEN ?5 THEN excluded.value < scores.value ELSE excluded.value > scores.value END");
        // A score that doesn't beat the stored one skips the update but still ends in SQLITE_DONE,
        // so it counts as success. With 500 stored on a higher-is-better board, 400 or another 500
        // changes neither value nor posted_at.
        ok = st && st.text(1, boardId)
                           .text(2, config_.playerName)
                           .integer(3, value)
                           .integer(4, nowSeconds())
                           .integer(5, b->lowerIsBetter ? 1 : 0)
                           .step() == SQLITE_DONE;
    }
    later([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

bool LocalGameServices::addSteps(const LocalAchievement& a, int steps, bool unlockAll) {
    if (!open()) return false;
    // A standard achievement has totalSteps 0 and is stored as one step out of one.
    const int total = std::max(1, a.totalSteps);
    // In the update, steps means the value before this statement in all three assignments. With 3
    // of 5 stored, adding 4 gives MIN(7, 5) = 5 steps and unlocks, since 7 >= 5. Nothing locks an
    // achievement again, and COALESCE keeps the time of the first unlock.
    Stmt st(db_,
            "INSERT INTO achievements(id, steps, unlocked, unlocked_at) VALUES(?1, MIN(?2, ?3), ?2 >= ?3, "
            "CASE WHEN ?2 >= ?3 THEN ?4 END) "
            "ON CONFLICT(id) DO UPDATE SET steps = MIN(steps + ?2, ?3), "
            "unlocked = unlocked OR steps + ?2 >= ?3, "
            "unlocked_at = COALESCE(unlocked_at, CASE WHEN steps + ?2 >= ?3 THEN ?4 END)");
    // Adding the whole total reaches it from whatever count is stored.
    const int add = unlockAll ? total : steps;
    return st &&
           st.text(1, a.id).integer(2, add).integer(3, total).integer(4, nowSeconds()).step() == SQLITE_DONE;
}

void LocalGameServices::reportProgress(const std::string& achievementId, double percent,
                                       std::function<void(bool)> done) {
    const LocalAchievement* a = achievementDef(achievementId);
    bool ok = false;
    // A negative percentage or NaN fails this test and is answered with false.
    if (signedIn_ && a && percent >= 0) {
        if (percent >= 100.0)
            ok = addSteps(*a, 0, true);
        else if (a->totalSteps > 0) {
            // a share of an incremental achievement raises it to at least that many steps
            const int want = static_cast<int>(std::floor(percent / 100.0 * a->totalSteps));
            int have = 0;
            for (auto& s : achievements())
                if (s.id == a->id) have = s.steps;
            // Progress is never lowered. A share already reached writes nothing and still
            // succeeds.
            ok = want > have ? addSteps(*a, want - have, false) : true;
        } else {
            ok = true;  // a standard achievement below 100 % only stays revealed
        }
    }
    later([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalGameServices::incrementAchievement(const std::string& achievementId, int steps,
                                             std::function<void(bool)> done) {
    const LocalAchievement* a = achievementDef(achievementId);
    // The tests run left to right, so addSteps touches the database only for a known incremental
    // achievement and a positive count.
    const bool ok = signedIn_ && a && a->totalSteps > 0 && steps > 0 && addSteps(*a, steps, false);
    later([done = std::move(done), ok] {
        if (done) done(ok);
    });
}

std::vector<ScoreEntry> LocalGameServices::boardRows(const std::string& boardId) {
    std::vector<ScoreEntry> rows;
    const LocalBoard* b = board(boardId);
    if (!b || !open()) return rows;
    // Equal values are ordered by posted_at, so whoever got there first ranks higher.
    Stmt st(db_,
            b->lowerIsBetter
                ? "SELECT player, value FROM scores WHERE board = ?1 ORDER BY value ASC, posted_at ASC"
                : "SELECT player, value FROM scores WHERE board = ?1 ORDER BY value DESC, posted_at ASC");
    if (!st) return rows;
    st.text(1, boardId);
    // Ranks are row positions counted from 1, so tied players get different ranks.
    while (st.step() == SQLITE_ROW)
        rows.push_back({static_cast<std::int64_t>(rows.size() + 1), st.col(1), st.colText(0)});
    return rows;
}

std::vector<AchievementState> LocalGameServices::achievements() {
    std::vector<AchievementState> out;
    // The configuration decides which achievements appear and in what order. Stored rows only fill
    // in steps and unlocked, and rows with an unknown id are ignored.
    for (auto& a : config_.achievements) out.push_back({a.id, a.title, 0, a.totalSteps, false});
    if (!open()) return out;
    Stmt st(db_, "SELECT id, steps, unlocked FROM achievements");
    if (!st) return out;
    while (st.step() == SQLITE_ROW) {
        const std::string id = st.colText(0);
        for (auto& s : out)
            if (s.id == id) {
                s.steps = static_cast<int>(st.col(1));
                s.unlocked = st.col(2) != 0;
            }
    }
    return out;
}

void LocalGameServices::loadScores(const ScoreQuery& query, std::function<void(const ScoreAnswer&)> done) {
    ScoreAnswer answer;
    if (signedIn_ && board(query.boardId)) {
        auto rows = boardRows(query.boardId);
        // boardRows has just tried to open the file, so this tells an empty board (valid) from an
        // unreadable one.
        answer.valid = db_ != nullptr;
        std::size_t me = rows.size();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].player == config_.playerName) me = i;
        if (me < rows.size()) answer.player = rows[me];
        const std::size_t n = static_cast<std::size_t>(std::max(1, query.rows));
        std::size_t first = 0;
        // Puts the player in the middle of a window of n rows, then shifts it back if it runs past
        // the end. With 10 rows, n = 5 and the player at index 8, first is 8 - 2 = 6; as 6 + 5 >
        // 10 it becomes 5, giving rows 5 to 9.
        if (query.playerCentered && me < rows.size()) first = me >= n / 2 ? me - n / 2 : 0;
        if (first + n > rows.size()) first = rows.size() > n ? rows.size() - n : 0;
        for (std::size_t i = first; i < rows.size() && i < first + n; ++i) answer.rows.push_back(rows[i]);
    }
    later([done = std::move(done), answer = std::move(answer)] {
        if (done) done(answer);
    });
}

void LocalGameServices::showLeaderboardUI(const std::string& boardId) {
    if (!signedIn_) return;
    std::vector<BoardView> views;
    for (auto& b : config_.boards)
        if (boardId.empty() || b.id == boardId) views.push_back({b, boardRows(b.id)});
    // An unknown id returns before openServicesCanvas, which would replace a screen already open.
    if (!boardId.empty() && views.empty()) return;
    buildLeaderboardScreen(openServicesCanvas(), views, config_.playerName);
}

std::shared_ptr<const Image> LocalGameServices::profilePicture() const {
    if (!signedIn_) return nullptr;
    // Drawn on first request and kept over a sign-out; the name it depends on stays fixed after
    // construction.
    if (!picture_) picture_ = makeProfilePicture(config_.playerName, 96);
    return picture_;
}

void LocalGameServices::showAchievementsUI() {
    if (!signedIn_) return;
    buildAchievementsScreen(openServicesCanvas(), achievements());
}

}  // namespace engine::services
