/*
 * Splits text into lines that keep their own endings, so that Join gives the same bytes back.
 * Insert adds lines using the file's ending. Small helpers strip blanks, drop a byte order mark
 * and compare ASCII names without case.
 */
#include "platform/system/TextLines.h"

// Empty text gives no lines, and a final newline adds no empty last line. For example "a\r\nb"
// gives {"a", "\r\n"} and {"b", ""}.
TTextLines::TTextLines(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t newline = text.find('\n', start);
    if (newline == std::string_view::npos) {
      Lines_.push_back({std::string(text.substr(start)), ""});
      break;
    }
    std::size_t end = newline;
    // The end > start test keeps the CR check inside this line; for an empty first line it would
    // otherwise read before the text.
    bool crlf = end > start && text[end - 1] == '\r';
    if (crlf) --end;
    Lines_.push_back({std::string(text.substr(start, end - start)), crlf ? "\r\n" : "\n"});
    start = newline + 1;
  }
}

std::string TTextLines::Join() const {
  std::string text;
  for (const TTextLine& line : Lines_) {
    text += line.Text;
    text += line.Ending;
  }
  return text;
}

std::string TTextLines::NewLineEnding() const {
  // The first line decides: a file written on Windows keeps getting CR LF.
  for (const TTextLine& line : Lines_)
    if (!line.Ending.empty()) return line.Ending;
  // With no lines, or only a last line lacking a newline, LF is the default.
  return "\n";
}

void TTextLines::Insert(std::size_t index, std::string text) {
  std::string ending = NewLineEnding();
  // An index past the end becomes an append.
  if (index > Lines_.size()) index = Lines_.size();
  // Only the last line can lack an ending; giving it one first keeps the inserted text on a line
  // of its own.
  if (index > 0 && Lines_[index - 1].Ending.empty()) Lines_[index - 1].Ending = ending;
  Lines_.insert(Lines_.begin() + std::ptrdiff_t(index), {std::move(text), ending});
}

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view blanks = " \t\r";
  std::size_t first = text.find_first_not_of(blanks);
  // Text made only of blanks gives an empty view.
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, byteOrderMark.size()) == byteOrderMark)
    text.remove_prefix(byteOrderMark.size());
  return text;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded; every other byte, UTF-8 included, must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
