/*
 * Turns a finished race into scores, stars, XP and coins, then plays them back in phases.
 * BeginGameOverProcess computes the results in one go and starts writeToProfile, so the saved
 * values do not depend on the animations. The playback runs from the bonus rows through moveUp and
 * the XP rings to coinPhase, which ends with the double-coins offer. Events and routines link the
 * phases, and a flag per phase keeps a skip and a natural ending from both starting the next one.
 */
#include "game/progression/GameOverManager.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/EventManagerAnimations.h"
#include "game/core/Numbers.h"
#include "game/core/Strings.h"
#include "game/data/GameProgress.h"
#include "game/data/GooglePlayManager.h"
#include "game/data/SaveManager.h"
#include "game/garage/GarageManager.h"
#include "game/progression/CoinManager.h"
#include "game/progression/DoubleCoinGameover.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/ScoreDetailContentClass.h"
#include "game/progression/TextCounterAnimation.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/StarManager.h"
#include "game/race/Timer.h"
#include "game/services/GoogleAnalyticsScene.h"

namespace game {

using engine::Log;

namespace {
GameOverManager* g_current = nullptr;
// The variable exists for its initializer, which registers the reset during static initialization;
// without it g_current would keep pointing at a manager from before the reset.
const bool registered = [] {
    engine::Engine::addResetFunction([] { g_current = nullptr; });
    return true;
}();

// Until the menu's game-type constants come with the entry
std::string displayName(GameTypes type) {
    switch (type) {
        case GameTypes::TimeChallange:
            return "TIME CHALLENGE";
        case GameTypes::SpeedTrap:
            return "SPEED TRAP";
        case GameTypes::AIRace:
            return "AI RACE";
    }
    return {};
}

void setActive(engine::GameObject* go, bool on) {
    if (go) go->setActive(on);
}
}  // namespace

GameOverManager* GameOverManager::current() {
    return g_current;
}

void GameOverManager::awake() {
    g_current = this;
    // References that are already set are kept; only missing ones are looked up.
    if (!scoreManager) scoreManager = engine::GameObject::findObjectOfType<ScoreManager>(true);
    if (auto* rm = engine::GameObject::findWithTag("RaceManager")) {
        if (!gameTypeInGameController) gameTypeInGameController = rm->getComponent<GameTypeInGameController>();
        if (!recorder) recorder = rm->getComponent<RaceOutcomeRecorder>();
    }
    if (!levelSystem)
        if (auto* ls = engine::GameObject::findWithTag("LevelSystem")) levelSystem = ls->getComponent<LevelSystem>();
    // xpAndCoins uses this copy, so bonuses that change after awake do not affect the race's
    // earnings.
    if (auto* garage = GarageManager::Instance()) totalBonuses = garage->TotalBonuses();
}

void GameOverManager::onDestroy() {
    // A newer manager may have taken the slot in its own awake, and that pointer must survive.
    if (g_current == this) g_current = nullptr;
}

void GameOverManager::onEnable() {
    // before any row exists, so this hears the end of a row first
    EventManagerAnimations::OnBonusScoreContentAnimationEnded.add(this, &GameOverManager::BonusScoreContentAnimationEnded);
    EventManagerAnimations::OnSkipGameOverBonusScoresAnimations.add(this,
                                                                    &GameOverManager::SkipGameOverBonusScoresAnimations);
    EventManagerAnimations::OnXPCircleAnimationsEnded.add(this, &GameOverManager::XPCircleAnimationsEnded);
}

void GameOverManager::onDisable() {
    EventManagerAnimations::OnBonusScoreContentAnimationEnded.remove(this,
                                                                     &GameOverManager::BonusScoreContentAnimationEnded);
    EventManagerAnimations::OnSkipGameOverBonusScoresAnimations.remove(
        this, &GameOverManager::SkipGameOverBonusScoresAnimations);
    EventManagerAnimations::OnXPCircleAnimationsEnded.remove(this, &GameOverManager::XPCircleAnimationsEnded);
}

// The race scene's own game type wins over the garage's selection; with neither, a default
// GameType is returned.
GameType GameOverManager::raced() const {
    if (gameTypeInGameController) return gameTypeInGameController->gameType;
    if (auto* garage = GarageManager::Instance()) return garage->selectedGameType;
    return {};
}

void GameOverManager::BeginGameOverProcess(bool success) {
    if (begun_) return;  // once per results screen
    begun_ = true;
    success_ = success;
    progress = {};
    progress.success = success;
    // The before values must be read ahead of any payment, because writeToProfile later changes
    // the same stored values.
    progress.levelBefore = SaveManager::GetLevel();
    progress.xpBefore = SaveManager::GetXP();
    progress.coinsBefore = SaveManager::GetTotalCoin();
    if (levelSystem) levelSystem->ShowPlainDisplay(progress.levelBefore, progress.xpBefore);

    isCleanRace = false;
    Timer* timer = scoreManager ? scoreManager->timer : nullptr;
    finishTime = timer ? timer->getCurrentTime() : 0.0f;
    if (success) postBestTime();

    const GameType entry = raced();
    if (rankText) {
        const bool aiRace = entry.gameType == GameTypes::AIRace;
        rankText->gameObject().setActive(aiRace);
        // The recorder's rank is preferred, then the live position from the game type controller,
        // then 0.
        const int place = recorder ? recorder->countResults(success).rank
                          : gameTypeInGameController ? gameTypeInGameController->GetPlayerPosition()
                                                     : 0;
        if (aiRace) rankText->text = Strings::RankFormat(place);
    }
    auto* garage = GarageManager::Instance();
    if (gameTypeNameText) gameTypeNameText->text = entry.name.empty() ? displayName(entry.gameType) : entry.name;
    if (difficultyText) difficultyText->text = std::string(enumName(entry.difficulty));
    if (gameTypeIcon && !entry.icon.empty()) gameTypeIcon->sprite = entry.icon;
    if (gameTypeBackground && garage) {
        // Normal maps to the easy colour and Hard to the hard one; every other difficulty gets the
        // challenging colour.
        gameTypeBackground->color = entry.difficulty == Difficulty::Normal ? garage->easyColor
                                    : entry.difficulty == Difficulty::Hard ? garage->hardColor
                                                                           : garage->challengingColor;
    }
    if (garage) {
        const auto& info = garage->selectedMapInfoForGameOver;
        if (trackMap && !info.kroki.empty()) trackMap->sprite = info.kroki;
        if (worldText) worldText->text = info.worldName;
        if (trackText) trackText->text = info.trackName;
    }
    if (finishTimeText && timer) finishTimeText->text = timer->getTimer();

    // bonus lines: the race's outcome, as the rules counted it
    totalScore = 0;
    // With a recorder, its counted lines are used and only the image is borrowed from
    // ScoreManager; without one, ScoreManager calculates the lines itself.
    if (recorder) {
        const RaceOutcome& outcome = recorder->countResults(success);
        bonusScores = {};
        for (const RaceBonusLine& line : outcome.bonusLines) {
            BonusScoreAttributes a(line.header);
            if (scoreManager)
                if (const auto* shipped = scoreManager->bonusScores.find(line.kind)) a.image = shipped->image;
            a.score(line.score);
            bonusScores[line.kind] = a;
        }
    } else if (scoreManager) {
        bonusScores = scoreManager->CalculateTotalScore(success);
    }
    // totalScore and isCleanRace were cleared above because makeRows only adds to the one and only
    // ever sets the other to true.
    makeRows();
    progress.totalScore = totalScore;
    progress.isCleanRace = isCleanRace;

    if (starManager) starManager->SetAllStarsDim();
    // countResults has already run above if there is a recorder, so outcome() holds this race's
    // stars. A failed race earns 0 whatever was counted.
    starsEarned = !success ? 0 : recorder ? recorder->outcome().stars : scoreManager ? scoreManager->Star() : 0;
    progress.starsEarned = starsEarned;

    // The order matters: the records need totalScore and starsEarned, the earnings need
    // totalScore, and writeToProfile needs the XP segments and coins that xpAndCoins leaves
    // behind.
    saveScoresToJson();
    if (starManager) starManager->PlayStarAnimation(starsEarned);
    xpAndCoins();

    startRoutine(writeToProfile());
    EventManager::RaceFinish_Quest(starsEarned, isCleanRace, entry);

    // With no rows there is no row-end event to move the flow on, so the next phase is started
    // directly.
    if (!scoreDetailContentList.empty())
        EventManagerAnimations::BonusScoreContentAnimationStarted(0);
    else
        rowsFinished();
}

void GameOverManager::postBestTime() {
    const GameType entry = raced();
    Timer* timer = scoreManager ? scoreManager->timer : nullptr;
    // A time challenge posts the time its timer reports for that mode; other races post the
    // finishTime taken in BeginGameOverProcess. Scaling by 1000 turns 62.5 into 62500, and
    // progress keeps the whole part only.
    const float t = entry.gameType == GameTypes::TimeChallange && timer ? timer->TimeChallangeFinishTime() : finishTime;
    auto* garage = GarageManager::Instance();
    const std::string board = garage ? garage->selectedMapInfoForGameOver.leaderBoardId : std::string();
    const float ms = t * 1000.0f;
    progress.bestTimePostedMs = static_cast<long long>(ms);
    progress.leaderBoardId = board;
    SaveManager::PostTrackTimeToLeaderboard(ms, board);
}

void GameOverManager::makeRows() {
    int n = 0;
    for (auto& [kind, line] : bonusScores) {
        // A line without a positive score neither counts nor takes a place: scores of 500, 0 and
        // 300 give rows 0 and 1 and a total of 800.
        if (line.score() <= 0) continue;
        // The race is clean when the no-crash bonus paid something, not merely because its line
        // exists.
        if (kind == BonusScores::noCrashBonus) isCleanRace = true;
        // Added before the row is built, so the total is complete even without a template or
        // parent.
        totalScore += line.score();
        if (rowTemplate && rowParent) {
            auto* go = engine::instantiate(*rowTemplate, &rowParent->transform());
            go->setActive(true);
            if (auto* rt = go->getComponent<engine::ui::RectTransform>())
                rt->anchoredPosition.x = static_cast<float>(n) * ScoreDetailContentClass::kSpacing;
            if (auto* row = go->getComponent<ScoreDetailContentClass>()) {
                row->gameOverManager = this;
                row->SetDetails(line.header, line.score(), line.image, n);
                // Kept in display order, because BonusScoreContentAnimationEnded removes rows from
                // the front.
                scoreDetailContentList.push_back(row);
            }
        }
        ++n;
    }
}

void GameOverManager::saveScoresToJson() {
    if (!GameProgress::Instance()) return;
    const GameType entry = raced();
    AllWorldsClassForJson records = SaveManager::GetWorldJsonData();
    // A negative index becomes a huge unsigned value here, so the bounds checks below reject it
    // just like an index that is too large.
    const auto w = static_cast<std::size_t>(entry.worldIndex), t = static_cast<std::size_t>(entry.trackIndex),
               k = static_cast<std::size_t>(entry.gameTypeIndex);
    // Each size is checked before the next level is indexed, so the order of the conditions must
    // stay.
    const bool found = w < records.wrlds.size() && t < records.wrlds[w].trcks.size() &&
                       k < records.wrlds[w].trcks[t].gmtyps.size();
    if (found) {
        const auto& r = records.wrlds[w].trcks[t].gmtyps[k];
        progress.bestScoreBefore = progress.bestScoreAfter = r.sc;
        progress.starsBefore = progress.starsSaved = r.st;
    }
    // A failed race still reports its old record in progress, but changes and posts nothing from
    // here on.
    if (!success_) return;
    if (!found) {
        Log::error("results: no world record for world " + std::to_string(w) + ", track " + std::to_string(t) +
                   ", game type " + std::to_string(k) + "; the race's score and stars are not recorded");
        return;
    }
    auto& record = records.wrlds[w].trcks[t].gmtyps[k];
    // Score and stars improve separately: a record of 900 points and 3 stars becomes 1200 and 3
    // after a race of 1200 and 2.
    if (record.sc < totalScore) {
        record.sc = totalScore;
        progress.newBestScore = true;
    }
    if (record.st < starsEarned) record.st = starsEarned;
    progress.bestScoreAfter = record.sc;
    progress.starsSaved = record.st;
    // The posted total is the sum of the best scores over all worlds, tracks and game types, with
    // this race's record already updated. It is posted even when no record improved.
    long long sum = 0;
    for (auto& wr : records.wrlds)
        for (auto& tr : wr.trcks)
            for (auto& g : tr.gmtyps) sum += g.sc;
    progress.totalScorePosted = sum;
    SaveManager::PostToLeaderboard(sum);
    // in memory: the write to the profile saves it
    GameProgress::Instance()->Data().setWorldJson(records.toJson());
}

void GameOverManager::xpAndCoins() {
    const RaceEarnings e = RaceEarnings::From(totalScore, totalBonuses);
    scoreBasedEarnedXP = e.scoreBasedEarnedXP;
    multiplierBasedEarnedXP = e.multiplierBasedEarnedXP;
    totalEarnedXP = e.totalEarnedXP;
    scoreBasedEarnedGold = e.scoreBasedEarnedGold;
    multiplierBasedEarnedGold = e.multiplierBasedEarnedGold;
    totalEarnedCoins = e.totalEarnedCoins;
    progress.earnings = e;
    if (auto* analytics = GoogleAnalyticsScene::instance) analytics->EarnedCoinsEvent(totalEarnedCoins);
    coinDetails = {scoreBasedEarnedGold, multiplierBasedEarnedGold};
    // This order sets the keys of fromToArrayDict: 0 for the score, 1 for the bonus. coinDetails
    // uses the same order, and coinPhase pairs them with the line counters by index.
    const std::vector<XPCircleAttribute> sources = {{CircleType::scoreXP, scoreBasedEarnedXP},
                                                    {CircleType::multiplierXP, multiplierBasedEarnedXP}};
    if (levelSystem) {
        fromToArrayDict = levelSystem->DealWithGameOverXP(sources);
    } else {
        // The XP rules need no scene object: a local LevelSystem fills its table in the
        // constructor and reads level and XP from SaveManager.
        LevelSystem rules;
        fromToArrayDict = rules.DealWithGameOverXP(sources);
    }
    progress.segments.clear();
    progress.xpAfter = progress.xpBefore;
    progress.levelAfter = progress.levelBefore;
    for (auto& [circle, list] : fromToArrayDict) {
        progress.segments.push_back(list);
        if (!list.empty()) {
            // Lists are visited in key order, so the last non-empty one leaves the final values.
            // Segments 900 to 1000 at level 1 and 0 to 300 at level 2 give xpAfter 300 and
            // levelAfter 2.
            progress.xpAfter = list.back().to;
            progress.levelAfter = list.back().tempLevel;
        }
    }
    progress.levelUps = progress.levelAfter - progress.levelBefore;
}

engine::Routine GameOverManager::writeToProfile() {
    // Waiting for the end of the frame lets the rest of BeginGameOverProcess, with its quest
    // event, run before the profile changes.
    co_await engine::endOfFrame();
    auto* gp = GameProgress::Instance();
    if (!gp) {
        Log::error("results: no profile is loaded; the race's earnings are not saved");
        co_return;
    }
    // every change below reaches the device in one flush, so a crash keeps all of it or none
    if (!fromToArrayDict.empty() && !fromToArrayDict.rbegin()->second.empty()) {
        // The closing segment under the highest key is where the last source ended, so it holds
        // the race's final XP and level.
        const FromTo& last = fromToArrayDict.rbegin()->second.back();
        gp->Data().setXP(last.to);
        gp->Data().setPilotLevel(last.tempLevel);
    }
    // The world records are read again here, after saveScoresToJson has put this race's score and
    // stars into them.
    gp->CalculateStarInfoFromGameOver(SaveManager::GetWorldJsonData());
    if (auto* coins = CoinManager::Instance())
        coins->AddCoins(totalEarnedCoins);
    else
        SaveManager::AddCoins(totalEarnedCoins);
    if (auto* services = GooglePlayManager::Instance())
        services->AutoSave();
    else
        gp->SaveToDisk();
    progress.coinsAfter = SaveManager::GetTotalCoin();
    // This flag says the values were handed over; profileFlushed says whether the flush to the
    // device succeeded.
    progress.profileWritten = true;
    progress.profileFlushed = engine::Prefs::flushAll();
    if (!progress.profileFlushed) Log::error("results: the profile could not be written to the device");
}

void GameOverManager::ShowTotalScore(float value) {
    if (totalScoreText) totalScoreText->text = Strings::Format(Strings::scoreFormat, value);
}

void GameOverManager::BonusCounterSound(bool) {}

void GameOverManager::BonusScoreContentAnimationEnded() {
    // The row must be destroyed through its pointer before erase drops that pointer. An event that
    // arrives with an empty list goes straight to rowsFinished, which ignores repeats.
    if (!scoreDetailContentList.empty()) {
        engine::destroy(&scoreDetailContentList.front()->gameObject());
        scoreDetailContentList.erase(scoreDetailContentList.begin());
    }
    if (scoreDetailContentList.empty()) rowsFinished();
}

// The flag is set after a natural end as well as after a skip: it means the row phase is over, so
// moveUp starts once.
void GameOverManager::rowsFinished() {
    if (isBonusAnimationsSkipped) return;
    isBonusAnimationsSkipped = true;
    startRoutine(moveUp());
}

engine::Routine GameOverManager::moveUp() {
    // "ScoreXpGold_MoveUp": the XP-and-gold panel rises into view, then the XP phase starts
    auto* rt = xpAndGoldPanel ? xpAndGoldPanel->getComponent<engine::ui::RectTransform>() : nullptr;
    const float from = rt ? rt->anchoredPosition.y : 0, to = from + 40;
    float elapsed = 0;
    // Without a panel the loop still waits for moveUpTime, so the XP phase keeps its timing. A
    // time of 0 skips the loop and with it the division.
    while (elapsed < moveUpTime) {
        if (rt) rt->anchoredPosition.y = engine::math::lerp(from, to, elapsed / moveUpTime);
        elapsed += engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    // The last pass of the loop stays short of the full time, so the exact end position is set
    // here.
    if (rt) rt->anchoredPosition.y = to;
    StartXpAnimations();
}

void GameOverManager::StartXpAnimations() {
    // moveUp and the panel animation's event can both lead here; the first call wins.
    if (isXPPhaseStarted) return;
    isXPPhaseStarted = true;
    // Without rings no end event would come, so the handler is called directly.
    if (!levelSystem) {
        XPCircleAnimationsEnded();
        return;
    }
    // Set before the rings start, since fillTo reads it to decide on the loading sound.
    levelSystem->isXPAnimationsCalledFromGameOver = true;
    levelSystem->StartXpAnimations(fromToArrayDict);
}

void GameOverManager::SkipBonusScoresAnimations() {
    setActive(homeAndReplayButtons, true);
    setActive(skipButton, false);
    BonusCounterSound(false);
    // The handler of this event, SkipGameOverBonusScoresAnimations, writes the final total and
    // starts moveUp.
    EventManagerAnimations::SkipGameOverBonusScoresAnimations();
}

void GameOverManager::SkipGameOverBonusScoresAnimations() {
    if (isBonusAnimationsSkipped) return;
    if (totalScoreText) totalScoreText->text = std::to_string(totalScore);
    setActive(rowParent, false);
    isBonusAnimationsSkipped = true;
    startRoutine(moveUp());
}

void GameOverManager::XPCircleAnimationsEnded() {
    // The coins are counted up once, even if the end of the rings is reported again.
    if (isCoinPhaseStarted) return;
    isCoinPhaseStarted = true;
    // Repeated from the skip button's handler, because a run that was not skipped has not switched
    // these yet.
    setActive(homeAndReplayButtons, true);
    setActive(skipButton, false);
    startRoutine(coinPhase());
}

engine::Routine GameOverManager::coinPhase() {
    if (totalCoinCounter) {
        std::vector<CoinManager::GameOverCoinTextAnimAttributes> lines;
        // The shortest of the three containers decides, so a missing counter drops its line
        // instead of causing a read past the end.
        for (std::size_t i = 0; i < fromToArrayDict.size() && i < coinLineCounters.size() && i < coinDetails.size(); ++i)
            lines.push_back(CoinManager::GameOverCoinTextAnimAttributes{coinLineCounters[i], coinDetails[i]});
        co_await CoinManager::GameOverCoinAnimation(*totalCoinCounter, lines, 0);
    }
    // Made after the count has been awaited, so the offer does not overlap the coin animation.
    if (doubleCoinGameover) doubleCoinGameover->Offer();
    setActive(raceDetailsButton, true);
    isCoinPhaseEnded = true;
}

// Each call pays the race's coins again; the guard against repeated taps is in
// DoubleCoinGameover::X2Clicked. Payment and flush come before the animation, which doubledCoins
// leaves out when counters are missing.
void GameOverManager::GiveX2Coins() {
    if (auto* coins = CoinManager::Instance())
        coins->AddCoins(totalEarnedCoins);
    else
        SaveManager::AddCoins(totalEarnedCoins);
    engine::Prefs::flushAll();
    Log::info("StartRewardedCoinAnim ");
    startRoutine(doubledCoins());
}

engine::Routine GameOverManager::doubledCoins() {
    // The repeated amount is shown on the second line's counter, so two counters must exist.
    if (!totalCoinCounter || coinLineCounters.size() < 2) co_return;
    std::vector<CoinManager::GameOverCoinTextAnimAttributes> line(1);
    line[0].counter = coinLineCounters[1];
    line[0].CoinValue = totalEarnedCoins;
    co_await CoinManager::GameOverCoinAnimation(*totalCoinCounter, line, totalEarnedCoins);
}

void GameOverManager::ActivateDetailsPanel() {
    if (raceDetailsText) {
        std::string lines;
        // bonusScores is listed in full, so lines with a score of 0, which got no row in makeRows,
        // appear here too.
        for (auto& [kind, line] : bonusScores)
            lines += line.header + "   " + Strings::Format(Strings::scoreFormat, line.score()) + "\n";
        lines += "TOTAL   " + Strings::Format(Strings::scoreFormat, totalScore);
        raceDetailsText->text = lines;
    }
    setActive(raceDetailsPopup, true);
    setActive(xpAndGoldPanel, false);
    setActive(raceDetailsButton, false);
    setActive(homeAndReplayButtons, false);
}

// Reverses the four switches of ActivateDetailsPanel; a panel object added to one belongs in the
// other as well.
void GameOverManager::CloseDetailsPanel() {
    setActive(raceDetailsPopup, false);
    setActive(xpAndGoldPanel, true);
    setActive(raceDetailsButton, true);
    setActive(homeAndReplayButtons, true);
}

}  // namespace game
