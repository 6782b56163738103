#pragma once
// The game window: SDL2 owns it and its events; OGRE draws into it through its native handle.
#include <string>

struct SDL_Window;

namespace engine::backend {

class SdlWindow {
  public:
    bool open(const std::string& title, int width, int height, bool resizable, std::string& error);
    void close();
    // "display:screen:window" for OGRE's GLX window creation.
    std::string nativeHandle() const;
    // Polls events: feeds Input, keeps Screen current, asks the app to quit on close.
    // Returns true when the window size changed.
    bool pump();
    void setSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    SDL_Window* window_ = nullptr;
    int width_ = 0, height_ = 0;
    float dpi_ = 0;
    bool sdlStarted_ = false;
};

}  // namespace engine::backend
