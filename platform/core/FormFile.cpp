/*
 * Reads and writes the text of form files. TFormParser walks the text with one position and a line
 * counter, building nested TFormObject values from 'object Name: Class ... end' blocks whose
 * properties hold integers, floats, strings, identifiers, sets, lists and hex binary blocks; every
 * error throws EFilerError prefixed with the current line. TFormWriter turns such a tree back into
 * one string, indenting two spaces per level and breaking long strings and binary data over
 * several lines. The TFormValue factories set Kind and the one field that kind uses.
 */
#include "platform/core/FormFile.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/Exceptions.h"
#include "platform/core/Utf8.h"

namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }
// True for the 10xxxxxx bytes that continue a multi-byte UTF-8 character.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
// Each character's value as a hexadecimal digit, -1 for the others: a lookup, where the
// comparisons would branch unpredictably between digits and letters in picture data.
constexpr std::array<int8_t, 256> kHexDigits = [] {
  std::array<int8_t, 256> digits{};
  for (int c = 0; c < 256; ++c) {
    digits[size_t(c)] = c >= '0' && c <= '9'   ? int8_t(c - '0')
                        : c >= 'A' && c <= 'F' ? int8_t(c - 'A' + 10)
                        : c >= 'a' && c <= 'f' ? int8_t(c - 'a' + 10)
                                               : int8_t(-1);
  }
  return digits;
}();
// The unsigned cast keeps bytes above 127 from indexing below zero.
int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

std::optional<double> ParseFloatText(std::string_view text) {
  // from_chars does not accept a leading '+', so it is dropped first; text left over, as in
  // '1.5x', gives nullopt.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

class TFormParser {
 public:
  explicit TFormParser(std::string_view text) : Text_(text) {}

  TFormObject ParseRoot() {
    SkipBlanks();
    // The root is depth 1 and each nested object adds one, checked against MaxFormNesting.
    TFormObject root = ParseObject(1);
    SkipBlanks();
    // Only blanks may follow the root's 'end'.
    if (!AtEnd()) Fail("Text after the final 'end'");
    return root;
  }

 private:
  std::string_view Text_;
  size_t Pos_ = 0;
  int Line_ = 1;

  // Line_ is the line of the current position, so errors point at where parsing stopped rather
  // than where the object began.
  [[noreturn]] void Fail(const std::string& message) const {
    throw EFilerError("Line " + std::to_string(Line_) + ": " + message);
  }

  bool AtEnd() const { return Pos_ >= Text_.size(); }
  // Returns '\0' past the end so lookahead needs no bounds check; callers that compare with '\0'
  // also test AtEnd().
  char Peek(size_t ahead = 0) const {
    return Pos_ + ahead < Text_.size() ? Text_[Pos_ + ahead] : '\0';
  }

  // Lines are counted as '\n' is passed; '\r' is skipped as a blank, so a CRLF counts once.
  void SkipBlanks() {
    while (!AtEnd()) {
      char c = Text_[Pos_];
      if (c == '\n') {
        ++Line_;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++Pos_;
    }
  }

  void Expect(char c, const std::string& what) {
    SkipBlanks();
    if (Peek() != c || AtEnd()) Fail("Expected " + what);
    ++Pos_;
  }

  std::string Identifier(const char* what) {
    SkipBlanks();
    if (!IsIdentStart(Peek())) Fail(std::string("Expected ") + what);
    size_t start = Pos_;
    while (IsIdentChar(Peek())) ++Pos_;
    return std::string(Text_.substr(start, Pos_ - start));
  }

  // An identifier with dotted parts: a property path or a reference to another form's part.
  std::string DottedIdentifier(const char* what) {
    std::string name = Identifier(what);
    // A dot continues the name only when an identifier starts right after it, so 'Font.Style' is
    // one path.
    while (Peek() == '.' && IsIdentStart(Peek(1))) {
      ++Pos_;
      name += '.';
      name += Identifier(what);
    }
    return name;
  }

  // Looks at the whole next word without consuming it: 'objects' is not 'object', while 'END'
  // matches 'end'.
  bool NextWordIs(std::string_view word) {
    SkipBlanks();
    size_t end = Pos_;
    while (end < Text_.size() && IsIdentChar(Text_[end])) ++end;
    return SameAscii(Text_.substr(Pos_, end - Pos_), word);
  }

  TFormObject ParseObject(int depth) {
    // Deep nesting fails here before the recursion grows further.
    if (depth > MaxFormNesting) Fail("Objects nested too deeply");
    SkipBlanks();
    TFormObject object;
    object.Line = Line_;
    if (!NextWordIs("object")) {
      // An 'inherited' or 'inline' header gets its own message instead of the generic one.
      if (NextWordIs("inherited") || NextWordIs("inline")) Fail("Inherited forms are not supported");
      Fail("Expected 'object'");
    }
    Identifier("'object'");
    std::string first = Identifier("an object name or class");
    SkipBlanks();
    // 'object Timer1: TTimer' names the object; 'object TTimer' leaves Name empty.
    if (Peek() == ':') {
      ++Pos_;
      object.Name = std::move(first);
      object.ClassName = Identifier("a class name");
    } else {
      object.ClassName = std::move(first);
    }
    while (true) {
      SkipBlanks();
      if (AtEnd()) Fail("Missing 'end' of " + object.ClassName);
      // Checked before properties, so a property named 'end' or 'object' cannot be written.
      if (NextWordIs("end")) {
        Identifier("'end'");
        return object;
      }
      // 'inherited' and 'inline' enter ParseObject only to be rejected there.
      if (NextWordIs("object") || NextWordIs("inherited") || NextWordIs("inline")) {
        object.Children.push_back(ParseObject(depth + 1));
      } else {
        object.Properties.push_back(ParseProperty(depth));
      }
    }
  }

  TFormProperty ParseProperty(int depth) {
    TFormProperty property;
    property.Line = Line_;
    property.Name = DottedIdentifier("a property name");
    Expect('=', "'=' after " + property.Name);
    // The object's depth is passed on, so nested lists count their nesting from the object they
    // sit in.
    property.Value = ParseValue(depth);
    return property;
  }

  TFormValue ParseValue(int depth) {
    // Lists count against the same MaxFormNesting as objects, so a long run of '(' is refused.
    if (depth > MaxFormNesting) Fail("Values nested too deeply");
    SkipBlanks();
    char c = Peek();
    if (AtEnd()) Fail("Expected a value");
    if (c == '\'' || c == '#') return TFormValue::MakeString(ParseString());
    // A sign or '$' starts a number; words such as 'clWindow' or 'True' become identifier values.
    if (c == '-' || c == '+' || c == '$' || IsDigit(c)) return ParseNumber();
    if (IsIdentStart(c)) return TFormValue::MakeIdentifier(DottedIdentifier("a value"));
    if (c == '[') return ParseSet();
    if (c == '(') return ParseList(depth);
    if (c == '{') return ParseBinary();
    if (c == '<') Fail("Collections are not supported");
    Fail(std::string("Unexpected character '") + c + "'");
  }

  // Quoted pieces and #nnn codes written side by side, and such runs joined with '+'.
  std::string ParseString() {
    std::string value;
    while (true) {
      ParseStringRun(value);
      // Position and line are saved so that, when no '+' follows, the blanks after the last run
      // are left unread: 'a' + 'b' joins to 'ab'.
      size_t savePos = Pos_;
      int saveLine = Line_;
      SkipBlanks();
      if (Peek() == '+' && !AtEnd()) {
        ++Pos_;
        SkipBlanks();
        if (Peek() != '\'' && Peek() != '#') Fail("Expected a string after '+'");
        continue;
      }
      Pos_ = savePos;
      Line_ = saveLine;
      return value;
    }
  }

  void ParseStringRun(std::string& value) {
    while (!AtEnd()) {
      // 'abc'#13#10'def' is a single run: quoted pieces and codes alternate with nothing between
      // them.
      if (Peek() == '\'') {
        ParseQuoted(value);
      } else if (Peek() == '#') {
        ++Pos_;
        // A code is a character number, not a byte, and is appended as UTF-8, so codes above 127
        // take more than one byte.
        AppendUtf8(value, char32_t(ParseCharCode()));
      } else {
        return;
      }
    }
  }

  void ParseQuoted(std::string& value) {
    ++Pos_;
    while (true) {
      // A quoted piece may not cross a line break; long strings are joined with '+' instead.
      if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail("Unterminated string");
      char c = Text_[Pos_++];
      // Two quotes stand for one: 'It''s' reads as It's.
      if (c == '\'') {
        if (Peek() != '\'') return;
        ++Pos_;
      }
      value += c;
    }
  }

  uint32_t ParseCharCode() {
    uint32_t code = 0;
    // #$41 and #65 give the same character.
    bool hex = Peek() == '$';
    if (hex) ++Pos_;
    int digits = 0;
    while (!AtEnd()) {
      int d = hex ? HexDigit(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1);
      if (d < 0) break;
      code = code * (hex ? 16 : 10) + uint32_t(d);
      // Checked after each digit, so the largest value reached is 1114111 * 16 + 15, far below the
      // uint32_t limit.
      if (code > 0x10FFFF) Fail("Character code out of range");
      ++Pos_;
      ++digits;
    }
    if (digits == 0) Fail("Expected a character code after '#'");
    return code;
  }

  TFormValue ParseNumber() {
    size_t start = Pos_;
    bool negative = false;
    // The sign stays in the text for from_chars on decimal numbers; for hex it is applied
    // afterwards.
    if (Peek() == '-' || Peek() == '+') {
      negative = Peek() == '-';
      ++Pos_;
    }
    if (Peek() == '$') {
      ++Pos_;
      return ParseHexInteger(negative);
    }
    if (!IsDigit(Peek())) Fail("Expected a number");
    while (IsDigit(Peek())) ++Pos_;
    bool isFloat = false;
    // A point counts only with a digit after it.
    if (Peek() == '.' && IsDigit(Peek(1))) {
      isFloat = true;
      ++Pos_;
      while (IsDigit(Peek())) ++Pos_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      // An 'e' without digits is put back, so '2e' fails below as an invalid number.
      size_t mark = Pos_;
      ++Pos_;
      if (Peek() == '+' || Peek() == '-') ++Pos_;
      if (IsDigit(Peek())) {
        isFloat = true;
        while (IsDigit(Peek())) ++Pos_;
      } else {
        Pos_ = mark;
      }
    }
    // Rejects numbers run together with letters, such as '12px'.
    if (IsIdentChar(Peek())) Fail("Invalid number");
    std::string_view text = Text_.substr(start, Pos_ - start);
    // from_chars accepts '-' but not '+'.
    std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    if (isFloat) {
      double value = 0;
      auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // Errors and overflow to infinity, as with '1e999', are both refused.
      if (result.ec != std::errc() || !std::isfinite(value)) Fail("Invalid floating point value");
      TFormValue v = TFormValue::MakeFloat(value);
      // The spelling as read is kept, so the writer can give '1.50' back rather than '1.5'.
      v.Text = std::string(text);
      return v;
    }
    int64_t value = 0;
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Values outside int64_t, such as 9223372036854775808, give result_out_of_range.
    if (result.ec != std::errc()) Fail("Integer out of range");
    return TFormValue::MakeInteger(value);
  }

  TFormValue ParseHexInteger(bool negative) {
    uint64_t value = 0;
    int digits = 0;
    while (HexDigit(Peek()) >= 0) {
      // More than 16 digits cannot fit 64 bits; leading zeros count toward the limit.
      if (++digits > 16) Fail("Integer out of range");
      value = value * 16 + uint64_t(HexDigit(Peek()));
      ++Pos_;
    }
    if (digits == 0 || IsIdentChar(Peek())) Fail("Invalid hexadecimal number");
    // Eight hex digits are a 32-bit pattern, as colours are written: $80000005 is clWindow.
    int64_t signedValue = digits <= 8 ? int64_t(int32_t(uint32_t(value))) : int64_t(value);
    // Negating the lowest int64_t would overflow; only a 16-digit value with the top bit set, such
    // as -$8000000000000000, reaches it.
    if (negative && signedValue == std::numeric_limits<int64_t>::min()) Fail("Integer out of range");
    // So $FFFFFFFF reads as -1 and -$FFFFFFFF as 1, while nine-digit $0FFFFFFFF reads as
    // 4294967295.
    return TFormValue::MakeInteger(negative ? -signedValue : signedValue);
  }

  TFormValue ParseSet() {
    ++Pos_;
    std::vector<std::string> items;
    SkipBlanks();
    // '[]' is the empty set.
    if (Peek() == ']') {
      ++Pos_;
      return TFormValue::MakeSet(std::move(items));
    }
    while (true) {
      SkipBlanks();
      // Elements are identifiers or runs of digits such as '[0, 3]', both kept as text.
      if (IsDigit(Peek())) {
        size_t start = Pos_;
        while (IsDigit(Peek())) ++Pos_;
        items.emplace_back(Text_.substr(start, Pos_ - start));
      } else {
        items.push_back(Identifier("a set element"));
      }
      SkipBlanks();
      if (Peek() == ']' && !AtEnd()) {
        ++Pos_;
        return TFormValue::MakeSet(std::move(items));
      }
      // Expect fails at the end of the text too, so an unclosed '[a, b' is reported.
      Expect(',', "',' or ']' in a set");
    }
  }

  // Items are separated only by blanks, not commas: '(1 2 3)'.
  TFormValue ParseList(int depth) {
    ++Pos_;
    std::vector<TFormValue> items;
    while (true) {
      SkipBlanks();
      if (AtEnd()) Fail("Missing ')'");
      if (Peek() == ')') {
        ++Pos_;
        return TFormValue::MakeList(std::move(items));
      }
      items.push_back(ParseValue(depth + 1));
    }
  }

  TFormValue ParseBinary() {
    ++Pos_;
    std::vector<uint8_t> bytes;
    // Pictures make these blocks up to megabytes long: at most one byte per two characters.
    if (const size_t end = Text_.find('}', Pos_); end != std::string_view::npos) bytes.reserve((end - Pos_) / 2);
    // -1 means no high digit is pending; a pair may be split across a line break.
    int high = -1;
    while (true) {
      SkipBlanks();
      if (AtEnd()) Fail("Missing '}'");
      // The lines of a block are long runs of digit pairs: decode those without the checks
      // the general loop makes for each character.
      if (high < 0 && DecodeHexPairs(bytes)) continue;
      char c = Text_[Pos_];
      if (c == '}') break;
      int d = HexDigit(c);
      // Anything other than a hex digit, a blank or '}' ends the parse.
      if (d < 0) Fail(std::string("Invalid character '") + c + "' in binary data");
      ++Pos_;
      if (high < 0) {
        high = d;
      } else {
        bytes.push_back(uint8_t(high * 16 + d));
        high = -1;
      }
    }
    if (high >= 0) Fail("Odd number of hexadecimal digits in binary data");
    ++Pos_;
    return TFormValue::MakeBinary(std::move(bytes));
  }

  // Gives whether it decoded any pair.
  bool DecodeHexPairs(std::vector<uint8_t>& bytes) {
    const size_t start = Pos_;
    // Needs two characters at hand; a lone last digit or a pair split by a blank falls back to the
    // general loop.
    while (Pos_ + 1 < Text_.size()) {
      const int high = HexDigit(Text_[Pos_]);
      const int low = HexDigit(Text_[Pos_ + 1]);
      // HexDigit gives -1 for a non-digit, so the OR is negative when either is, and one test
      // covers both.
      if ((high | low) < 0) break;
      bytes.push_back(uint8_t(high * 16 + low));
      Pos_ += 2;
    }
    return Pos_ != start;
  }
};

class TFormWriter {
 public:
  std::string Take() { return std::move(Out_); }

  // Properties come first, one per line at level+1, then the children one level deeper.
  void WriteObject(const TFormObject& object, int level) {
    Indent(level);
    Out_ += "object ";
    if (!object.Name.empty()) Out_ += object.Name + ": ";
    Out_ += object.ClassName;
    Out_ += '\n';
    for (const TFormProperty& property : object.Properties) {
      Indent(level + 1);
      Out_ += property.Name;
      Out_ += " = ";
      WriteValue(property.Value, level + 1);
      Out_ += '\n';
    }
    for (const TFormObject& child : object.Children) WriteObject(child, level + 1);
    Indent(level);
    Out_ += "end\n";
  }

 private:
  static constexpr int CharsPerLine = 64;
  static constexpr int BytesPerLine = 32;
  std::string Out_;

  // Two spaces per level.
  void Indent(int level) { Out_.append(size_t(level) * 2, ' '); }
  void NewLine(int level) {
    Out_ += '\n';
    Indent(level);
  }

  // Strings, lists and binary data get level+1, so their continuation lines sit one step deeper
  // than the property name.
  void WriteValue(const TFormValue& value, int level) {
    switch (value.Kind) {
      // Integers are written in decimal, so a colour read as $80000005 is written back as
      // -2147483643.
      case TFormValueKind::Integer: Out_ += std::to_string(value.Integer); break;
      case TFormValueKind::Float: WriteFloat(value); break;
      case TFormValueKind::String: WriteString(value.Text, level + 1); break;
      case TFormValueKind::Identifier: Out_ += value.Text; break;
      case TFormValueKind::Set: WriteSet(value.Items); break;
      case TFormValueKind::List: WriteList(value.List, level + 1); break;
      case TFormValueKind::Binary: WriteBinary(value.Bytes, level + 1); break;
    }
  }

  void WriteFloat(const TFormValue& value) {
    // The digits as read, unless a tool has changed the value since.
    if (!value.Text.empty() && ParseFloatText(value.Text) == value.Float) {
      Out_ += value.Text;
      return;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value.Float);
    std::string text(buffer, result.ptr);
    // Without a point or exponent it would read back as an integer.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    Out_ += text;
  }

  void WriteSet(const std::vector<std::string>& items) {
    Out_ += '[';
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > 0) Out_ += ", ";
      Out_ += items[i];
    }
    Out_ += ']';
  }

  // Each item starts its own line at level; ')' follows the last item directly.
  void WriteList(const std::vector<TFormValue>& items, int level) {
    Out_ += '(';
    for (const TFormValue& item : items) {
      NewLine(level);
      WriteValue(item, level);
    }
    Out_ += ')';
  }

  // 32 bytes make 64 hex digits per line; an empty block is written as '{}'.
  void WriteBinary(const std::vector<uint8_t>& bytes, int level) {
    static const char digits[] = "0123456789ABCDEF";
    Out_ += '{';
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i % BytesPerLine == 0) NewLine(level);
      Out_ += digits[bytes[i] >> 4];
      Out_ += digits[bytes[i] & 15];
    }
    Out_ += '}';
  }

  // Printable runs in quotes, control characters and quotes as #nn; a string longer than a
  // line starts on its own line and breaks every 64 characters with " +".
  void WriteString(const std::string& s, int level) {
    const size_t length = s.size();
    // An empty string still needs its quotes, or nothing would follow '='.
    if (length == 0) {
      Out_ += "''";
      return;
    }
    // A string over 64 bytes starts on a new line, so its first chunk lines up with the rest.
    if (length > CharsPerLine) NewLine(level);
    size_t i = 0;
    size_t lineStart = 0;
    while (i < length) {
      bool lineFull = false;
      unsigned char c = static_cast<unsigned char>(s[i]);
      // Bytes of 128 and above count as printable, so UTF-8 text stays inside the quotes.
      if (c >= ' ' && c != '\'') {
        size_t runStart = i;
        do {
          ++i;
        } while (i < length && static_cast<unsigned char>(s[i]) >= ' ' && s[i] != '\'' &&
                 i - lineStart < CharsPerLine);
        // The run ended because the line reached 64 characters since lineStart.
        if (i - lineStart >= CharsPerLine) {
          lineFull = true;
          // Never split a UTF-8 character over two lines.
          size_t cut = i;
          while (cut < length && cut > runStart + 1 && IsContinuation(s[cut])) --cut;
          // Moves the break back to the start of a UTF-8 character: with a two-byte character at
          // positions 63 and 64, the break moves to 63, so that character begins the next line.
          if (cut < length && !IsContinuation(s[cut])) i = cut;
        }
        Out_ += '\'';
        Out_.append(s, runStart, i - runStart);
        Out_ += '\'';
      } else {
        Out_ += '#';
        // Quotes and control bytes become decimal codes: a quote is #39, a tab #9.
        Out_ += std::to_string(c);
        ++i;
        lineFull = i - lineStart >= CharsPerLine;
      }
      // No ' +' after the last piece; lineStart moves so the next line counts from the break.
      if (lineFull && i < length) {
        Out_ += " +";
        NewLine(level);
        lineStart = i;
      }
    }
  }
};

// Other fields keep their defaults; each factory then sets only the field its kind reads.
TFormValue Make(TFormValueKind kind) {
  TFormValue v;
  v.Kind = kind;
  return v;
}

}  // namespace

TFormValue TFormValue::MakeInteger(int64_t value) {
  TFormValue v = Make(TFormValueKind::Integer);
  v.Integer = value;
  return v;
}
TFormValue TFormValue::MakeFloat(double value) {
  TFormValue v = Make(TFormValueKind::Float);
  v.Float = value;
  return v;
}
TFormValue TFormValue::MakeString(std::string value) {
  TFormValue v = Make(TFormValueKind::String);
  v.Text = std::move(value);
  return v;
}
TFormValue TFormValue::MakeIdentifier(std::string name) {
  TFormValue v = Make(TFormValueKind::Identifier);
  v.Text = std::move(name);
  return v;
}
TFormValue TFormValue::MakeSet(std::vector<std::string> items) {
  TFormValue v = Make(TFormValueKind::Set);
  v.Items = std::move(items);
  return v;
}
TFormValue TFormValue::MakeList(std::vector<TFormValue> items) {
  TFormValue v = Make(TFormValueKind::List);
  v.List = std::move(items);
  return v;
}
TFormValue TFormValue::MakeBinary(std::vector<uint8_t> bytes) {
  TFormValue v = Make(TFormValueKind::Binary);
  v.Bytes = std::move(bytes);
  return v;
}

// Ignores ASCII case; with duplicate names, the first one wins.
TFormProperty* TFormObject::FindProperty(std::string_view name) {
  for (TFormProperty& p : Properties)
    if (SameAscii(p.Name, name)) return &p;
  return nullptr;
}

const TFormProperty* TFormObject::FindProperty(std::string_view name) const {
  // Reuses the non-const search, which only reads.
  return const_cast<TFormObject*>(this)->FindProperty(name);
}

// Throws EFilerError on the first syntax error; a successful parse has consumed all the text but
// trailing blanks.
TFormObject ParseForm(std::string_view text) { return TFormParser(text).ParseRoot(); }

std::string WriteForm(const TFormObject& root) {
  TFormWriter writer;
  writer.WriteObject(root, 0);
  return writer.Take();
}
