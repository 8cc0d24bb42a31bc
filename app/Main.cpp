// tolvan-saver: the screen saver program. The switch (/s, /c, /a, /p) chooses the mode; see
// app/Program.h.

#include <exception>
#include <string>

#include "app/Program.h"
#include "app/StartRequest.h"
#include "platform/core/ProgramVersion.h"
#include "platform/system/StartupError.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Runtime.h"

int main(int argc, char** argv) {
  if (PrintVersionIfAsked(argc, argv, "tolvan-saver")) return 0;
  InitProgramArguments(argc, argv);
  // The preview switch and unknown switches show nothing: end before a display is needed,
  // so that they end with 0 also where there is none.
  if (!CommandLineShowsAWindow()) return 0;
  try {
    int code = RunProgram();
    // The windows and their sprites go now, while every unit's own objects still exist: the
    // application object is a global that the runtime would free after some of them.
    Application.DestroyComponents();
    return code;
  } catch (const EKeyboardHeld& e) {
    // A locker or another saver has the keyboard: end at once, with a code of its own so
    // that whatever started the saver does not take it for a crash and start it again.
    ReportStartupError(std::string("tolvan-saver: ") + e.what(), TErrorAudience::System);
    return kExitKeyboardHeld;
  } catch (const std::exception& e) {
    // No display, above all: "tolvan-saver: cannot open a display: <reason>". The dialogs
    // were asked for by someone who waits for them; the saver and a preview were started by
    // the system (on Windows: a box for the first, the event log for the others).
    TStartRequest request = ProgramStartRequest();
    bool person = !request.Embedded && (request.NoArguments || request.Switch == 'C' || request.Switch == 'A');
    ReportStartupError(std::string("tolvan-saver: ") + e.what(), person ? TErrorAudience::Person : TErrorAudience::System);
    return 1;
  }
}
