#pragma once
// What a window manager reads from a framed window of the program when it first maps it, and
// reads only then: which program it belongs to (WM_CLASS, _NET_WM_PID with WM_CLIENT_MACHINE,
// the icon at every size the program carries), and for a dialog its type, the window it was
// opened from (WM_TRANSIENT_FOR), whether it is modal, and a frame without minimise and
// maximise. SDL sets little of this and some of it wrongly for a dialog, so it is written
// through Xlib on SDL's own connection, which keeps it ordered before SDL's map request.
// Borderless windows (the saver's own) are left as SDL makes them. Does nothing on a video
// driver other than X11 or in a build without Xlib.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Backend.h"

struct SDL_Window;

class TX11WindowProperties {
 public:
  // The program's name from how it was started ("tolvan-saver", class "Tolvan-saver"), the
  // host's name and the program's icon, read once.
  TX11WindowProperties();

  // Right after SDL made the window: whose it is.
  void Identify(SDL_Window* Window, const TWindowParams& Params) const;
  // Right before every map: the kind of window, its owner (nullptr: none) and its modality,
  // which the window manager forgets when the window is hidden.
  void BeforeMap(SDL_Window* Window, const TWindowParams& Params, SDL_Window* Owner) const;
  // A shown window became modal or stopped being so: the window manager is asked to change it.
  void ChangeModal(SDL_Window* Window, bool Modal) const;

  const std::string& InstanceName() const { return Instance_; }
  const std::string& ClassName() const { return Class_; }

 private:
  std::string Instance_;
  std::string Class_;
  std::string Host_;
  // _NET_WM_ICON's value: width, height and the pixels of each size in turn.
  std::vector<unsigned long> Icon_;
};
