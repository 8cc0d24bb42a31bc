#include "platform/backends/BackendChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(BackendChoiceTest, FollowsTheDesktopUnlessForced) {
  struct TCase {
    const char* Name;
    TDesktop Desktop;  // WAYLAND_DISPLAY set, layer-shell offered, DISPLAY set, TOLVAN_BACKEND
    const char* Chosen;
  };
  const TCase cases[] = {
      {"X11 only", {false, false, true, ""}, "sdl"},
      {"nothing named: SDL says why it cannot open a display", {false, false, false, ""}, "sdl"},
      {"sway", {true, true, false, ""}, "wayland"},
      {"sway with XWayland", {true, true, true, ""}, "wayland"},
      {"GNOME with XWayland", {true, false, true, ""}, "sdl"},
      {"GNOME without XWayland", {true, false, false, ""}, ""},
      {"forced SDL on sway", {true, true, true, "sdl"}, "sdl"},
      {"forced Wayland on GNOME", {true, false, true, "wayland"}, "wayland"},
      {"forced headless without any display", {false, false, false, "headless"}, "headless"},
  };
  for (const TCase& c : cases) EXPECT_EQ(ChooseBackend(c.Desktop), c.Chosen) << c.Name;
}

}  // namespace
