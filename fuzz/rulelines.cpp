// fuzz-link: tolvan_rulelines tolvan_core
// The rule-lines reader on arbitrary bytes, and the width cut on what it gives: no crash,
// every text valid UTF-8, the cut a whole-character start of its text that fits.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/rulelines/RuleLines.h"
#include "platform/core/TextCodec.h"

namespace {

// A stand-in font: each byte as wide as its value's low bits, so widths grow with the text.
int32_t MeasureBytes(const std::string& text) {
  int64_t width = 0;
  for (unsigned char c : text) width += 1 + (c & 7);
  return int32_t(std::min<int64_t>(width, INT32_MAX));
}

void CheckCut(const std::string& text, int32_t maxWidth) {
  const std::string cut = CutTextToWidth(text, maxWidth, MeasureBytes);
  if (text.compare(0, cut.size(), cut) != 0) std::abort();
  if (!IsValidUtf8(cut)) std::abort();
  if (!cut.empty() && MeasureBytes(cut) > maxWidth) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const TRuleLines rules = ParseRuleLines(bytes);
  if (!IsValidUtf8(rules.BannerText)) std::abort();
  for (const std::string& line : rules.Lines) {
    if (!IsValidUtf8(line)) std::abort();
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
  }
  const int32_t maxWidth = size > 0 ? int32_t(data[0]) * 4 : 0;
  CheckCut(rules.BannerText, maxWidth);
  if (!rules.Lines.empty()) CheckCut(rules.Lines.back(), maxWidth);
  return 0;
}
