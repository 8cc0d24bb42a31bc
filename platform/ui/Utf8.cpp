/*
 * Decodes UTF-8 to code points and encodes them back. The decoder takes the length from the lead
 * byte, adds six bits per continuation byte, and rejects overlong forms, surrogates and values
 * above 0x10FFFF. A rejected sequence yields its lead byte as one code point, and decoding resumes
 * at the next byte. The encoder picks one to four bytes by the value's range alone.
 */
#include "platform/ui/Utf8.h"

namespace {

int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    int length = SequenceLength(lead);
    bool valid = length > 0 && i + size_t(length) <= text.size();
    // The lead keeps 0x7F >> length of its bits: 0x1F, 0x0F or 0x07. For C3 A9: 0xC3 & 0x1F is 3,
    // and (3 << 6) | 0x29 gives 0xE9.
    char32_t c = length == 1 ? lead : (lead & (0x7F >> length));
    for (int k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + size_t(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    if (valid && length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    if (valid && length == 4 && (c < 0x10000 || c > 0x10FFFF)) valid = false;
    if (!valid) {
      // Only the lead byte is consumed, so a following byte that starts a valid sequence still
      // decodes.
      out.push_back(lead);
      ++i;
      continue;
    }
    out.push_back(c);
    i += size_t(length);
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t c) {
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
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}
