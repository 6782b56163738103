/*
 * Plays a pretend advertisement as a panel with a countdown and reports each stage to listeners.
 * initialize answers at once and announces the placements, show builds the panel, and a component
 * on that panel feeds update until the time runs out or the button closes it. Both ways finish in
 * end, which reports the outcome. A non-null panel_ means an advertisement is on show, and only
 * one can be.
 */
#include "engine/services/SimulatedAdProvider.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UiFactory.h"

namespace engine::services {
namespace {

// Moves the provider's countdown on while its panel is up.
class SimulatedAdPanel : public Component {
  public:
    SimulatedAdProvider* provider = nullptr;
    ui::Text* countdown = nullptr;
    void update() override {
        // Unscaled time keeps the countdown running when game time is slowed or stopped.
        if (provider) provider->update(Time::unscaledDeltaTime());
    }
};

}  // namespace

void SimulatedAdProvider::initialize(const std::string& gameId, bool testMode,
                                     AdsInitializationListener* init, AdsLoadListener* loads) {
    if (failInitialization || gameId.empty()) {
        if (init)
            init->OnInitializationFailed(gameId.empty() ? "no game identifier" : "initialisation refused");
        return;
    }
    // Set before the callbacks, so a listener may call show from inside them.
    initialized_ = true;
    loads_ = loads;
    if (init) init->OnInitializationComplete();
    for (const char* placement : {"video2018", "rewardedVideo2018"}) {
        // Tested on each pass because a callback may call forget, which clears loads_.
        if (!loads_) break;
        if (failToLoad.count(placement))
            loads_->OnAdFailedToLoad(placement, "no fill");
        else
            loads_->OnAdLoaded(placement);
    }
}

void SimulatedAdProvider::show(const std::string& placement, AdsShowListener* listener) {
    // A refusal goes to the new listener only; the advertisement already on show and its listener
    // are untouched.
    if (!initialized_ || failToLoad.count(placement) || failToShow.count(placement) || panel_) {
        if (listener)
            listener->OnShowFailure(placement, panel_ ? "another advertisement is on show"
                                               : failToShow.count(placement) ? "the video could not start"
                                                                             : "not loaded");
        return;
    }
    current_ = listener;
    placement_ = placement;
    left_ = showSeconds;
    BuildScope scope;
    panel_ = ui::makeCanvas("AdCanvas", {1280, 720}, 200);
    dontDestroyOnLoad(panel_);
    ui::makeImage(panel_, "Backdrop", {0, 0}, {4000, 4000}, {0.05f, 0.05f, 0.08f, 1});
    ui::makeText(panel_, "Title", "Advertisement", {0, 80}, {800, 80}, 48);
    auto* countdown = ui::makeText(panel_, "Countdown", std::to_string(static_cast<int>(std::ceil(left_))),
                                   {0, -10}, {800, 50}, 28);
    // in the corner on every screen shape
    ui::makeAnchoredButton(panel_, "CloseButton", "Close", ui::anchor::TopRight, {-30, -30}, {180, 60},
                           [this] { closeEarly(); }, {0.3f, 0.3f, 0.35f, 1});
    auto* c = panel_->addComponent<SimulatedAdPanel>();
    c->provider = this;
    c->countdown = countdown;
    // Comes last, when the panel is complete, so the listener may already close it from here.
    if (current_) current_->OnShowStart(placement_);
}

void SimulatedAdProvider::update(float unscaledDt) {
    if (!panel_) return;
    left_ -= unscaledDt;
    if (auto* t = panel_->transform().find("Countdown"))
        if (auto* text = t->gameObject().getComponent<ui::Text>())
            text->text = left_ > 0 ? std::to_string(static_cast<int>(std::ceil(left_))) : "";
    if (left_ <= 0) end(ShowCompletionState::Completed);
}

void SimulatedAdProvider::closeEarly() {
    if (panel_) end(ShowCompletionState::Skipped);
}

void SimulatedAdProvider::end(ShowCompletionState state) {
    // Everything is copied and cleared before the callback, so the listener can start the next
    // advertisement from inside it: show finds panel_ null, and overwriting placement_ doesn't
    // disturb the name being reported.
    auto* listener = current_;
    const auto placement = placement_;
    current_ = nullptr;
    destroy(panel_);
    panel_ = nullptr;
    if (listener) listener->OnShowComplete(placement, state);
}

// Compares addresses, so pass the same interface pointer that was given to initialize or show. An
// advertisement on show runs on, but its end is reported to nobody.
void SimulatedAdProvider::forget(const void* listener) {
    if (loads_ == listener) loads_ = nullptr;
    if (current_ == listener) current_ = nullptr;
}

}  // namespace engine::services
