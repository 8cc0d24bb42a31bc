#pragma once
// The text form file: `object Name: TClass` ... `end` blocks holding `Name = value` lines.
// ParseForm turns a file into a tree and WriteForm turns a tree back into text in the
// classic layout, so a tool can parse a form, replace one value and write it out again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TFormValueKind { Integer, Float, String, Identifier, Set, List, Binary };

struct TFormValue {
  TFormValueKind Kind = TFormValueKind::Integer;
  int64_t Integer = 0;
  double Float = 0;
  // The string's bytes, the identifier, or a float as the file wrote it (kept so that a
  // float read and written again keeps its digits while Float still says the same).
  std::string Text;
  std::vector<std::string> Items;  // set elements
  std::vector<TFormValue> List;    // list elements
  std::vector<uint8_t> Bytes;      // binary data

  static TFormValue MakeInteger(int64_t value);
  static TFormValue MakeFloat(double value);
  static TFormValue MakeString(std::string value);
  static TFormValue MakeIdentifier(std::string name);
  static TFormValue MakeSet(std::vector<std::string> items);
  static TFormValue MakeList(std::vector<TFormValue> items);
  static TFormValue MakeBinary(std::vector<uint8_t> bytes);

  friend bool operator==(const TFormValue&, const TFormValue&) = default;
};

struct TFormProperty {
  std::string Name;  // may be dotted: "Font.Height", "FrameList.Data"
  TFormValue Value;
  int Line = 0;
};

struct TFormObject {
  std::string Name;  // empty for an unnamed object
  std::string ClassName;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
  int Line = 0;

  // The property of that name (ASCII case ignored), or nullptr.
  TFormProperty* FindProperty(std::string_view name);
  const TFormProperty* FindProperty(std::string_view name) const;
};

// Objects and lists nest at most this deep; deeper input is refused rather than recursed into.
constexpr int MaxFormNesting = 64;

// Raises EFilerError "Line N: ..." for anything that is not a well-formed form file.
TFormObject ParseForm(std::string_view text);

// The classic layout: two spaces per level, long strings split at 64 characters with " +",
// binary data as 64 hexadecimal digits a line with the closing brace on the last line.
std::string WriteForm(const TFormObject& root);
