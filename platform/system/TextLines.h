#pragma once
// A text file as a list of lines that remember their own line ending, so that an edit of one
// line gives back every other byte of the file as it was.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TTextLine {
  std::string Text;    // without the line ending
  std::string Ending;  // "\n", "\r\n" or "" (last line without a newline)
};

class TTextLines {
 public:
  explicit TTextLines(std::string_view text);

  std::vector<TTextLine>& Lines() { return Lines_; }
  const std::vector<TTextLine>& Lines() const { return Lines_; }
  std::string Join() const;

  // Inserts a line before index (Lines().size() appends), with the file's own line ending;
  // a last line that had no newline gets one first.
  void Insert(std::size_t index, std::string text);

 private:
  std::string NewLineEnding() const;
  std::vector<TTextLine> Lines_;
};

// Without blanks (space, tab, CR) at either end.
std::string_view TrimBlanks(std::string_view text);

// Without a UTF-8 byte order mark at the start, which some editors put in every file.
std::string_view WithoutByteOrderMark(std::string_view text);

// ASCII letters compared without case, as the classic profile and registry functions do.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);
