/*
 * Prints a startup error line to standard error, ignoring its audience.
 */
#include <cstdio>

#include "platform/system/StartupError.h"

void ReportStartupError(const std::string& Line, TErrorAudience /*Audience*/) {
  std::fprintf(stderr, "%s\n", Line.c_str());
}
