/*
 * Works out one time allowance per gate for the pilot's level and keeps the countdown supplied
 * with them. awake picks the difficulty, builds the allowance list and collects the gates, so it
 * must run before InitRace, which starts the clock on the first allowance. Each gate event then
 * sets the clock to the time left plus the next allowance, and opens the next gate's collider. The
 * clock is set through the race UI when there is one, otherwise directly on the timer.
 */
#include "game/race/TimeChallangeManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/DebugModeControl.h"
#include "game/core/EventManager.h"
#include "game/core/GameConstants.h"
#include "game/core/Strings.h"
#include "game/core/TDebug.h"
#include "game/garage/GarageManager.h"
#include "game/race/GameTypeUIManager.h"
#include "game/race/RaceAudio.h"
#include "game/race/ScoreManager.h"
#include "game/race/ScreenFlash.h"
#include "game/race/Timer.h"

namespace game {

namespace {

// the profile's level, or the developer override
int pilotLevel() {
    return DebugModeControl::GetPilotLevel();
}
bool developerMode() {
    return DebugModeControl::Instance && DebugModeControl::Instance->DebugModeOn();
}

void setGateCollider(engine::Transform* gate, bool enabled) {
    if (!gate) return;
    if (auto* c = gate->gameObject().getComponent<engine::Collider>()) c->setEnabled(enabled);
}
}  // namespace

void TimeChallangeManager::awake() {
    if (auto* rm = engine::GameObject::findWithTag("RaceManager"))
        scoreManager = rm->getComponent<ScoreManager>();
    if (auto* t = engine::GameObject::findWithTag("Timer")) timer = t->getComponent<Timer>();
    // Must come before the list is built, since the difficulty selects the table. Without a garage
    // the field keeps its present value.
    if (GarageManager::instance) difficulty = GarageManager::instance->selectedGameType.difficulty;
    timeChallangesTimeList = CalculateGateTimesForCurrentLevel();
    if (scoreManager)
        scoreManager->totalAverageTrackFinishTime =
            CalculateTotalAverageTrackFinishTime(timeChallangesTimeList);
    timeChallangesCollidersArray.clear();
    for (engine::Transform* child : transform().children()) {
        // Inactive children are left out, so a gate's index counts active gates only, in child
        // order. Event indices have to follow the same count.
        if (!child->gameObject().activeSelf()) continue;
        timeChallangesCollidersArray.push_back(child);
        child->gameObject().layer = engine::GameObject::IgnoreRaycastLayer;
    }
}

void TimeChallangeManager::onEnable() {
    EventManager::OnTimeChallangeEntered.add(this, &TimeChallangeManager::GateEntered);
}
void TimeChallangeManager::onDisable() {
    EventManager::OnTimeChallangeEntered.remove(this, &TimeChallangeManager::GateEntered);
}

// Blends the two nearest level columns in a straight line. With 20 at level 1 and 14 at level 10,
// level 4 gives 14 + 6 * 6/9 = 18. The result has as many entries as the lower column.
std::vector<float> TimeChallangeManager::GateTimesFor(const std::vector<TimeChallanges>& tables,
                                                      Difficulty difficulty, int level) {
    const TimeChallanges* table = nullptr;
    if (difficulty == Difficulty::Challenging) {
        // Challenging plays the Hard table, cut further
        if (tables.size() > 1) table = &tables[1];
    } else {
        for (auto& t : tables)
            if (t.dificulty == difficulty) table = &t;
    }
    if (!table) return {};
    const bool challenging = difficulty == Difficulty::Challenging;
    const std::vector<float>* low;
    const std::vector<float>* high;
    float a, b, c = 0, d = 0;
    if (level <= 10) {
        low = &table->gateTimesForLevel1;
        high = &table->gateTimesForLevel10;
        a = 1;
        b = 10;
        // The same cut at both ends keeps it constant up to level 10. Above that it moves from
        // this value to the level 20 one, so both branches agree at level 10.
        if (challenging) c = d = GameConstants::timeChallenge_Challenging_LEVEL10_DecreaseValue;
    } else {
        low = &table->gateTimesForLevel10;
        high = &table->gateTimesForLevel20;
        a = 10;
        b = 20;
        if (challenging) {
            c = GameConstants::timeChallenge_Challenging_LEVEL10_DecreaseValue;
            d = GameConstants::timeChallenge_Challenging_LEVEL20_DecreaseValue;
        }
    }
    std::vector<float> out;
    for (std::size_t j = 0; j < low->size(); ++j) {
        // A gate missing from the higher column keeps its lower-level time, apart from the
        // Challenging cut.
        float y = (j < high->size() ? (*high)[j] : (*low)[j]) - d;
        float x = (*low)[j] - c;
        // Past level 20 the line simply continues: 14 at level 10 and 10 at level 20 give 9.2 at
        // level 22.
        out.push_back(y + (x - y) * (b - static_cast<float>(level)) / (b - a));
    }
    return out;
}

std::vector<float> TimeChallangeManager::CalculateGateTimesForCurrentLevel() const {
    return GateTimesFor(timeChallanges, difficulty, pilotLevel());
}

float TimeChallangeManager::CalculateTotalAverageTrackFinishTime(const std::vector<float>& list) {
    float sum = 0;
    for (float v : list) sum += v;
    return sum;
}

void TimeChallangeManager::InitRace(Difficulty d) {
    TDebug::LogError("difficulty=" + std::string(enumName(d)));
    // The timer has to count down here, as every gate hands out time to be used up.
    if (timer) timer->isTimerIncrement = false;
    if (developerMode()) ControlGateCount();
    // Looked up once and kept; a pointer that is already set is left alone.
    if (!gameTypeUIManager)
        if (auto* canvas = engine::GameObject::find("MenuCanvas"))
            gameTypeUIManager = canvas->getComponent<GameTypeUIManager>();
    if (gameTypeUIManager) {
        gameTypeUIManager->ShowTimeChallangeUI();
        gameTypeUIManager->InitTimeChallangeUI();
    }
    if (timeChallangesTimeList.empty()) return;  // no table for this difficulty: nothing to count down from
    if (gameTypeUIManager)
        gameTypeUIManager->SetNextGateTimeToTimer(timeChallangesTimeList[0]);
    else if (timer)
        timer->setCurrentTime(timeChallangesTimeList[0]);
    TDebug::Log("timeChallangesTimeList [0]=" + Strings::Format("{0}", timeChallangesTimeList[0]));
}

// Rewards a gate passed in time. With allowances 20, 15 and 12, passing gate 0 with 3 left sets
// the clock to 15 + 3 = 18, so saved time carries over.
void TimeChallangeManager::GateEntered(int index, float timeDifference) {
    // In a calibration run the clock counts up undisturbed, and its readings must stay totals from
    // the start.
    if (isTestBuild) return;
    const int gates = static_cast<int>(timeChallangesCollidersArray.size());
    // Only reports the mismatch and carries on, which is why each array access below has its own
    // range check.
    if (index >= gates)
        engine::Log::error(
            "Time challange checkpointleri, Time Challanges Gates gameobjectinin altında olmalı!");
    if (timeDifference <= 0) return;  // the clock has already run out
    // Stays 0 after the last allowance, so the final gate adds nothing and leaves the remaining
    // time for GetFinalTimerDifference.
    float next = 0;
    if (index + 1 < static_cast<int>(timeChallangesTimeList.size())) {
        next = timeChallangesTimeList[static_cast<std::size_t>(index + 1)];
        // Closing the passed gate keeps it from being entered again for another allowance; gates
        // therefore open one after the other.
        if (index >= 0 && index < gates)
            setGateCollider(timeChallangesCollidersArray[static_cast<std::size_t>(index)], false);
        if (index + 1 >= 0 && index + 1 < gates)
            setGateCollider(timeChallangesCollidersArray[static_cast<std::size_t>(index + 1)], true);
    }
    if (ScreenFlash::instance) ScreenFlash::instance->Flash();
    RaceAudio::play(RaceAudio::Sound::Gate);
    if (gameTypeUIManager) {
        gameTypeUIManager->SetNextGateTimeToTimer(next + timeDifference);
        gameTypeUIManager->SetTimeDifferenceText(timeDifference);
    } else if (timer) {
        timer->setCurrentTime(next + timeDifference);
    }
}

float TimeChallangeManager::GetFinalTimerDifference() const {
    return timer ? timer->getCurrentTime() : 0.0f;
}

void TimeChallangeManager::ControlGateCount() const {
    // Challenging has no table of its own to compare, since it borrows the second one.
    if (difficulty == Difficulty::Challenging) return;
    const std::size_t gates = timeChallangesCollidersArray.size();
    for (auto& t : timeChallanges)
        if (t.gateTimesForLevel1.size() != gates)
            engine::Log::error(
                std::string(enumName(t.dificulty)) +
                " zorluk seviyesinde  Times Per Gate sayisi Time challange Gate sayısına eşit olmalı " +
                std::to_string(gates) + " != " + std::to_string(t.gateTimesForLevel1.size()));
}

}  // namespace game
