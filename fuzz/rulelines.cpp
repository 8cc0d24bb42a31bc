// fuzz-link: tolvan_rulelines tolvan_graphics tolvan_core
// The rule-lines reader on arbitrary bytes, and what the saver does with its lines: the width
// cut through the real text layout (fallback faces, bidi order, shaping) and the drawing.
// No crash, every text valid UTF-8, the cut a start of its text that ends where a glyph
// cluster starts and fits.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/rulelines/RuleLines.h"
#include "platform/core/TextCodec.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Text.h"

namespace {

const TFont& EngravingFont() {
  static const TFont font = [] {
    TFont f;
    f.SetName("Arial");
    f.SetHeight(-33);
    f.SetStyle(fsBold);
    return f;
  }();
  return font;
}

void CheckClusters(const std::vector<size_t>& starts, const std::string& text) {
  if (text.empty() != starts.empty()) std::abort();
  if (!starts.empty() && starts.front() != 0) std::abort();
  if (!std::is_sorted(starts.begin(), starts.end())) std::abort();
  if (std::adjacent_find(starts.begin(), starts.end()) != starts.end()) std::abort();
  if (!starts.empty() && starts.back() >= text.size()) std::abort();
}

void CheckCut(const std::string& text, int32_t maxWidth) {
  const TFont& font = EngravingFont();
  const std::vector<size_t> clusters = GlyphClusterStarts(font, text);
  CheckClusters(clusters, text);
  const auto measure = [&](const std::string& part) { return TextExtentOf(font, part).cx; };
  const std::string cut = CutTextToWidth(text, maxWidth, measure, clusters);
  if (text.compare(0, cut.size(), cut) != 0) std::abort();
  if (!IsValidUtf8(cut)) std::abort();
  if (cut.size() < text.size() && !std::binary_search(clusters.begin(), clusters.end(), cut.size())) std::abort();
  if (!cut.empty() && measure(cut) > maxWidth) std::abort();
  // Drawn as the sentence is: its face holds the text at 1,1 with 2 pixels to spare.
  TBitmap face(std::max(1, measure(cut) + 2), TextExtentOf(font, cut).cy + 2, pf32bit);
  face.Canvas().Font().Assign(&font);
  face.Canvas().TextOut(1, 1, cut);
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
  // Other callers hand over text as it comes, bytes that are not UTF-8 included.
  CheckClusters(GlyphClusterStarts(EngravingFont(), bytes), bytes);
  return 0;
}
