#pragma once
// Text as the platform holds it: UTF-8. Text files written on older systems may be in the
// Windows-1252 code page instead; such lines are recognised by not being valid UTF-8.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Utf8.h"  // IsValidUtf8, for the readers of text files

// Every byte as its Windows-1252 character. The five bytes the code page leaves undefined
// (81, 8D, 8F, 90, 9D) become the C1 control characters of the same number.
std::string Windows1252ToUtf8(std::string_view text);

// One line of a text file: kept as it is when valid UTF-8, else read as Windows-1252.
std::string DecodeTextLine(std::string_view raw);

// The lines of a text file, as views into text. CR LF, LF and a lone CR each end a line (a
// lone CR is how some old editors end lines, and shown inside a line it would only be a
// stray box). A last line without a line end is a line; an empty text has no lines.
std::vector<std::string_view> SplitTextLines(std::string_view text);

// The decoded lines of a whole text file, a leading UTF-8 byte order mark dropped.
std::vector<std::string> ReadTextLines(std::string_view fileBytes);
