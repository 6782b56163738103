#pragma once
#include <cmath>

namespace game {

// Slider positions (linear gain 0..1) to the mixer's decibels and back. A slider at 0 is silence:
// -144 dB, below what any mixer lets through.
class VolumeConverter {
  public:
    float LinearToDecibel(float linear) const {
        return linear == 0.0f ? -144.0f : 20.0f * std::log10(linear);
    }
    float DecibelToLinear(float dB) const { return std::pow(10.0f, dB / 20.0f); }
};

}  // namespace game
