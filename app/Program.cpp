#include "app/Program.h"

#include "app/DisplayScale.h"
#include "app/StartRequest.h"
#include "app/Tolvabou.h"
#include "app/Tolvchgp.h"
#include "app/Tolvmain.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Runtime.h"
#include "platform/ui/ScaledBackend.h"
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
  TStartRequest request = ProgramStartRequest();
  // A faulty id too: StartProgram reports it.
  if (request.Embedded || !request.Error.empty() || request.NoArguments) return true;
  switch (request.Switch) {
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
  TStartRequest request = ProgramStartRequest();
  if (!request.Error.empty()) throw Exception(request.Error);
  SaverInHostWindow = request.Embedded;
  // What the initialisation of the saver's unit does: the banner's random start differs
  // from run to run.
  Randomize();
  // The saver fills the screen; the dialogs are framed windows. A desktop may show the two
  // through different backends.
  bool fullScreen = !request.Embedded && !request.NoArguments && (request.Switch == 'S' || request.Switch == 'D');
  SetDisplayUse(fullScreen ? TDisplayUse::FullScreen : TDisplayUse::Windows);
  Application.Initialize();
  if (request.Embedded) {
    // A daemon runs one program per monitor and one for its preview, beside any standalone
    // start: none of them claims the title or looks for the others.
    CurrentBackend()->UseHostWindow(request.HostWindow);
    ScaleInstalledBackend(ProgramScaleFactor(true));
    Application.CreateForm(frmScreensaver);
    return true;
  }
  ScaleInstalledBackend(ProgramScaleFactor(false));
  // Looking first and claiming after would let two programs started together both run.
  if (!Application.ClaimTitle(kSaverTitle)) {
    Application.Terminate();
    return false;
  }
  // The dialogs' switches: the display settings that asked for them own them.
  if (request.NoArguments || request.Switch == 'A' || request.Switch == 'C')
    CurrentBackend()->UseCallerWindow(request.CallerWindow);
  if (request.NoArguments) {
    CreateAboutWindows();
    return true;
  }
  switch (request.Switch) {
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
