#include "app/Program.h"

#include "app/Tolvabou.h"
#include "app/Tolvchgp.h"
#include "app/Tolvmain.h"
#include "platform/ui/Application.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/WinApi.h"

TfrmAbout* frmAbout = nullptr;
TfrmChangePassword* frmChangePassword = nullptr;

namespace {

// The about dialog is the main window; the change-password dialog waits hidden for its
// Password button.
void CreateAboutWindows() {
  Application.CreateForm(frmAbout);
  Application.CreateForm(frmChangePassword);
}

}  // namespace

char SwitchOf(const std::string& Argument) {
  if (Argument.empty()) return 0;
  if (Argument.size() == 1) return Argument[0];
  return UpCase(Argument[1]);
}

bool CommandLineShowsAWindow() {
  if (ParamCount() == 0) return true;
  switch (SwitchOf(ParamStr(1))) {
    case 'A':
    case 'C':
    case 'D':
    case 'S':
      return true;
    default:
      return false;
  }
}

bool StartProgram() {
  frmScreensaver = nullptr;
  frmAbout = nullptr;
  frmChangePassword = nullptr;
  // What the initialisation of the saver's unit does: the banner's random start differs
  // from run to run.
  Randomize();
  Application.Initialize();
  if (FindWindow(nullptr, kSaverTitle) != 0) {
    Application.Terminate();
    return false;
  }
  // Only now, so that this instance never finds its own application window.
  Application.SetTitle(kSaverTitle);
  if (ParamCount() == 0) {
    CreateAboutWindows();
    return true;
  }
  switch (SwitchOf(ParamStr(1))) {
    case 'A':
      Application.CreateForm(frmChangePassword);
      return true;
    case 'C':
      CreateAboutWindows();
      return true;
    case 'D':
    case 'S':
      Application.CreateForm(frmScreensaver);
      return true;
    default:
      return false;
  }
}

int RunProgram() {
  if (StartProgram()) Application.Run();
  return 0;
}
