/*
 * Decodes UTF-8 into code points. Each byte that starts no valid sequence (bad lead byte, cut-off,
 * overlong, surrogate or above 0x10FFFF) becomes one character of that byte's own value, and
 * starts gets each output character's byte offset.
 */
#include "platform/graphics/FontCache.h"

std::u32string DecodeUtf8(const std::string& text, std::vector<size_t>* starts) {
  std::u32string out;
  out.reserve(text.size());
  if (starts != nullptr) starts->clear();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = length != 0 && i + length <= n;
    for (size_t k = 1; ok && k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Rejects overlong forms: C0 80 decodes to 0, below 0x80, so it fails.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (starts != nullptr) starts->push_back(i);
    if (!ok) {
      // "\xC3(" gives U+00C3 then '(': decoding resumes at the next byte.
      out.push_back(b);
      ++i;
    } else {
      out.push_back(cp);
      i += length;
    }
  }
  return out;
}
