// real48: the six-byte reals of step durations and scales, both ways.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Real48.h"
#include "tools/spritetool/Commands.h"

namespace {

const char kReal48Help[] =
    "usage: spritetool real48 VALUE...\n"
    "       spritetool real48 --decode HEX...\n"
    "\n"
    "Prints the six bytes of each VALUE as stored in a sequence list (1 is 81 00 00 00 00 00),\n"
    "one line each, rounded to the nearest representable value. With --decode, the\n"
    "hexadecimal digits of all arguments are read as one run of six-byte groups and the value\n"
    "of each group is printed, one line each, as the shortest decimal that gives those bytes.\n";

// Each VALUE is printed as its six bytes in stored order; per the help text, 1 prints as 81 00 00
// 00 00 00.
int Encode(const std::vector<std::string>& values) {
  for (const std::string& text : values) {
    // errno is reset so an ERANGE left over from an earlier call is not mistaken for this one.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Rejects trailing text such as "1.5s", an empty argument (which strtod would read as 0),
    // out-of-range values, and infinities and NaN.
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value)) {
      throw std::runtime_error("\"" + text + "\" is not a number");
    }
    const TReal48 real = TReal48::FromDouble(value);
    std::printf("%02X %02X %02X %02X %02X %02X\n", real.Bytes[0], real.Bytes[1], real.Bytes[2],
                real.Bytes[3], real.Bytes[4], real.Bytes[5]);
  }
  return 0;
}

// Returns -1 for any character that is not a hexadecimal digit.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

int Decode(const std::vector<std::string>& groups) {
  std::string digits;
  for (const std::string& arg : groups) {
    for (char c : arg) {
      // Spaces, commas and colons are skipped. All arguments join into one run, so "81 00 00" "00
      // 00 00" forms a single group.
      if (c == ' ' || c == ',' || c == ':') continue;
      if (HexValue(c) < 0) throw std::runtime_error("\"" + arg + "\" is not hexadecimal");
      digits += c;
    }
  }
  // Needs a non-empty multiple of twelve digits. The message counts whole bytes, so 13 digits are
  // reported as 6 bytes.
  if (digits.empty() || digits.size() % 12 != 0) {
    throw std::runtime_error(std::to_string(digits.size() / 2) +
                             " bytes given; six-byte groups expected");
  }
  for (size_t at = 0; at < digits.size(); at += 12) {
    TReal48 real;
    for (size_t i = 0; i < 6; ++i) {
      // The first digit of each pair is the high nibble.
      real.Bytes[i] = uint8_t(HexValue(digits[at + 2 * i]) * 16 + HexValue(digits[at + 2 * i + 1]));
    }
    // The shortest decimal giving these bytes, so that a value printed here packs back to
    // the same six bytes; stray bytes that no decimal gives print the full value.
    const auto text = ShortestReal48Text(real);
    if (text) {
      std::printf("%s\n", text->c_str());
    } else {
      std::printf("%.17g\n", real.ToDouble());
    }
  }
  return 0;
}

int RunReal48(TArgs& args) {
  const bool decode = args.Flag("--decode");
  const auto values = args.Positional();
  if (values.empty()) throw EUsage(decode ? "no HEX given" : "no VALUE given");
  // Only --decode switches direction; otherwise every positional argument is read as a decimal
  // value.
  return decode ? Decode(values) : Encode(values);
}

}  // namespace

TCommand Real48Command() { return {"real48", kReal48Help, RunReal48}; }
