#pragma once
#include <string>

namespace engine::audio {

// Owns the sound device and steps every playing source once per frame (after LateUpdate, so
// sounds follow the frame's final positions). Headless runs and machines without a sound card
// play silently: sources keep their clocks and states, nothing reaches a device.
class AudioSystem {
  public:
    // Whether to try a real device at all (false for --headless); default true. Takes effect on
    // the next open.
    static void setDeviceAllowed(bool allowed);
    // Opens the device if allowed and not open yet; true when a device (maybe a silent driver) is open.
    static bool openDevice();
    static bool hasDevice();
    static std::string deviceName();
    static void closeDevice();

    static void update(float dt);
    static void install();
    static void reset();
};

}  // namespace engine::audio
