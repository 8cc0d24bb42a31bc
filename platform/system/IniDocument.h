#pragma once
// The text of an INI file, read and edited in memory. Edits touch only the line they change
// (or add), so foreign sections, comments, blank lines and line endings survive a write.
//
// How lines are read (blanks are spaces, tabs and CRs; a UTF-8 byte order mark is skipped):
// - "[name]" starts a section; text after the first ']' is ignored.
// - "key=value": the key is the text before the first '=', the value the text after it,
//   both without blanks at either end; the value ends at a NUL byte, as the classic C-string
//   functions would see it. Quotes around a value are kept: what was written reads back.
// - Lines starting with ';' or '#' are comments. Every other line (no '=', an empty key,
//   a '[' without ']', entries before the first section) is ignored and kept as it is.
// - Section and key names compare without case (ASCII). Sections of the same name count as
//   one; the first entry of a key wins, and a write changes that same line.

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/TextLines.h"

class TIniDocument {
 public:
  explicit TIniDocument(std::string_view text) : Lines_(text) {}

  std::optional<std::string> Find(std::string_view section, std::string_view key) const;

  // Replaces the value in place, or adds the key at the end of its section, or appends the
  // section. Returns false, changing nothing, when CanStore refuses the arguments.
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const { return Lines_.Join(); }

  // A line break or NUL could only be stored by ending the line early, which would let a
  // value plant keys of its own in the file; such names and values are refused, not escaped.
  static bool CanStore(std::string_view section, std::string_view key, std::string_view value);

 private:
  // Index of the line holding the key's entry, or of the line after which a new entry of the
  // section goes (with found false), or npos when the section is missing.
  struct TLookup {
    std::size_t Line = std::string_view::npos;
    bool Found = false;
  };
  TLookup Lookup(std::string_view section, std::string_view key) const;

  TTextLines Lines_;
};
