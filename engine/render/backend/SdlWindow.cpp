/*
 * Opens the SDL window and turns SDL events into engine input. open() starts the SDL subsystems,
 * creates the window and records its real size and DPI; pump() then drains the event queue,
 * forwards input to Input and republishes size and DPI to Screen. close() undoes open() and also
 * serves its failure path. The cached width_ and height_ come from SDL rather than from the
 * caller, and they scale touch positions.
 */
#include "engine/render/backend/SdlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace engine::backend {

bool SdlWindow::open(const std::string& title, int width, int height, bool resizable, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // Set before anything else can fail, so that the close() on the window-creation path below
    // shuts the subsystems down again.
    sdlStarted_ = true;
    // sensors give tilt on devices that have them; a desktop simply reports none
    SDL_InitSubSystem(SDL_INIT_SENSOR);
    Uint32 flags = SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    // The window system may grant a size other than the one requested, so the actual size is read
    // back.
    SDL_GetWindowSize(window_, &width_, &height_);
    Screen::setSize(width_, height_);
    // A dpi_ of 0 means unknown; Screen then keeps the value it already has.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi_, nullptr, nullptr) != 0) dpi_ = 0;
    if (dpi_ > 0) Screen::setDpi(dpi_);
    // SDL sends updates only for opened sensors, so opening just the first accelerometer lets
    // pump() treat every sensor event as tilt.
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            SDL_SensorOpen(i);
            break;
        }
    return true;
}

// Can be called repeatedly or after a failed open(): the pointer and the flag are cleared, so a
// second call does nothing.
void SdlWindow::close() {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR);
    sdlStarted_ = false;
}

// Builds the handle from decimal numbers: a display pointer of 4096 and window 42 give
// "4096:0:42". The result is empty without a window or when SDL runs on something other than X11.
std::string SdlWindow::nativeHandle() const {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to know its layout, so it must be filled in before the
    // query.
    SDL_VERSION(&info.version);
    if (!window_ || !SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return std::to_string(reinterpret_cast<unsigned long>(info.info.x11.display)) +
           ":0:" + std::to_string(static_cast<unsigned long>(info.info.x11.window));
}

// Leaves width_ and height_ alone; the next pump() reads the new size and reports the change.
void SdlWindow::setSize(int width, int height) {
    if (window_) SDL_SetWindowSize(window_, width, height);
}

bool SdlWindow::pump() {
    bool resized = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Application::quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED)
                    resized = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key produces repeated key-down events; dropping them leaves one press and
                // one release.
                if (!e.key.repeat) Input::feedKey(e.key.keysym.sym, e.type == SDL_KEYDOWN);
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_AC_BACK) Input::feedBack();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also synthesises mouse events from touches; skipping those keeps a finger
                // from being fed twice, here and as a finger event.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::feedPointer(
                        Input::MouseId, float(e.button.x), float(e.button.y),
                        e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Began : PointerPhase::Ended);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
                    Input::feedPointer(Input::MouseId, float(e.motion.x), float(e.motion.y),
                                       PointerPhase::Moved);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                PointerPhase ph = e.type == SDL_FINGERDOWN ? PointerPhase::Began
                                  : e.type == SDL_FINGERUP ? PointerPhase::Ended
                                                           : PointerPhase::Moved;
                // finger ids can be huge; keep them small and non-negative (the mouse is -1)
                Input::feedPointer(static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF), e.tfinger.x * width_,
                                   e.tfinger.y * height_, ph);
                break;
            }
            case SDL_SENSORUPDATE: {
                // SDL reports m/s^2 in device axes; the game wants g
                const float* d = e.sensor.data;
                // A reading of 9.80665 on one axis becomes 1.
                Input::feedTilt(vec3(d[0], d[1], d[2]) / 9.80665f);
                break;
            }
            default:
                break;
        }
    }
    // Asking SDL directly also catches a size change that no event in this batch announced.
    int w = width_, h = height_;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    if (w != width_ || h != height_) resized = true;
    width_ = w;
    height_ = h;
    Screen::setSize(width_, height_);
    if (dpi_ > 0) Screen::setDpi(dpi_);  // an engine reset puts the default back
    return resized;
}

}  // namespace engine::backend
