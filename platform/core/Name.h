#pragma once
// Names of frames and sequences: a length byte and an 80-byte buffer, stored whole. Setting a
// shorter name leaves the buffer's older bytes behind it, and streams write them as they are,
// so a list read and written again gives the same bytes.

#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t kNameCapacity = 80;

// The first 80 bytes of a name: every operation that takes a name cuts it first.
std::string CutName(std::string_view name);

// Exact equality of two names after cutting (case counts): how frames are found.
bool SameNameExact(std::string_view a, std::string_view b);
// Equality with only the letters a to z folded to upper case: how sequences are found.
bool SameNameIgnoringAsciiCase(std::string_view a, std::string_view b);

struct TName {
  // Byte 0 the length, bytes 1..80 the characters and whatever follows them.
  uint8_t Bytes[1 + kNameCapacity] = {};

  TName() = default;
  explicit TName(std::string_view name) { Set(name); }

  // The length as stored; may exceed 80 in a damaged stream.
  uint8_t Length() const { return Bytes[0]; }
  // The name's characters; a length above 80 is taken as 80.
  std::string Str() const;
  std::string_view View() const;
  // Cuts to 80 and writes length and characters; the buffer bytes after them stay.
  void Set(std::string_view name);

  bool Equals(std::string_view name) const { return SameNameExact(View(), name); }
  bool EqualsIgnoringAsciiCase(std::string_view name) const {
    return SameNameIgnoringAsciiCase(View(), name);
  }
  // Same name, ignoring the remnant bytes after it.
  friend bool operator==(const TName& a, const TName& b) { return a.View() == b.View(); }
};
