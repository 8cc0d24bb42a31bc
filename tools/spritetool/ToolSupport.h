#pragma once
// What every command of spritetool shares: its arguments, usage errors, colour values and
// whole-file input and output.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Real48.h"
#include "platform/core/Types.h"

// A mistake in the command line: reported with the command's usage hint, exit code 2.
class EUsage : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the command's name, taken apart as the command asks for them.
class TArgs {
 public:
  explicit TArgs(std::vector<std::string> args) : Args_(std::move(args)) {}

  // Removes "--name" and returns true when it was given.
  bool Flag(const std::string& name);
  // Removes "--name VALUE" (or "-n VALUE" for a short alias) and returns VALUE.
  std::optional<std::string> Option(const std::string& name, const std::string& alias = "");
  // What is left once the options are taken; an unknown option is a usage error.
  std::vector<std::string> Positional() const;

 private:
  std::vector<std::string> Args_;
};

// clBlack, clBlue, clWhite and the other named colours, or a number such as 0x00BBGGRR.
TColor ParseColor(const std::string& text);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The shortest decimal text that reads back as exactly these six bytes; none for the
// bytes no decimal gives (a zero exponent with stray fraction bits).
std::optional<std::string> ShortestReal48Text(const TReal48& value);
