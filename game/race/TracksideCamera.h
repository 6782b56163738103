#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

// The track's fixed camera: poles beside the road (one per checkpoint, inside the walls); while
// the race camera is in its fixed view it stands on the pole nearest the car and watches it.
class TracksideCamera : public engine::Component {
  public:
    std::vector<engine::vec3> poles;  // filled from the checkpoints at start when empty
    float poleHeight = 4.5f, sideReach = 9.0f;
    float fieldOfView = 50;
    bool tracking = false;

    void start() override;
    void TrackCar(engine::Transform* car, engine::Transform& camera);
    void StopTracking() { tracking = false; }
    int currentPole() const { return current_; }

  private:
    void placePoles();
    int current_ = -1;
};

}  // namespace game
