#pragma once
// The line-by-line reading of a registry file, shared by its queries and its edits. The rules
// are those listed in RegistryDocument.h.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/RegistryDocument.h"
#include "platform/system/TextLines.h"

struct TParsedRegistryKey {
  std::string_view Path;  // points into the parsed lines
  std::size_t LastLine;   // the key's section line, or its last value line
};

struct TParsedRegistryValue {
  std::size_t First, Last;  // hex data may span lines
  std::size_t Key;          // index into TParsedRegistryFile::Keys
  std::string Name;
  TRegValue Value;
};

struct TParsedRegistryFile {
  std::vector<TParsedRegistryKey> Keys;
  std::vector<TParsedRegistryValue> Values;
  bool EndsInContinuation = false;  // the last line ends in a backslash of hex data
};

TParsedRegistryFile ParseRegistryLines(const std::vector<TTextLine>& lines);

bool IsRegistryHeader(std::string_view firstLine);
// Without outer blanks and trailing backslashes: "[A\B\]" names the key A\B.
std::string_view NormalisedKeyPath(std::string_view path);
