/*
 * Parses tolvan-render's arguments into TRenderOptions. ParseRenderOptions walks them left to
 * right, each option taking the next argument as its value, and reads numbers through Number,
 * which wants the whole text to be a non-negative number of the field's type. Any bad argument
 * ends the parse with an EUsageError carrying a one-line Reason. A later copy of an option
 * overrides an earlier one.
 */
#include "tools/tolvan-render/Options.h"

#include <charconv>
#include <type_traits>

const char* const kRenderUsage =
    "usage: tolvan-render [--switch /s] [--size WxH] [--scale N] [--seconds N] [--every MS]\n"
    "                     [--seed N] [--living FILE] [--input SCRIPT] -o DIR\n"
    "       tolvan-render --help | --version\n"
    "\n"
    "Runs the screen saver in memory on a virtual clock and writes what the screen shows as\n"
    "DIR/frame-NNNNNNN.png, NNNNNNN the virtual time in milliseconds. --every 0 writes only\n"
    "the last frame; the render stops early when the program ends.\n"
    "\n"
    "  --switch S     the program's first argument (default /s)\n"
    "  --size WxH     the screen (default 1280x720)\n"
    "  --scale N      show each of the program's pixels as N x N screen pixels, as a\n"
    "                 desktop with that scale factor does (1 to 8; default 1, whatever\n"
    "                 the desktop or control.ini says); input positions stay the screen's\n"
    "  --seconds N    virtual seconds to run (default 10)\n"
    "  --every MS     a frame every MS virtual milliseconds (default 1000)\n"
    "  --seed N       the random generator's seed (default 1)\n"
    "  --living FILE  the rule-lines file to read (default: where the saver looks for\n"
    "                 Living.txt: the settings folder, beside the program, SYSCONFDIR)\n"
    "  --input SCRIPT input at virtual times, one event a line:\n"
    "                   AT_MS key NAME | AT_MS move X Y | AT_MS click X Y | AT_MS type TEXT\n";

namespace {

// std::from_chars takes no '+' and no spaces, so " 5" and "+5" are refused. "12x" is refused since
// end stops at the x, "" because nothing is read, and values too large for T by the range error.
template <class T>
T Number(const std::string& Option, const std::string& Text) {
  T value{};
  auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  bool negative = false;
  // For a signed T a negative is read and then refused here; for an unsigned T std::from_chars
  // itself refuses the minus sign.
  if constexpr (std::is_signed_v<T>) negative = value < 0;
  if (error != std::errc() || end != Text.data() + Text.size() || negative)
    throw EUsageError{Option + " wants a number, not \"" + Text + "\""};
  return value;
}

void ParseSize(const std::string& Text, TRenderOptions& Options) {
  // Split at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" as the
  // height, which Number refuses.
  size_t x = Text.find('x');
  if (x == std::string::npos) throw EUsageError{"--size wants WxH, not \"" + Text + "\""};
  Options.Width = Number<int32_t>("--size", Text.substr(0, x));
  Options.Height = Number<int32_t>("--size", Text.substr(x + 1));
  // Positions are held in 16 bits by the sprites.
  if (Options.Width < 1 || Options.Height < 1 || Options.Width > 16384 || Options.Height > 16384)
    throw EUsageError{"--size " + Text + " is outside 1x1 to 16384x16384"};
}

}  // namespace

TRenderOptions ParseRenderOptions(const std::vector<std::string>& Arguments) {
  TRenderOptions options;
  bool haveOutput = false;
  for (size_t i = 0; i < Arguments.size(); ++i) {
    const std::string& option = Arguments[i];
    // Advances i past the value it hands out, so the loop does not read it again as an option; an
    // option last on the line has no value and is an error.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= Arguments.size()) throw EUsageError{option + " wants a value"};
      return Arguments[++i];
    };
    if (option == "--switch") {
      options.Switch = value();
    } else if (option == "--size") {
      ParseSize(value(), options);
    } else if (option == "--scale") {
      options.Scale = Number<int32_t>(option, value());
      // Number already refuses negatives, so this catches 0 and anything above kMaxRenderScale.
      if (options.Scale < 1 || options.Scale > kMaxRenderScale)
        throw EUsageError{"--scale " + std::to_string(options.Scale) + " is outside 1 to " +
                          std::to_string(kMaxRenderScale)};
    } else if (option == "--seconds") {
      options.Seconds = Number<int64_t>(option, value());
    } else if (option == "--every") {
      options.EveryMs = Number<int64_t>(option, value());
    } else if (option == "--seed") {
      options.Seed = Number<uint32_t>(option, value());
    } else if (option == "--living") {
      options.LivingFile = value();
    } else if (option == "--input") {
      options.InputFile = value();
    } else if (option == "-o") {
      options.OutputDir = value();
      haveOutput = true;
    } else {
      throw EUsageError{"unknown option \"" + option + "\""};
    }
  }
  // Also refuses an explicit empty directory, as in -o "".
  if (!haveOutput || options.OutputDir.empty()) throw EUsageError{"-o DIR is missing"};
  return options;
}
