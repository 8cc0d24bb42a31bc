#pragma once
// The saver program itself in a headless world: a profile folder of its own, rule lines of
// the test's choosing beside a made-up program path, a fixed random seed, and the program's
// windows made by its own entry code.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "app/Tolvmain.h"
#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/ui/Ui.h"
#include "tests/app/AppTestSupport.h"

inline constexpr const char* kTestLivingText =
    "Helpdesk 555 0100\n"
    "First rule\nSecond rule\nThird rule\nFourth rule\n"
    "Fifth rule\nSixth rule\nSeventh rule\nEighth rule\n";

class SaverTest : public PasswordTest {
 protected:
  SaverTest() {
    WriteLiving(kTestLivingText);
  }
  ~SaverTest() override {
    World.reset();
    SetFixedRandomSeed(std::nullopt);
    SetProgramArguments({}, "");
  }

  void WriteLiving(const std::string& text) { WriteWholeFile(Root / "Living.txt", text); }
  std::string ProgramPath() const { return (Root / "tolvan-saver").string(); }

  // The program's start with these arguments on a Width x Height screen, up to the message
  // loop; the main window is shown as the loop would show it. False when the program made
  // no window.
  bool Start(std::vector<std::string> Arguments, int32_t Width = 640, int32_t Height = 480) {
    MakeWorld(Width, Height);
    if (!Monitors.empty()) World->Backend().SetMonitors(Monitors, PrimaryMonitor);
    SetProgramArguments(std::move(Arguments), ProgramPath());
    if (!StartProgram()) return false;
    Application.MainForm()->Show();
    World->ProcessMessages();
    return true;
  }
  void StartSaver(int32_t Width = 640, int32_t Height = 480) { ASSERT_TRUE(Start({"/s"}, Width, Height)); }

  void MakeWorld(int32_t Width, int32_t Height) {
    World.reset();
    World = std::make_unique<THeadlessWorld>(Width, Height);
    SetFixedRandomSeed(Seed);
  }

  TfrmScreensaver& Saver() { return *frmScreensaver; }
  bool Ended() const { return Application.Terminated(); }

  // The desktop's scale factor would enlarge every picture the tests expect; a test that
  // wants one sets Scale in control.ini.
  TScopedEnvironment NoGdkScale{"GDK_SCALE", std::nullopt};
  TScopedEnvironment NoQtScale{"QT_SCALE_FACTOR", std::nullopt};

  uint32_t Seed = 1;
  // Several monitors in place of one Width x Height screen, when set before Start.
  std::vector<TRect> Monitors;
  size_t PrimaryMonitor = 0;
  std::unique_ptr<THeadlessWorld> World;
};
