// Cost of the UI each frame: building the draw list of a race HUD (a synthetic one and the
// game's own) and hit-testing a touch,
// and stepping 32 playing audio sources.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/GarageManager.h"
#include "game/race/RaceSceneBuilder.h"

namespace {

using namespace engine;

// Adds a UI object under the parent and returns its rect, so the caller can attach an Image or
// Text through gameObject() or nest more boxes in it.
ui::RectTransform* box(GameObject* parent, vec2 pos, vec2 size) {
    auto* g = GameObject::create("w", &parent->transform());
    auto* rt = g->addComponent<ui::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

// 60 images, 20 texts (one changing each frame, like the speed), a radial ring, a 30-row list.
std::vector<ui::Text*> buildHud() {
    Screen::setSize(1280, 720);
    auto* canvas = GameObject::create("HUD");
    canvas->addComponent<ui::Canvas>();
    canvas->addComponent<ui::CanvasScaler>();
    std::vector<ui::Text*> texts;
    // A step of 20 with boxes 18 wide leaves a gap of 2, so the images run from x -600 to 580
    // without overlapping.
    for (int i = 0; i < 60; ++i)
        box(canvas, {-600.0f + 20 * i, 300}, {18, 18})->gameObject().addComponent<ui::Image>();
    for (int i = 0; i < 20; ++i) {
        // These boxes are 200 wide but only 50 apart, so neighbours overlap.
        auto* t = box(canvas, {-500.0f + 50 * i, 0}, {200, 40})->gameObject().addComponent<ui::Text>();
        t->text = "LAP 1/3 00:12:34";
        t->fontSize = 18;
        texts.push_back(t);
    }
    auto* ring = box(canvas, {500, -250}, {150, 150})->gameObject().addComponent<ui::Image>();
    ring->type = ui::Image::Type::Filled;
    ring->fillAmount = 0.7f;
    auto* list = box(canvas, {-400, -200}, {300, 200});
    // Rows go from y 100 down to -770, far past the list's height of 200, and no mask is added to
    // cut them off. Each row nests its text one level deeper than the image. The row texts are not
    // returned, so the caller changes only the 20 above.
    for (int i = 0; i < 30; ++i) {
        auto* row = box(&list->gameObject(), {0, 100.0f - 30 * i}, {300, 28});
        row->gameObject().addComponent<ui::Image>();
        auto* t = box(&row->gameObject(), {0, 0}, {280, 28})->gameObject().addComponent<ui::Text>();
        t->text = std::to_string(i + 1) + ". Player " + std::to_string(200 - i) + " km/h";
        t->fontSize = 16;
    }
    return texts;
}

// Times a rebuild of the whole draw list with one text changed before each build, so the cost of
// laying out the new string is included.
void BM_HudDrawList(benchmark::State& state) {
    Engine::reset();
    auto texts = buildHud();
    ui::DrawList dl;
    ui::buildDrawList(dl);  // warms the glyph atlas
    int frame = 0;
    for (auto _ : state) {
        // The number runs from 100 to 249 and starts over, so the string keeps its length and the
        // amount of geometry stays comparable between iterations.
        texts[0]->text = std::to_string(100 + (frame++ % 150)) + " KPH";
        ui::buildDrawList(dl);
        // Keeps the compiler from treating the built list as unused and dropping work.
        benchmark::DoNotOptimize(dl.vertices.data());
    }
    // Taken from the last list built; they give the size of the job next to its time.
    state.counters["vertices"] = static_cast<double>(dl.vertices.size());
    state.counters["commands"] = static_cast<double>(dl.commands.size());
    Engine::reset();
}
BENCHMARK(BM_HudDrawList)->Unit(benchmark::kMicrosecond);

// Tests the same point on an unchanged HUD, with no draw list built, so the time is that of the
// search alone.
void BM_HudHitTest(benchmark::State& state) {
    Engine::reset();
    buildHud();
    for (auto _ : state) benchmark::DoNotOptimize(ui::EventSystem::hitTest({300, 500}));
    Engine::reset();
}
BENCHMARK(BM_HudHitTest)->Unit(benchmark::kMicrosecond);

// The race screen as the game builds it (clock, gate counter, speedometer, mini-map, pause
// button, the hidden panels), drawn with the real fonts at a phone's and a desktop's size.
void BM_RaceHudDrawList(benchmark::State& state) {
    // The library calls this function again for each size and while it looks for a suitable
    // iteration count, so the setup must be repeatable: reset first, then unregister the scene and
    // reset at the end.
    Engine::reset();
    ui::useFreeTypeFonts();
    Screen::setSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto* gm = GameObject::create("GameManager");
    gm->tag = "GameManager";
    // The game type is set before the scene is loaded, so it is in place when the race objects are
    // built.
    gm->addComponent<game::GarageManager>()->selectedGameType.gameType = game::GameTypes::TimeChallange;
    SceneManager::registerScene("HudBench", [](Scene&) { game::buildRaceObjects({}); });
    SceneManager::loadScene("HudBench");
    for (int i = 0; i < 3; ++i) Engine::step(1.0f / 60);  // past the glyph warm-up
    ui::DrawList dl;
    ui::buildDrawList(dl);
    // Unlike the synthetic HUD, nothing changes between iterations: this is the cost of rebuilding
    // the list for a screen that stands still.
    for (auto _ : state) {
        ui::buildDrawList(dl);
        benchmark::DoNotOptimize(dl.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(dl.vertices.size());
    state.counters["commands"] = static_cast<double>(dl.commands.size());
    SceneManager::unregisterScene("HudBench");
    Engine::reset();
}
// Each pair arrives as range(0) and range(1), the screen's width and height.
BENCHMARK(BM_RaceHudDrawList)->Args({1280, 720})->Args({2340, 1080})->Unit(benchmark::kMicrosecond);

// Times a full engine step with the sources playing, not the audio code by itself. The 32 sources
// share one two-second tone and loop, so none of them runs out however many steps are timed.
void BM_FrameWith32Sources(benchmark::State& state) {
    Engine::reset();
    auto clip = audio::AudioClip::tone("t", audio::AudioClip::Wave::Sine, 440, 2);
    for (int i = 0; i < 32; ++i) {
        auto* s = GameObject::create("s")->addComponent<audio::AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->spatialBlend = 1;
        s->play();
    }
    for (auto _ : state) Engine::step(1.0f / 60);
    Engine::reset();
}
BENCHMARK(BM_FrameWith32Sources)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which reads the library's command-line flags and runs the benchmarks registered
// above.
BENCHMARK_MAIN();
