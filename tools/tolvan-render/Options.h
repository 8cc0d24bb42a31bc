#pragma once
// The command line of tolvan-render.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The largest --scale, that of the desktops' sources too.
inline constexpr int32_t kMaxRenderScale = 8;

struct TRenderOptions {
  std::string Switch = "/s";
  int32_t Width = 1280;
  int32_t Height = 720;
  int32_t Scale = 1;
  int64_t Seconds = 10;
  int64_t EveryMs = 1000;  // 0: only the last frame
  uint32_t Seed = 1;
  std::string LivingFile;  // empty: the saver's own lookup
  std::string InputFile;   // empty: no input
  std::string OutputDir;
};

// Raises EUsageError with a one-line reason for a bad command line.
TRenderOptions ParseRenderOptions(const std::vector<std::string>& Arguments);

struct EUsageError {
  std::string Reason;
};

extern const char* const kRenderUsage;
