#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::anim {

// What a curve drives on its target object.
//   Position  anchored position of a RectTransform (x, y), else the local position (x, y, z)
//   Scale     local scale (x, y, z)
//   Rotation  local Euler angles in degrees (x, y, z); UI uses z
//   Alpha     a CanvasGroup's alpha (x), else the alpha of every graphic on the object
//   Color     the colour of every graphic on the object (r, g, b, a)
//   Fill      an Image's fill amount (x)
//   Active    the object's active flag (x > 0.5)
enum class Property { Position, Scale, Rotation, Alpha, Color, Fill, Active };

struct Keyframe {
    float time = 0;
    vec4 value{0};
};

struct Curve {
    std::string path;  // child path from the animator's object; empty = the object itself
    Property property = Property::Position;
    std::vector<Keyframe> keys;  // sorted by time
    bool stepped = false;        // hold each key until the next instead of interpolating
    vec4 evaluate(float time) const;
};

// A call to a component method at a moment of the clip (see AnimationEvents).
struct AnimationEvent {
    float time = 0;
    std::string function;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

class AnimationClip {
  public:
    std::string name;
    bool loop = false;
    float length = 0;  // at least the last key or event
    std::vector<Curve> curves;
    std::vector<AnimationEvent> events;

    explicit AnimationClip(std::string n = {}, bool looping = false) : name(std::move(n)), loop(looping) {}

    AnimationClip& curve(std::string path, Property p, std::vector<Keyframe> keys, bool stepped = false);
    AnimationClip& event(float time, std::string function);
    AnimationClip& event(AnimationEvent e);
    float duration() const;

    // Sets every curve's value at `time` on the objects under `root`.
    void sample(GameObject& root, float time) const;
};

}  // namespace engine::anim
