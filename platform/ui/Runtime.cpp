/*
 * Keeps the command line and the random generator's state in process-wide statics behind accessor
 * functions. InitProgramArguments or SetProgramArguments fill in the arguments that ParamCount and
 * ParamStr read. Randomize seeds RandSeed from the clock or from a fixed seed, and each Random
 * call steps RandSeed and scales it into the requested range.
 */
#include "platform/ui/Runtime.h"

#include <chrono>

#include "platform/ui/ExecutablePath.h"

namespace {

struct TProgramArguments {
  std::vector<std::string> Arguments;
  std::string ProgramPath;  // empty: ask the system
};

TProgramArguments& ProgramArguments() {
  static TProgramArguments arguments;
  return arguments;
}

std::optional<uint32_t>& FixedSeed() {
  static std::optional<uint32_t> seed;
  return seed;
}

}  // namespace

uint32_t RandSeed = 0;

void InitProgramArguments(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  // Starts at 1 to skip argv[0]. ProgramPath is left as it was.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  ProgramArguments().Arguments = std::move(arguments);
}

void SetProgramArguments(std::vector<std::string> arguments, std::string programPath) {
  ProgramArguments() = {std::move(arguments), std::move(programPath)};
}

int ParamCount() { return int(ProgramArguments().Arguments.size()); }

std::string ParamStr(int index) {
  const TProgramArguments& arguments = ProgramArguments();
  if (index == 0) {
    return arguments.ProgramPath.empty() ? ExecutablePath() : arguments.ProgramPath;
  }
  if (index < 0 || index > int(arguments.Arguments.size())) return "";
  // Index 1 maps to Arguments[0].
  return arguments.Arguments[size_t(index) - 1];
}

void Randomize() {
  if (FixedSeed()) {
    RandSeed = *FixedSeed();
    return;
  }
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // The millisecond count is cut to its low 32 bits.
  RandSeed = uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetFixedRandomSeed(std::optional<uint32_t> seed) { FixedSeed() = seed; }

int32_t Random(int32_t range) {
  // The state advances even when range <= 0, so such a call still moves the sequence on.
  RandSeed = RandSeed * 0x08088405u + 1u;
  if (range <= 0) return 0;
  // Takes the high 32 bits of seed times range. For example, seed 0x80000000 with range 10 gives
  // 5.
  return int32_t((uint64_t(RandSeed) * uint64_t(uint32_t(range))) >> 32);
}
