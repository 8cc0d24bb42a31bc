#pragma once
// The text of a registry file ("REGEDIT4" and "[key]" sections of "name"=data lines), read and
// edited in memory. Edits touch only the value line they change or add.
//
// How lines are read (blanks around '=' and at line ends are allowed; a UTF-8 byte order mark
// is skipped; the header line is optional when reading):
// - "[HKEY_CURRENT_USER\Control Panel\desktop]" starts a key; key paths compare without case
//   (ASCII), and a key also exists when only a key below it has a section.
// - "name"=data or @=data (the key's unnamed value, name ""), where data is "text" (with \\ and
//   \" as the only escapes), dword:XXXXXXXX (1 to 8 hex digits) or any hex...: form, which is
//   kept as a value of another type; hex data may go on over lines ending in a backslash.
// - Everything else is ignored and kept as it is: comments (';'), bad escapes, bad hex,
//   dwords of more than 8 digits, the deletion forms "[-key]" and "name"=- (this file is a
//   store, not an import script), and values before the first key.
// - As when such a file is imported, a value given twice takes its last line; a write
//   changes that line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/TextLines.h"

enum class TRegDataType { String, Dword, Other };

struct TRegValue {
  TRegDataType Type = TRegDataType::Other;
  std::uint32_t Dword = 0;
  std::string Text;  // String only
};

inline constexpr std::string_view kRegistryFileHeader = "REGEDIT4";

class TRegistryDocument {
 public:
  explicit TRegistryDocument(std::string_view text) : Lines_(text) {}

  bool KeyExists(std::string_view keyPath) const;
  std::optional<TRegValue> Find(std::string_view keyPath, std::string_view name) const;

  // Adds a section for the key unless the key already exists.
  bool AddKey(std::string_view keyPath);
  // Replaces the value's line or adds it to the key, making the key when missing. Returns
  // false, changing nothing, when CanStore refuses the arguments.
  bool Set(std::string_view keyPath, std::string_view name, const TRegValue& value);

  std::string Text() const { return Lines_.Join(); }

  // The file format has no way to write a line break or NUL inside a name or text; such
  // arguments are refused rather than let them end the line and plant values of their own.
  static bool CanStore(std::string_view keyPath, std::string_view name, const TRegValue& value);

 private:
  void EnsureHeader();
  void AppendKey(std::string_view keyPath);

  TTextLines Lines_;
};
