#pragma once
// The command line, the random generator and the small character helpers of the class
// library.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Records the program's command line; main calls it first. arguments[0] is ignored in
// favour of the program's real path (ParamStr(0)).
void InitProgramArguments(int argc, const char* const* argv);
// Lets a tool or test state the arguments (without the program path) and, when not empty,
// the program path that ParamStr(0) returns.
void SetProgramArguments(std::vector<std::string> arguments, std::string programPath = "");

// Number of arguments after the program path.
int ParamCount();
// 0: the program's full path with symbolic links resolved; 1..ParamCount: the arguments;
// any other index: "".
std::string ParamStr(int index);

// The generator's state, as the class library exposes it.
extern uint32_t RandSeed;
// Seeds from the clock, or from the fixed seed when one is set.
void Randomize();
// A fixed seed makes Randomize deterministic (tests, renderings); nullopt goes back to the
// clock.
void SetFixedRandomSeed(std::optional<uint32_t> seed);
// 0 <= result < range; 0 when range <= 0. The classic linear congruential generator, so a
// seed gives the same sequence everywhere.
int32_t Random(int32_t range);

// Upper case for the ASCII letters a to z; every other character unchanged.
constexpr char UpCase(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
