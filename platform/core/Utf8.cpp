/*
 * Validates, decodes and encodes UTF-8. Utf8SequenceLength is the single well-formedness test:
 * IsValidUtf8 walks the text with it, and NextUtf8 uses it to decode one character or, where no
 * sequence starts, to take the lone byte as its own value. DecodeUtf8 repeats NextUtf8 and can
 * record each character's start offset. AppendUtf8 writes one code point, and EncodeUtf8 repeats
 * it. Callers of Utf8SequenceLength and NextUtf8 must pass at below text.size().
 */
#include "platform/core/Utf8.h"

#include <cstdint>

size_t Utf8SequenceLength(std::string_view text, size_t at) {
  const uint8_t b0 = uint8_t(text[at]);
  if (b0 < 0x80) return 1;
  // Continuation bytes 0x80..0xBF, 0xC0, 0xC1 and 0xF5..0xFF give length 0; for example 0xE2 gives
  // 3.
  const size_t length = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
  if (length == 0 || text.size() - at < length) return 0;
  // The second byte's range rules out overlong forms, surrogates and values above U+10FFFF,
  // so that no decoded value needs checking afterwards.
  const uint8_t b1 = uint8_t(text[at + 1]);
  // For example, after 0xE0 the second byte must lie in 0xA0..0xBF, and after 0xED in 0x80..0x9F.
  const uint8_t low = b0 == 0xE0 ? 0xA0 : b0 == 0xF0 ? 0x90 : 0x80;
  const uint8_t high = b0 == 0xED ? 0x9F : b0 == 0xF4 ? 0x8F : 0xBF;
  if (b1 < low || b1 > high) return 0;
  // Each further byte must have the form 10xxxxxx.
  for (size_t k = 2; k < length; ++k) {
    if ((uint8_t(text[at + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (uint8_t(text[i]) < 0x80) {  // ASCII runs are the common case
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

char32_t NextUtf8(std::string_view text, size_t& at) {
  const uint8_t lead = uint8_t(text[at]);
  const size_t length = lead < 0x80 ? 1 : Utf8SequenceLength(text, at);
  // Length 0 here means an ill-formed byte, so 0x80..0xFF decode to U+0080..U+00FF.
  if (length <= 1) {
    ++at;
    return lead;
  }
  // The mask keeps the lead byte's payload bits. For E2 82 AC: 0xE2 & 0x0F = 2, then 0x82, then
  // 0x20AC.
  char32_t c = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) c = (c << 6) | (uint8_t(text[at + k]) & 0x3F);
  at += length;
  return c;
}

std::u32string DecodeUtf8(std::string_view text, std::vector<size_t>* starts) {
  std::u32string out;
  // Each character uses at least one byte, so the output never holds more than text.size()
  // characters.
  out.reserve(text.size());
  if (starts != nullptr) starts->clear();
  size_t at = 0;
  while (at < text.size()) {
    if (starts != nullptr) starts->push_back(at);
    out.push_back(NextUtf8(text, at));
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    // Since c is at most 0x10FFFF, the lead byte is at most 0xF4.
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}
