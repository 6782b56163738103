#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/core/GameType.h"

namespace game {

// Turns game events into achievement reports through the game-services component. On
// "GoogleSaveManager" beside the profile; listens for its whole life.
class QuestsManager : public engine::Component {
  public:
    static QuestsManager* Instance();

    void awake() override;
    void start() override;
    void onDestroy() override;

    void RaceFinish_Quest(int star, bool cleanRace, const GameType& gmtyp);
    void FlyTime_Quest(float time);
    void Nitro_Quest(float time);
    void PurchasePerformance_Quest(int value);
    void PurchaseCustomization_Quest(int value);
    void PurchaseCar_Quest(int carUnlockLevel);
    void CompleteAQuest_Quest();

    void GetAllStars_Achivement();
    void UnlockAllCars_Achivement();
    void MaxOutACar_Achivement();

    // All stars without Challenging earned (the records against "TotalStars"): reported on every
    // sign-in and every results screen, so an unlock that found the player signed out, or that the
    // results path made, is not lost. The service ignores repeats.
    void CheckAllStars();

    static void ResetStatics();

  private:
    bool subscribed_ = false;
};

}  // namespace game
