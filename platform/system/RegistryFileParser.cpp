/*
 * Turns a registry file's lines into keys and values with their line ranges, in one forward pass
 * held by TParser. Whether hex data is continuing decides first how a line is read; otherwise its
 * first character picks a key section, a value line under the current key, or nothing. Key paths
 * in the result view the given lines, so those lines must outlive it unchanged.
 */
#include "platform/system/RegistryFileParser.h"

#include <cstdint>
#include <optional>

namespace {

constexpr std::string_view kUnicodeHeader = "Windows Registry Editor Version 5.00";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return SameNameIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// A "..." string at pos with \\ and \" escapes; pos ends after the closing quote.
bool ParseQuoted(std::string_view line, std::size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  for (++pos; pos < line.size();) {
    char c = line[pos++];
    if (c == '"') return true;
    if (c == '\\') {
      // Any other escape, or a backslash at the line end, fails the whole string.
      if (pos >= line.size() || (line[pos] != '\\' && line[pos] != '"')) return false;
      c = line[pos++];
    }
    out += c;
  }
  return false;
}

std::optional<std::uint32_t> ParseDword(std::string_view digits) {
  // At most 8 digits keeps the value within 32 bits; "1A" gives 26, and an empty or nine-digit
  // string gives nothing.
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | std::uint32_t(digit);
  }
  return value;
}

std::optional<TRegValue> ParseData(std::string_view data) {
  data = TrimBlanks(data);
  TRegValue value;
  if (!data.empty() && data.front() == '"') {
    std::size_t pos = 0;
    // A string must end at its closing quote once trimmed; anything after it fails the line.
    if (!ParseQuoted(data, pos, value.Text) || pos != data.size()) return std::nullopt;
    // The registry's strings end at a NUL, as the C-string functions would see them.
    value.Text.resize(value.Text.find('\0') == std::string::npos ? value.Text.size()
                                                                 : value.Text.find('\0'));
    value.Type = TRegDataType::String;
    return value;
  }
  if (StartsWithIgnoringCase(data, "dword:")) {
    std::optional<std::uint32_t> dword = ParseDword(TrimBlanks(data.substr(6)));
    if (!dword) return std::nullopt;
    value.Type = TRegDataType::Dword;
    value.Dword = *dword;
    return value;
  }
  // Any hex form yields type Other with empty Text and zero Dword; its bytes are not read.
  if (StartsWithIgnoringCase(data, "hex")) return value;  // a type we only keep
  return std::nullopt;
}

struct TValueLine {
  std::string Name;
  TRegValue Value;
};

std::optional<TValueLine> ParseValueLine(std::string_view line) {
  TValueLine parsed;
  std::size_t pos = 0;
  // ParseLine passes only a non-empty line starting with '@' or '"'; '@' leaves the name empty.
  if (line.front() == '@')
    pos = 1;
  else if (!ParseQuoted(line, pos, parsed.Name))
    return std::nullopt;
  std::string_view rest = TrimBlanks(line.substr(pos));
  if (rest.empty() || rest.front() != '=') return std::nullopt;
  std::optional<TRegValue> value = ParseData(rest.substr(1));
  if (!value) return std::nullopt;
  parsed.Value = std::move(*value);
  return parsed;
}

bool EndsWithBackslash(std::string_view text) {
  text = TrimBlanks(text);
  return !text.empty() && text.back() == '\\';
}

class TParser {
 public:
  explicit TParser(const std::vector<TTextLine>& lines) : Lines_(lines) {}

  TParsedRegistryFile Parse() {
    for (std::size_t i = 0; i < Lines_.size(); ++i) {
      if (i == 0 && IsRegistryHeader(Lines_[0].Text)) continue;
      std::string_view text = i == 0 ? WithoutByteOrderMark(Lines_[0].Text) : Lines_[i].Text;
      // While hex data continues, a line belongs to that value whatever it starts with, even '['.
      if (Continuing_)
        ContinueValue(i, text);
      else
        ParseLine(i, TrimBlanks(text));
    }
    Parsed_.EndsInContinuation = Continuing_;
    return std::move(Parsed_);
  }

 private:
  void ContinueValue(std::size_t i, std::string_view text) {
    // Values.back() exists because Continuing_ only turns true for a value that is then pushed.
    Parsed_.Values.back().Last = i;
    Parsed_.Keys[CurrentKey_].LastLine = i;
    Continuing_ = EndsWithBackslash(text);
  }

  void ParseLine(std::size_t i, std::string_view line) {
    if (line.empty() || line.front() == ';') return;
    if (line.front() == '[') return ParseKeyLine(i, line);
    // Value lines before the first usable key section are skipped, as are lines starting with
    // anything but a quote or '@'.
    if (!HasKey_ || (line.front() != '"' && line.front() != '@')) return;
    std::optional<TValueLine> value = ParseValueLine(line);
    if (!value) return;
    // Only hex data continues: a string or dword with a trailing backslash has already failed to
    // parse.
    Continuing_ = value->Value.Type == TRegDataType::Other && EndsWithBackslash(line);
    Parsed_.Values.push_back({i, i, CurrentKey_, std::move(value->Name), std::move(value->Value)});
    Parsed_.Keys[CurrentKey_].LastLine = i;
  }

  void ParseKeyLine(std::size_t i, std::string_view line) {
    // The last ']' ends the path; close is at least 1 since the line starts with '['.
    std::size_t close = line.rfind(']');
    if (close == std::string_view::npos) return;
    std::string_view path = NormalisedKeyPath(line.substr(1, close - 1));
    // Values under a deleted or nameless key belong to no key.
    HasKey_ = !path.empty() && path.front() != '-';
    if (!HasKey_) return;
    Parsed_.Keys.push_back({path, i});
    CurrentKey_ = Parsed_.Keys.size() - 1;
  }

  const std::vector<TTextLine>& Lines_;
  TParsedRegistryFile Parsed_;
  bool HasKey_ = false;
  std::size_t CurrentKey_ = 0;
  bool Continuing_ = false;
};

}  // namespace

bool IsRegistryHeader(std::string_view firstLine) {
  std::string_view line = TrimBlanks(WithoutByteOrderMark(firstLine));
  return line == kRegistryFileHeader || line == kUnicodeHeader;
}

std::string_view NormalisedKeyPath(std::string_view path) {
  path = TrimBlanks(path);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path;
}

TParsedRegistryFile ParseRegistryLines(const std::vector<TTextLine>& lines) {
  return TParser(lines).Parse();
}
