#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
class VehicleController;
class RacingLine;
class SkidMarks;
struct Collision;
}  // namespace engine

namespace game {

// What a car leaves on the track: skid marks and tyre smoke where a wheel slides, dust where a
// wheel runs off the road, and sparks where the car strikes a wall. The smoke follows the tyre-
// smoke setting (the player's, for every car); the marks follow the skid-mark setting, which
// switches the scene's SkidmarksManager.
// Sparks fly on every strike, and keep flying while the car scrapes along a wall: the contact
// is reported once when it begins, so the scrape is followed by a short ray towards the wall.
class CarTrackEffects : public engine::Component {
  public:
    float slipThreshold = 0.35f;
    float minimumSparkSpeed = 2.5f;   // m/s into the wall
    float minimumScrapeSpeed = 4.0f;  // m/s along it

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& c) override;
    bool scraping() const { return scraping_; }

  private:
    engine::VehicleController* vehicle_ = nullptr;
    engine::VehicleController* player_ = nullptr;
    engine::RacingLine* line_ = nullptr;
    engine::ParticleSystem* smoke_ = nullptr;
    engine::ParticleSystem* dust_ = nullptr;
    engine::ParticleSystem* sparks_ = nullptr;
    // the scene's skid marks, looked up again twice a second while there are none (a scene-wide
    // search each frame for every car cost as much as the race's physics)
    engine::WeakRef<engine::SkidMarks> marks_;
    int lookAgainIn_ = 0;
    int last_[4] = {-1, -1, -1, -1};
    int hint_ = -1;
    float smokeDebt_ = 0, dustDebt_ = 0, sparkDebt_ = 0;
    engine::Rigidbody* body_ = nullptr;
    // the wall being scraped: which way and how far it lay from the car's centre, in the car's frame
    bool scraping_ = false;
    engine::vec3 scrapeSide_{0};
    float scrapeHeight_ = 0, scrapeReach_ = 0;
    void followScrape(float dt);
};

}  // namespace game
