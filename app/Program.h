#pragma once
// The program entry: one switch on the command line chooses which windows exist.
//
//   S, D          the full-screen saver
//   C, none       the about dialog, with the change-password dialog behind its button
//   A             the change-password dialog alone
//   P ID          the saver drawn into another program's window (see StartRequest.h)
//   anything else (P without an id among them): nothing; the program ends at once
//
// A second instance of any standalone mode ends at once. The saver in another program's
// window is no instance in that sense: it neither claims the title nor looks for others.

#include <string>

class TfrmAbout;
class TfrmChangePassword;

// The mode character of the first argument: the second character upper-cased when the
// argument has two or more ("/s", "-S" and "xs" all give 'S'), a one-character argument as it
// stands ("s" stays 's'), 0 for an empty one.
char SwitchOf(const std::string& Argument);

// Whether the command line asks for a mode that shows a window. One that does not (the
// preview switch among them) ends with exit code 0 whatever else is true, so the program
// can end before it opens a display.
bool CommandLineShowsAWindow();

// Everything before the message loop: seeds the random generator, initialises the
// application, ends at once beside a running instance, sets the title and creates the
// windows of the mode. The arguments come from ParamCount and ParamStr. Returns whether a
// main window was made; without one there is nothing to run.
bool StartProgram();

// StartProgram, then the message loop until the program ends. The exit code, always 0.
int RunProgram();

// The exit code of a saver that could not have the keyboard (EKeyboardHeld); 1 is any other
// start-up error.
constexpr int kExitKeyboardHeld = 3;

// The global window references (frmScreensaver is in Tolvmain.h); each is set when its
// window is made, and all are cleared when StartProgram begins.
extern TfrmAbout* frmAbout;
extern TfrmChangePassword* frmChangePassword;
