#pragma once
// UTF-8, the platform's text, to code points and back: the one codec that every reader of
// text files, forms, key input and glyph layout goes through, so that all of them agree on
// what is well-formed.
//
// Well-formed means no overlong forms, no surrogates and nothing above U+10FFFF. Decoding
// never loses input: a byte that starts no well-formed sequence stands for itself, as its
// Latin-1 character, and decoding goes on with the next byte.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The length of the well-formed sequence starting at text[at], 0 when none starts there.
size_t Utf8SequenceLength(std::string_view text, size_t at);

bool IsValidUtf8(std::string_view text);

// The character at text[at], moving at past it (one byte for a byte that starts no sequence).
char32_t NextUtf8(std::string_view text, size_t& at);

// Every character; with starts, also the byte offset each one begins at.
std::u32string DecodeUtf8(std::string_view text, std::vector<size_t>* starts = nullptr);

// A surrogate or a value above U+10FFFF, which UTF-8 cannot hold, is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);
std::string EncodeUtf8(std::u32string_view text);
