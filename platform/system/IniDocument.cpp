/*
 * Parses INI text on demand and edits it through the line list Lines_, which is the only state
 * kept. ClassifyLine reads one line into a kind, a name and a value. Lookup walks every line to
 * find a key's entry, or the place where a new entry of the section belongs. Find and Set both go
 * through Lookup. Set first asks CanStore, so nothing it writes can parse back as another kind of
 * line.
 */
#include "platform/system/IniDocument.h"

namespace {

enum class TIniLineKind { Blank, Comment, Section, Entry, Odd };

struct TIniLine {
  TIniLineKind Kind = TIniLineKind::Odd;
  std::string_view Name;   // section or key
  std::string_view Value;  // entries only
};

// Only the first line can carry a byte order mark, so only it has one stripped.
TIniLine ClassifyLine(std::string_view text, bool firstLine) {
  if (firstLine) text = WithoutByteOrderMark(text);
  std::string_view line = TrimBlanks(text);
  if (line.empty()) return {TIniLineKind::Blank, {}, {}};
  if (line.front() == ';' || line.front() == '#') return {TIniLineKind::Comment, {}, {}};
  if (line.front() == '[') {
    std::size_t close = line.find(']');
    // A value-initialised TIniLine has kind Odd: an unclosed header is kept as text and belongs to
    // no section.
    if (close == std::string_view::npos) return {};
    // "[ Main ] x" has its ']' at 7, so substr(1, 6) is " Main ", trimmed to "Main"; the " x" is
    // dropped.
    return {TIniLineKind::Section, TrimBlanks(line.substr(1, close - 1)), {}};
  }
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  std::string_view key = TrimBlanks(line.substr(0, equals));
  if (key.empty()) return {};
  // The key ends at the first '=', so "a = b=c" gives key "a" and value "b=c".
  return {TIniLineKind::Entry, key, TrimBlanks(line.substr(equals + 1))};
}

// The old line up to its value, so "Key = old" becomes "Key = new" with its spacing kept.
std::string EntryPrefix(const std::string& line) {
  // Set calls this only on lines Lookup found as entries, which hold a '='. For "Key = old" the
  // '=' is at 4, the space is skipped, and the prefix is "Key = ".
  std::size_t start = line.find('=') + 1;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  return line.substr(0, start);
}

bool HasAny(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

// The explicit length of 3 puts the NUL in the set; a plain literal would end before it.
const std::string_view kLineBreaks("\r\n\0", 3);

}  // namespace

TIniDocument::TLookup TIniDocument::Lookup(std::string_view section, std::string_view key) const {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  std::size_t insertAfter = std::string_view::npos;
  bool inSection = false;
  bool inFirstBlock = false;  // new entries go into the first block of a repeated section
  const auto& lines = Lines_.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines are classified afresh on each lookup; passing i == 0 lets only the first line drop a
    // byte order mark.
    TIniLine line = ClassifyLine(lines[i].Text, i == 0);
    if (line.Kind == TIniLineKind::Section) {
      inSection = SameNameIgnoringCase(line.Name, section);
      // Only the first header of the section sets insertAfter, because later it is no longer npos.
      // Later blocks are still searched for the key but never receive new entries.
      inFirstBlock = inSection && insertAfter == std::string_view::npos;
      if (inFirstBlock) insertAfter = i;
      continue;
    }
    // The first matching entry in file order wins, whichever block of the section holds it.
    if (line.Kind == TIniLineKind::Entry && inSection && SameNameIgnoringCase(line.Name, key))
      return {i, true};
    // After the section's last entry, so that a comment heading the next section stays there.
    if (inFirstBlock && (line.Kind == TIniLineKind::Entry || line.Kind == TIniLineKind::Odd))
      insertAfter = i;
  }
  // With lines "[A]", "x=1", "", "; B", "[B]", looking up a missing key of A gives {1, false}: the
  // blank line and the comment do not advance insertAfter.
  return {insertAfter, false};
}

std::optional<std::string> TIniDocument::Find(std::string_view section,
                                              std::string_view key) const {
  TLookup found = Lookup(section, key);
  if (!found.Found) return std::nullopt;
  std::string_view value = ClassifyLine(Lines_.Lines()[found.Line].Text, found.Line == 0).Value;
  // When the value holds no NUL, find gives npos and substr keeps the whole value.
  return std::string(value.substr(0, value.find('\0')));
}

bool TIniDocument::CanStore(std::string_view section, std::string_view key,
                            std::string_view value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  // Names are judged after trimming, so "  " counts as empty.
  if (section.empty() || key.empty()) return false;
  if (HasAny(section, kLineBreaks) || HasAny(key, kLineBreaks) || HasAny(value, kLineBreaks))
    return false;
  // Names that would read back as another kind of line.
  if (section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos)
    return false;
  // The key is not empty here. A leading '[', ';' or '#' would make the written line read back as
  // a header or a comment.
  return key.front() != '[' && key.front() != ';' && key.front() != '#';
}

bool TIniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (!CanStore(section, key, value)) return false;
  // CanStore trimmed its own copies; these are trimmed again so the lookup and the written text
  // use the bare names.
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  TLookup found = Lookup(section, key);
  auto& lines = Lines_.Lines();
  if (found.Found) {
    // Only the value is replaced, so the key's spelling, case and spacing from the file stay as
    // they were.
    lines[found.Line].Text = EntryPrefix(lines[found.Line].Text) + std::string(value);
    return true;
  }
  std::string entry = std::string(key) + "=" + std::string(value);
  if (found.Line != std::string_view::npos) {
    // The entry goes right after the first block's last entry or odd line, or after its header
    // when the block has none.
    Lines_.Insert(found.Line + 1, std::move(entry));
    return true;
  }
  // A blank line separates the new section unless the file is empty or already ends in a blank
  // line. The blank line, the header and the entry then go at the end in that order.
  if (!lines.empty() && !TrimBlanks(lines.back().Text).empty()) Lines_.Insert(lines.size(), "");
  Lines_.Insert(lines.size(), "[" + std::string(section) + "]");
  Lines_.Insert(lines.size(), std::move(entry));
  return true;
}
