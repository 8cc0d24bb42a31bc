#pragma once
// UTF-8 to code points and back, for text boxes that move by characters. Bytes that are not
// valid UTF-8 each count as one character (their Latin-1 value), so no input is lost.

#include <string>
#include <string_view>

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t c);
