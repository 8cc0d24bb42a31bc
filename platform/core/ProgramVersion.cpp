/*
 * Builds the --version line from the program name, a space, ProjectVersion and a newline, and
 * prints it on standard output only when argv[1] is exactly "--version".
 */
#include "platform/core/ProgramVersion.h"

#include <cstdio>

const char* ProjectVersion() { return TOLVAN_VERSION; }

std::string VersionLine(std::string_view programName) {
  return std::string(programName) + " " + ProjectVersion() + "\n";
}

bool AsksForVersion(int argc, const char* const* argv) {
  return argc >= 2 && argv[1] != nullptr && std::string_view(argv[1]) == "--version";
}

bool PrintVersionIfAsked(int argc, const char* const* argv, std::string_view programName) {
  if (!AsksForVersion(argc, argv)) return false;
  std::fputs(VersionLine(programName).c_str(), stdout);
  return true;
}
