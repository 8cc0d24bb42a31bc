/*
 * Checks ChooseBackend's decision table. A nonempty TOLVAN_BACKEND wins outright. With
 * WAYLAND_DISPLAY set, Wayland is chosen when layer-shell is offered, when the caller is the
 * saver, or when DISPLAY is unset; a dialog on a desktop without layer-shell but with XWayland
 * gets SDL. Without WAYLAND_DISPLAY the answer is SDL, even when no display is named at all.
 */
#include "platform/backends/BackendChoice.h"

#include <gtest/gtest.h>

namespace {

TEST(BackendChoiceTest, FollowsTheDesktopUnlessForced) {
  struct TCase {
    const char* Name;
    // WAYLAND_DISPLAY set, layer-shell offered, DISPLAY set, TOLVAN_BACKEND, the saver (not a dialog)
    TDesktop Desktop;
    const char* Chosen;
  };
  const TCase cases[] = {
      {"X11 only", {false, false, true, "", false}, "sdl"},
      {"the saver on X11", {false, false, true, "", true}, "sdl"},
      {"nothing named: SDL says why it cannot open a display", {false, false, false, "", true}, "sdl"},
      {"sway", {true, true, false, "", false}, "wayland"},
      {"sway with XWayland", {true, true, true, "", false}, "wayland"},
      {"the saver on sway with XWayland", {true, true, true, "", true}, "wayland"},
      // GNOME: the saver fills the outputs as a Wayland window; the dialogs get XWayland's frames.
      {"the saver on GNOME with XWayland", {true, false, true, "", true}, "wayland"},
      {"the saver on GNOME without XWayland", {true, false, false, "", true}, "wayland"},
      {"a dialog on GNOME with XWayland", {true, false, true, "", false}, "sdl"},
      {"a dialog on GNOME without XWayland", {true, false, false, "", false}, "wayland"},
      {"forced SDL on sway", {true, true, true, "sdl", true}, "sdl"},
      {"forced SDL for the saver on GNOME", {true, false, true, "sdl", true}, "sdl"},
      {"forced Wayland on GNOME", {true, false, true, "wayland", false}, "wayland"},
      {"forced headless without any display", {false, false, false, "headless", false}, "headless"},
  };
  // Each row's Name goes into the failure message, so a mismatch names the desktop it describes.
  for (const TCase& c : cases) EXPECT_EQ(ChooseBackend(c.Desktop), c.Chosen) << c.Name;
}

}  // namespace
