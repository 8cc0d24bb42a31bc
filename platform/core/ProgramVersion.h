#pragma once
// The one version of the whole package, which every program prints with --version.

#include <string>
#include <string_view>

// "1.0.0": the project's version as CMake knows it.
const char* ProjectVersion();

// "NAME VERSION" and a line end, as the line --version prints.
std::string VersionLine(std::string_view programName);

// True when the first argument is --version. Only the first one counts: the saver's switch
// is its first argument too, and what follows a switch belongs to it.
bool AsksForVersion(int argc, const char* const* argv);

// Prints the version line on standard output when the first argument is --version; true
// when it did, and the program then ends with 0.
bool PrintVersionIfAsked(int argc, const char* const* argv, std::string_view programName);
