#pragma once
// Telling of an error that ends a program before it runs, where the person who started it can
// see it. On Linux that is standard error. A Windows GUI program has no console anyone reads:
// there the line goes to standard error as well (for a script that redirects it) and, when a
// person asked for a window, into a message box the program waits on; when the system
// started it (at idle, or for a preview window that may be gone), nobody would answer a box,
// so the line goes to the Application event log instead.

#include <string>

enum class TErrorAudience {
  Person,  // someone asked for a window: the dialogs' switches, no argument
  System,  // the system started it and nobody waits for it: the saver at idle, a preview
};

// With TOLVAN_NO_ERROR_BOXES set (not empty), Windows shows no box: for scripts and tests.
inline constexpr const char* kNoErrorBoxesVariable = "TOLVAN_NO_ERROR_BOXES";

// Line is the whole line, "program: what went wrong", without a line break.
void ReportStartupError(const std::string& Line, TErrorAudience Audience);
