/*
 * Declares tolvan-soak's command line: the usage text, the options with their defaults, the
 * parser, and ESoakUsage. ESoakUsage derives from std::runtime_error, and main catches it first so
 * that it exits 2 rather than 1.
 */
#pragma once
// The command line of tolvan-soak.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

inline constexpr const char* kSoakUsage =
    "usage: tolvan-soak [--hours N] [--size WxH] [--rss]\n"
    "\n"
    "Runs the screen saver headless on a virtual clock for N virtual hours (default 2) on a\n"
    "WxH screen (default 1024x768), with rule lines of its own, and checks after every timer\n"
    "tick that the line and slot indexes stay in range, that the sentence holds at most one\n"
    "frame and that lines keep being started. Exits 1 with a message at the first violation.\n"
    "\n"
    "  --rss   print the resident set in kB at the end of virtual hour 1 and of hour N, as\n"
    "          rss_kb_hour_1 VALUE and rss_kb_hour_N VALUE\n";

struct ESoakUsage : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The defaults stand when an option is not given; Rss only adds the two resident-set lines.
struct TSoakOptions {
  int32_t Hours = 2;
  int32_t Width = 1024;
  int32_t Height = 768;
  bool Rss = false;
};

// Raises ESoakUsage for anything it cannot take.
TSoakOptions ParseSoakOptions(const std::vector<std::string>& Arguments);
