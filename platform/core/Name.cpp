/*
 * Cuts names to kNameCapacity bytes, compares them and reads and writes the length-prefixed TName
 * buffer.
 */
#include "platform/core/Name.h"

#include <algorithm>
#include <cstring>

std::string CutName(std::string_view name) {
  // A 100-byte name comes back as its first 80 bytes.
  return std::string(name.substr(0, kNameCapacity));
}

bool SameNameExact(std::string_view a, std::string_view b) {
  // Two names that agree in their first 80 bytes are equal even when they differ after that.
  return a.substr(0, kNameCapacity) == b.substr(0, kNameCapacity);
}

namespace {
// Only ASCII letters: the names are byte strings, and a locale must not change which
// sequence a name finds.
constexpr uint8_t UpperAscii(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c; }
}  // namespace

bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  a = a.substr(0, kNameCapacity);
  b = b.substr(0, kNameCapacity);
  // Lengths are compared after cutting; "abc" and "ABC" match, while bytes above 127 must be
  // identical.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(uint8_t(a[i])) != UpperAscii(uint8_t(b[i]))) return false;
  }
  return true;
}

std::string_view TName::View() const {
  // The length byte is clamped, so a damaged length such as 200 reads 80 bytes and stays inside
  // the 81-byte buffer.
  return {reinterpret_cast<const char*>(Bytes + 1), std::min<size_t>(Bytes[0], kNameCapacity)};
}

std::string TName::Str() const { return std::string(View()); }

void TName::Set(std::string_view name) {
  name = name.substr(0, kNameCapacity);
  Bytes[0] = uint8_t(name.size());
  // With an empty name only the length byte changes.
  if (!name.empty()) std::memcpy(Bytes + 1, name.data(), name.size());
}
