/*
 * Command-line and file helpers for spritetool's commands. TArgs hands out flags and options one
 * call at a time and erases each one it finds, so Positional must come last; it rejects any option
 * that no earlier call took. ParseColor, the whole-file readers and writers, and
 * ShortestReal48Text each stand alone. Every failure is thrown: EUsage for command-line mistakes,
 * std::runtime_error for files.
 */
#include "tools/spritetool/ToolSupport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

// Only the first copy is erased, and the search stops at "--". A repeated flag stays behind, and
// Positional then rejects it as unknown.
bool TArgs::Flag(const std::string& name) {
  for (auto it = Args_.begin(); it != Args_.end(); ++it) {
    if (*it == name) {
      Args_.erase(it);
      return true;
    }
    if (*it == "--") break;
  }
  return false;
}

// With {"-o", "x", "a"}, Option("--out", "-o") returns "x" and leaves {"a"}. The value is taken as
// it is, even when it starts with '-'.
std::optional<std::string> TArgs::Option(const std::string& name, const std::string& alias) {
  for (size_t i = 0; i < Args_.size(); ++i) {
    if (Args_[i] == "--") break;
    if (Args_[i] != name && (alias.empty() || Args_[i] != alias)) continue;
    if (i + 1 >= Args_.size()) throw EUsage(Args_[i] + " needs a value");
    std::string value = Args_[i + 1];
    Args_.erase(Args_.begin() + long(i), Args_.begin() + long(i) + 2);
    return value;
  }
  return std::nullopt;
}

std::vector<std::string> TArgs::Positional() const {
  std::vector<std::string> rest;
  bool optionsEnded = false;
  for (const std::string& arg : Args_) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" and negative numbers are values, not options.
    const bool looksLikeOption = arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.';
    if (!optionsEnded && looksLikeOption) throw EUsage("unknown option " + arg);
    rest.push_back(arg);
  }
  return rest;
}

namespace {

const std::pair<const char*, TColor> kNamedColors[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},   {"clOlive", clOlive},
    {"clNavy", clNavy},   {"clPurple", clPurple}, {"clTeal", clTeal},     {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed},     {"clLime", clLime},     {"clYellow", clYellow},
    {"clBlue", clBlue},   {"clFuchsia", clFuchsia}, {"clAqua", clAqua},   {"clWhite", clWhite},
};

}  // namespace

TColor ParseColor(const std::string& text) {
  for (const auto& [name, color] : kNamedColors) {
    if (text == name) return color;
  }
  errno = 0;
  char* end = nullptr;
  // Base 0 reads "0x" as hexadecimal, a leading 0 as octal and anything else as decimal. The empty
  // check is needed because strtoll accepts "" with end at its terminator. A negative value wraps,
  // so -1 gives 0xFFFFFFFF.
  const long long value = std::strtoll(text.c_str(), &end, 0);
  if (text.empty() || end == nullptr || *end != '\0' || errno != 0 || value < INT32_MIN ||
      value > 0xFFFFFFFFLL) {
    throw EUsage("\"" + text + "\" is not a colour (clBlue, clBlack, clWhite, ... or 0x00BBGGRR)");
  }
  return TColor(uint32_t(value));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
  out.write(bytes.data(), std::streamsize(bytes.size()));
  // Closing before the check catches a write that fails only when the buffer is flushed.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  const std::string text = ReadFile(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

std::optional<std::string> ShortestReal48Text(const TReal48& value) {
  char text[40];
  // Tries one to seventeen significant digits and keeps the first text whose value reads back as
  // the same six bytes.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value.ToDouble());
    if (TReal48::FromDouble(std::strtod(text, nullptr)) == value) return std::string(text);
  }
  return std::nullopt;
}
