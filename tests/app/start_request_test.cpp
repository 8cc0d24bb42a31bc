// How the command line and XScreenSaver's variable choose between a window of the program's
// own and a window it is handed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StartRequest.h"

namespace {

TEST(StartRequest, ChoosesTheWindowToDrawInto) {
  struct Case {
    std::vector<std::string> Arguments;
    const char* Variable;  // XSCREENSAVER_WINDOW, or nullptr when unset
    bool Embedded;
    uint64_t Window;  // when embedded; 0 is the root window
    char Switch;
  };
  const Case cases[] = {
      // Standalone: the variable counts only for /s and --root.
      {{"/s"}, nullptr, false, 0, 'S'},
      {{"/c"}, "0x400007", false, 0, 'C'},
      {{"/a"}, "0x400007", false, 0, 'A'},
      {{}, "0x400007", false, 0, 0},
      {{"/p"}, nullptr, false, 0, 'P'},
      // The daemon's window.
      {{"/s"}, "0x400007", true, 0x400007, 'S'},
      {{"--root"}, "4194311", true, 4194311, 0},
      {{"--root"}, "", true, 0, 0},
      {{"--root"}, nullptr, true, 0, 0},
      // An id on the line beats the variable, wherever it stands.
      {{"--window-id", "0x2a00003"}, "0x400007", true, 0x2a00003, 0},
      {{"--root", "--window-id", "77"}, "0x400007", true, 77, 0},
      {{"/s", "--window-id", "0X1F"}, nullptr, true, 0x1f, 'S'},
      {{"/p", "1234"}, "0x400007", true, 1234, 'P'},
      {{"/P", "0x10"}, nullptr, true, 0x10, 'P'},
      // What Windows' display settings pass: the settings dialog's parent after a colon, the
      // preview's window and the password dialog's parent as the next argument.
      {{"/S"}, nullptr, false, 0, 'S'},
      {{"/c:1234"}, nullptr, false, 0, 'C'},
      {{"/a", "1234"}, nullptr, false, 0, 'A'},
      {{"/p", "4391426"}, nullptr, true, 4391426, 'P'},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& a : c.Arguments) name += a + " ";
    name += std::string("XSCREENSAVER_WINDOW=") + (c.Variable != nullptr ? c.Variable : "(unset)");
    TStartRequest request = ReadStartRequest(c.Arguments, c.Variable);
    EXPECT_EQ(request.Error, "") << name;
    EXPECT_EQ(request.Embedded, c.Embedded) << name;
    EXPECT_EQ(request.Switch, c.Switch) << name;
    if (c.Embedded) {
      EXPECT_EQ(request.HostWindow, c.Window) << name;
    }
  }
}

TEST(StartRequest, RefusesWhatIsNoWindowId) {
  const std::vector<std::vector<std::string>> lines = {
      {"--window-id"}, {"--window-id", ""}, {"--window-id", "0"}, {"--window-id", "0x"},
      {"--window-id", "12ab"}, {"--window-id", "-5"}, {"--window-id", "0x100000000"},
      {"/p", "window"},
      // The window that asked for a dialog.
      {"/c:notanumber"}, {"/C:0"}, {"/c", "12ab"}, {"/a", "window"}, {"/a:-5"},
  };
  for (const auto& line : lines) {
    TStartRequest request = ReadStartRequest(line, nullptr);
    EXPECT_NE(request.Error, "") << line.back();
  }
  EXPECT_NE(ReadStartRequest({"/s"}, "root").Error, "");
  EXPECT_EQ(ReadStartRequest({"/c:notanumber"}, nullptr).Error, "/c is not a window id: \"notanumber\"");
}

TEST(StartRequest, TakesTheWindowThatAskedForADialog) {
  struct Case {
    std::vector<std::string> Arguments;
    uint64_t Caller;
  };
  const Case cases[] = {
      {{"/c:1234"}, 1234}, {{"/C:0x2a"}, 0x2a}, {{"/c", "77"}, 77}, {{"/a", "1234"}, 1234},
      {{"/a:99"}, 99},     {{"/c"}, 0},         {{"/c:"}, 0},       {{"/a"}, 0},
      // Another switch's argument is no caller.
      {{"/s", "1234"}, 0},
  };
  for (const Case& c : cases) {
    TStartRequest request = ReadStartRequest(c.Arguments, nullptr);
    EXPECT_EQ(request.Error, "") << c.Arguments[0];
    EXPECT_EQ(request.CallerWindow, c.Caller) << c.Arguments[0];
  }
}

}  // namespace
