// The dialogs as a window manager (openbox) sees them: dialog windows of the program
// "tolvan-saver" with its icon, the change-password dialog kept with the about dialog it was
// opened from, and fixed frames without minimise and maximise.

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/display/SaverDisplayFixture.h"

namespace {

using namespace std::chrono_literals;

// The icon theme's picture of that size, as 0xAARRGGBB; empty when it cannot be read.
std::vector<uint32_t> ThemeIcon(int Size) {
  const std::string file = std::string(TOLVAN_ART_DIR) + "/tolvan-saver-" + std::to_string(Size) + ".png";
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_ARGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  std::vector<uint32_t> pixels;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4)
    pixels.push_back((uint32_t(bytes[i]) << 24) | (uint32_t(bytes[i + 1]) << 16) | (uint32_t(bytes[i + 2]) << 8) |
                     bytes[i + 3]);
  return pixels;
}

class WindowManagerDisplayTest : public SaverDisplayTest {
 protected:
  std::string MissingForServer() override {
    std::string missing = MissingProgram({"openbox", "xprop"});
    return missing.empty() ? SaverDisplayTest::MissingForServer() : missing;
  }

  void SetUp() override {
    SaverDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Openbox = std::make_unique<TChild>(std::vector<std::string>{FindProgram("openbox")}, Server->Display(), true);
    // Openbox names itself on the root window once it manages the screen.
    for (auto until = Clock::now() + 10s; Clock::now() < until; std::this_thread::sleep_for(100ms))
      if (Xprop("-root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) return;
    FAIL() << "openbox does not manage the screen; " << Openbox->Report();
  }
  void TearDown() override {
    Openbox.reset();
    SaverDisplayTest::TearDown();
  }

  std::string Xprop(const std::string& Arguments) {
    return CommandOutput("DISPLAY=" + Server->Display() + " xprop " + Arguments + " 2>&1");
  }
  // One property of the window as xprop prints it without its type: "NAME = value".
  std::string Property(const std::string& Window, const std::string& Name) {
    return Xprop("-notype -id " + Window + " " + Name);
  }

  // The window's _NET_WM_ICON, size by size.
  std::map<int, std::vector<uint32_t>> Icons(const std::string& Window) {
    std::string text = Xprop("-notype -id " + Window + " -f _NET_WM_ICON 32c _NET_WM_ICON");
    std::map<int, std::vector<uint32_t>> icons;
    size_t equals = text.find(" = ");
    if (equals == std::string::npos) return icons;
    std::vector<uint32_t> values;
    std::istringstream in(text.substr(equals + 3));
    for (std::string number; std::getline(in, number, ',');) values.push_back(uint32_t(std::stoul(number)));
    for (size_t at = 0; at + 2 <= values.size();) {
      size_t width = values[at], height = values[at + 1];
      if (width == 0 || width != height || at + 2 + width * height > values.size()) break;
      icons[int(width)].assign(values.begin() + long(at + 2), values.begin() + long(at + 2 + width * height));
      at += 2 + width * height;
    }
    return icons;
  }

  // Openbox's answer to what may be done with the window, once it has given one.
  std::string AllowedActions(const std::string& Window) {
    std::string actions;
    for (auto until = Clock::now() + 10s; Clock::now() < until; std::this_thread::sleep_for(100ms)) {
      actions = Property(Window, "_NET_WM_ALLOWED_ACTIONS");
      if (actions.find("_NET_WM_ACTION_CLOSE") != std::string::npos) break;
    }
    return actions;
  }
  // A frame that moves and closes, and neither maximises nor resizes. Openbox keeps minimise
  // on every dialog whatever the window asks (it lets no hint take a button away), so that
  // is checked where the window asks for it: the Motif hints, which other window managers
  // (xfwm4, KWin, Mutter, fvwm) follow.
  void ExpectFixedDialogFrame(const std::string& Window, const char* Which) {
    std::string actions = AllowedActions(Window);
    EXPECT_NE(actions.find("_NET_WM_ACTION_MOVE"), std::string::npos) << Which << ": " << actions;
    EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << Which << ": " << actions;
    for (const char* offered : {"_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"})
      EXPECT_EQ(actions.find(offered), std::string::npos) << Which << " offers " << offered << ": " << actions;

    // flags, functions, decorations, ...: functions given, and only move (4) and close (32).
    std::string motif = Property(Window, "_MOTIF_WM_HINTS");
    unsigned long flags = 0, functions = 0;
    ASSERT_EQ(std::sscanf(motif.c_str(), "_MOTIF_WM_HINTS = %lx, %lx", &flags, &functions), 2) << motif;
    EXPECT_TRUE(flags & 1) << Which << ": " << motif;
    EXPECT_EQ(functions, 4u | 32u) << Which << ": " << motif;
  }

  std::unique_ptr<TChild> Openbox;
};

TEST_F(WindowManagerDisplayTest, AboutDialogIsTheProgramsDialogWithItsIcon) {
  TChild about({TOLVAN_SAVER, "/c"}, Server->Display(), true);
  std::string window = WaitForWindowNamed("About", 30s);
  ASSERT_FALSE(window.empty()) << about.Report();

  EXPECT_EQ(Property(window, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE = _NET_WM_WINDOW_TYPE_DIALOG");
  EXPECT_EQ(Property(window, "WM_CLASS"), "WM_CLASS = \"tolvan-saver\", \"Tolvan-saver\"");
  EXPECT_EQ(Property(window, "_NET_WM_PID"), "_NET_WM_PID = " + std::to_string(about.Pid()));
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(Property(window, "WM_CLIENT_MACHINE"), "WM_CLIENT_MACHINE = \"" + std::string(host) + "\"");
  EXPECT_EQ(Property(window, "WM_TRANSIENT_FOR").find("window id"), std::string::npos)
      << "opened from no other window";
  ExpectFixedDialogFrame(window, "about");

  // Each size is its own drawing of the medallion, as the icon theme has it.
  std::map<int, std::vector<uint32_t>> icons = Icons(window);
  std::vector<int> sizes;
  for (const auto& [size, pixels] : icons) sizes.push_back(size);
  EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 64}));
  for (int size : {16, 32, 48, 64}) {
    std::vector<uint32_t> expected = ThemeIcon(size);
    ASSERT_EQ(expected.size(), size_t(size * size)) << "cannot read the theme's icon of " << size;
    EXPECT_TRUE(icons[size] == expected) << "the window's icon of " << size << " is not the medallion's";
  }

  about.Signal(SIGTERM);
  EXPECT_EQ(about.Wait(10s), 0);
}

TEST_F(WindowManagerDisplayTest, ChangePasswordDialogBelongsToTheAboutDialogWhileModal) {
  TChild about({TOLVAN_SAVER, "/c"}, Server->Display(), true);
  std::string aboutWindow = WaitForWindowNamed("About", 30s);
  ASSERT_FALSE(aboutWindow.empty()) << about.Report();
  std::string dialog;
  // The Password button, in the about dialog's client area; a click on a window still being
  // framed can be lost, so it is repeated until the dialog shows.
  for (auto until = Clock::now() + 30s; dialog.empty() && Clock::now() < until;) {
    Xdotool("mousemove --window " + aboutWindow + " 244 260 click 1");
    dialog = WaitForWindowNamed("Change Password", 3s);
  }
  ASSERT_FALSE(dialog.empty()) << "no change-password dialog from the Password button; " << about.Report();

  EXPECT_EQ(Property(dialog, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE = _NET_WM_WINDOW_TYPE_DIALOG");
  EXPECT_EQ(Property(dialog, "WM_TRANSIENT_FOR"),
            "WM_TRANSIENT_FOR: window id # " + CommandOutput("printf 0x%x " + aboutWindow));
  std::string state;
  for (auto until = Clock::now() + 10s; Clock::now() < until; std::this_thread::sleep_for(100ms)) {
    state = Property(dialog, "_NET_WM_STATE");
    if (state.find("_NET_WM_STATE_MODAL") != std::string::npos) break;
  }
  EXPECT_NE(state.find("_NET_WM_STATE_MODAL"), std::string::npos) << state;
  ExpectFixedDialogFrame(dialog, "change password");

  // Cancel, and its message box: the about dialog is back, and it is not modal.
  Xdotool("key Escape");
  ASSERT_FALSE(WaitForWindowNamed("Message", 30s).empty()) << about.Report();
  std::this_thread::sleep_for(200ms);
  Xdotool("key Return");
  ASSERT_TRUE(WaitUntilGone("Change Password", 10s));
  EXPECT_EQ(Property(aboutWindow, "_NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos);
  about.Signal(SIGTERM);
  EXPECT_EQ(about.Wait(10s), 0);
}

}  // namespace
