/*
 * Turns the bytes of a text file into UTF-8 lines. ReadTextLines drops a byte order mark, and
 * SplitTextLines cuts at line ends without copying. DecodeTextLine then keeps each valid UTF-8
 * line and re-reads any other as Windows-1252, so the encoding is decided line by line.
 */
#include "platform/core/TextCodec.h"

#include <cstdint>

#include "platform/core/Utf8.h"

namespace {

// Windows-1252 bytes 80..9F; the rest of the code page matches Unicode.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  // High bytes take two or three UTF-8 bytes, so the reserve is only a guess.
  out.reserve(text.size() + text.size() / 2);
  for (char ch : text) {
    uint8_t b = uint8_t(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      // Bytes A0..FF equal their code points, e.g. E9 becomes U+00E9, written as C3 A9.
      AppendUtf8(out, b < 0xA0 ? kHighControls[b - 0x80] : char32_t(b));
    }
  }
  return out;
}

std::string DecodeTextLine(std::string_view raw) {
  return IsValidUtf8(raw) ? std::string(raw) : Windows1252ToUtf8(raw);
}

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    // CR LF counts as one line end. For "a\r\r\nb" the lines are "a", "" and "b".
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // A text ending in a line end gets no empty last line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string> ReadTextLines(std::string_view fileBytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (fileBytes.substr(0, 3) == kByteOrderMark) fileBytes.remove_prefix(3);
  std::vector<std::string> lines;
  for (std::string_view line : SplitTextLines(fileBytes)) lines.push_back(DecodeTextLine(line));
  return lines;
}
