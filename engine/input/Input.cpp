/*
 * Turns queued key, pointer and back events into a snapshot that the getters read until the next
 * update. The feed functions append to one queue, except tilt, which takes effect at once.
 * update() drains the queue in order and rebuilds the down, up and touch state, putting off events
 * for a key or pointer that has already changed in this frame. Everything lives in one shared
 * record without locks, so feeding, updating and reading belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct Event {
    enum Kind { KeyEv, PointerEv, BackEv } kind;
    // Keycode for KeyEv, finger id for PointerEv.
    int code = 0;
    bool down = false;
    vec2 pos{0};
    PointerPhase phase = PointerPhase::Began;
};

struct State {
    std::deque<Event> queue;
    std::unordered_set<int> held, downNow, upNow;
    std::vector<Touch> touches;
    vec3 tilt{0, 0, -1};
    bool tiltFed = false;
    bool back = false;
    Engine::HookId hook = 0;
};

State& st() {
    // never destroyed: components reach it from their destructors during static teardown
    static State& s = *new State;
    return s;
}

Touch* findTouch(int id) {
    for (auto& t : st().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

}  // namespace

const bool defined = Engine::defineSubsystem(SubsystemId::Input, {&Input::install, &Input::reset});

void Input::install() {
    auto& s = st();
    // first in the frame: everything after reads this frame's state
    s.hook = Engine::addHook(
        Engine::Phase::Input, [] { Input::update(); }, -1000);
}

void Input::feedKey(int keycode, bool down) {
    st().queue.push_back({Event::KeyEv, keycode, down});
}

void Input::feedPointer(int id, float x, float y, PointerPhase phase) {
    Event e{Event::PointerEv, id};
    e.pos = {x, y};
    e.phase = phase;
    st().queue.push_back(e);
}

void Input::feedTilt(const vec3& acceleration) {
    st().tilt = acceleration;
    st().tiltFed = true;
}

void Input::feedBack() {
    st().queue.push_back({Event::BackEv});
}

void Input::update() {
    auto& s = st();
    s.downNow.clear();
    s.upNow.clear();
    s.back = false;
    // last frame's ended touches leave; the rest become stationary until they move
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = vec2(0);
    }

    // A key or pointer changes state at most once per frame; a later change waits for the next
    // frame so a tap shorter than a frame still shows as down, then up.
    std::unordered_set<int> keyChanged, pointerChanged;
    // Put-off events keep their order: down, up, down of one key fed together are spread over
    // three updates.
    std::deque<Event> later;
    while (!s.queue.empty()) {
        Event e = s.queue.front();
        s.queue.pop_front();
        switch (e.kind) {
            case Event::BackEv:
                s.back = true;
                break;
            case Event::KeyEv: {
                if (keyChanged.count(e.code)) {
                    later.push_back(e);
                    break;
                }
                // A repeated down does not mark the key as changed, so a release that follows it
                // still applies in this frame.
                bool isHeld = s.held.count(e.code) > 0;
                if (e.down && !isHeld) {
                    s.held.insert(e.code);
                    s.downNow.insert(e.code);
                    keyChanged.insert(e.code);
                } else if (!e.down && isHeld) {
                    s.held.erase(e.code);
                    s.upNow.insert(e.code);
                    keyChanged.insert(e.code);
                }  // repeats and stray ups change nothing
                break;
            }
            case Event::PointerEv: {
                // Once a pointer has begun or ended, its later moves wait as well, which keeps its
                // events in order.
                if (pointerChanged.count(e.code)) {
                    later.push_back(e);
                    break;
                }
                Touch* t = findTouch(e.code);
                if (e.phase == PointerPhase::Began) {
                    if (t) {  // a lost "ended": the old touch ends here, the new one next frame
                        t->phase = TouchPhase::Ended;
                        // The next update erases the ended touch before it reads the queue, so
                        // this Began then finds no touch and creates one.
                        later.push_back(e);
                    } else {
                        Touch n;
                        n.fingerId = e.code;
                        n.position = n.startPosition = e.pos;
                        n.phase = TouchPhase::Began;
                        s.touches.push_back(n);
                    }
                    pointerChanged.insert(e.code);
                } else if (t) {
                    // Adds up several moves in one frame: x going from 10 to 14 to 20 gives 4 + 6
                    // = 10.
                    t->deltaPosition += e.pos - t->position;
                    t->position = e.pos;
                    if (e.phase == PointerPhase::Moved) {
                        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                    } else {
                        // The touch stays in the list with this phase until the next update erases
                        // it, so readers get one frame to see it end.
                        t->phase = e.phase == PointerPhase::Ended ? TouchPhase::Ended : TouchPhase::Cancelled;
                        pointerChanged.insert(e.code);
                    }
                }
                break;
            }
        }
    }
    // Handed back only after the loop: pushed straight into s.queue, a put-off event would be
    // popped and put off again without end.
    s.queue = std::move(later);
}

bool Input::getKey(int keycode) {
    return st().held.count(keycode) > 0;
}
bool Input::getKeyDown(int keycode) {
    return st().downNow.count(keycode) > 0;
}
bool Input::getKeyUp(int keycode) {
    return st().upNow.count(keycode) > 0;
}
bool Input::anyKey() {
    return !st().held.empty();
}
bool Input::anyKeyDown() {
    return !st().downNow.empty();
}

int Input::touchCount() {
    return static_cast<int>(st().touches.size());
}
// Throws std::out_of_range for a bad index; a negative one turns into a huge size_t and throws
// too. Do not keep the reference past the next update(), which may erase or move touches.
const Touch& Input::getTouch(int index) {
    return st().touches.at(static_cast<std::size_t>(index));
}
const std::vector<Touch>& Input::touches() {
    return st().touches;
}

vec3 Input::acceleration() {
    auto& s = st();
    // Once tilt has been fed, the last reading stands until reset(), and the keys no longer tip
    // it.
    if (s.tiltFed) return s.tilt;
    float x = 0;
    if (getKey(Key::Left) || getKey('a')) x -= 0.5f;
    if (getKey(Key::Right) || getKey('d')) x += 0.5f;
    return {x, 0, -1};
}

bool Input::tiltAvailable() {
    return st().tiltFed;
}

bool Input::backPressed() {
    return st().back || getKeyDown(Key::Escape) || getKeyDown(Key::AcBack);
}

void Input::reset() {
    // Assigns into the existing record, so references from st() stay valid. Clearing tiltFed
    // brings the keyboard tilt back.
    st() = State{};
}

}  // namespace engine
