// tolvan-saver: the screen saver program. The switch (/s, /c, /a, /p) chooses the mode; see
// app/Program.h.

#include <cstdio>
#include <exception>

#include "app/Program.h"
#include "platform/core/ProgramVersion.h"
#include "platform/ui/Application.h"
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
  } catch (const std::exception& e) {
    // No display, above all: "tolvan-saver: cannot open a display: <reason>".
    std::fprintf(stderr, "tolvan-saver: %s\n", e.what());
    return 1;
  }
}
