#pragma once
// A window of another program that the saver draws into: a screen-saver daemon's window, a
// settings dialog's preview, or the root window. SDL draws into it (SDL_CreateWindowFrom)
// but does not notice when it goes, so the window is watched here, over an X connection of
// its own read by a thread of its own: its size until SDL draws into it, and its destruction.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/Backend.h"

struct SDL_Window;
class TX11EventThread;

// Makes SDL follow the size of a host window it draws into (SDL_CreateWindowFrom selects no
// events on it): SDL then reports its resizes and sizes the window surface to match.
void FollowHostWindowSize(SDL_Window* Window);

class THostWindow {
 public:
  // Watches the window (0: the root window of the default screen). OnDestroyed runs on the
  // watching thread. Raises Exception when the display cannot be opened or the window does
  // not exist; also when the program is built without Xlib.
  THostWindow(uint64_t Window, std::function<void()> OnDestroyed);
  ~THostWindow();
  THostWindow(const THostWindow&) = delete;
  THostWindow& operator=(const THostWindow&) = delete;

  uint64_t Window() const { return Window_; }
  TScreenSize Size() const { return {Width_.load(), Height_.load()}; }

 private:
  bool Handle(void* Event);

  uint64_t Window_ = 0;
  std::atomic<int32_t> Width_{0};
  std::atomic<int32_t> Height_{0};
  std::function<void()> OnDestroyed_;
  std::unique_ptr<TX11EventThread> Watcher_;
};
