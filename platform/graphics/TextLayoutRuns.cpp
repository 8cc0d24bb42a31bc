// What a line layout does the same whatever the shaping engine: the face each character is
// drawn from, the runs put in visual order, and the runs walked to draw, measure and cut the
// line. Itemise, Plain, MarkLike and Shape are the engine's own (TextLayoutShaped.cpp,
// TextLayoutUniscribe.cpp).

#include <algorithm>
#include <climits>

#include "platform/graphics/TextLayout.h"

TLineLayout::TLineLayout(TSizedFont& font, const std::u32string& text) : Font_(font), Text_(text) {
  Itemise();
  PutInVisualOrder();
}

// Latin-1 and the Latin Extended letters always come from the font's face, as they always
// have (its missing-glyph box included); a mark stays in its letter's face when that has it;
// anything else the face lacks comes from the first face that has it.
TSizedFont* TLineLayout::FaceFor(char32_t character, TSizedFont* previous) {
  if (character < 0x0300) return &Font_;
  if (previous != nullptr && previous != &Font_ && MarkLike(character) && previous->Covers(character))
    return previous;
  if (Font_.Covers(character)) return &Font_;
  if (TSizedFont* fallback = Font_.FallbackFor(character)) return fallback;
  return &Font_;
}

// Reverses every sequence of runs at or above each odd level, from the highest level down.
void TLineLayout::PutInVisualOrder() {
  uint8_t highest = 0;
  uint8_t lowestOdd = UINT8_MAX;
  for (const TRun& run : Runs_) {
    highest = std::max(highest, run.Level);
    if ((run.Level & 1) != 0) lowestOdd = std::min(lowestOdd, run.Level);
  }
  for (int level = highest; level >= int(lowestOdd); --level) {
    for (size_t i = 0; i < Runs_.size();) {
      if (Runs_[i].Level < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < Runs_.size() && Runs_[end].Level >= level) ++end;
      std::reverse(Runs_.begin() + std::ptrdiff_t(i), Runs_.begin() + std::ptrdiff_t(end));
      i = end;
    }
  }
}

int64_t TLineLayout::Draw(const TGlyphVisitor& visit) {
  int64_t pen = 0;
  for (const TRun& run : Runs_) {
    if (run.Shaped) {
      pen += Shape(run, pen, &visit, nullptr);
      continue;
    }
    for (size_t i = run.Start; i < run.End; ++i) {
      const TGlyph& glyph = Font_.Glyph(Text_[i]);
      visit(glyph, pen, 0);
      pen += glyph.Advance;
    }
  }
  return pen;
}

int64_t TLineLayout::Width() {
  int64_t width = 0;
  for (const TRun& run : Runs_) {
    if (run.Shaped) {
      width += Shape(run, 0, nullptr, nullptr);
      continue;
    }
    for (size_t i = run.Start; i < run.End; ++i) width += Font_.Glyph(Text_[i]).Advance;
  }
  return width;
}

std::vector<size_t> TLineLayout::ClusterStarts() {
  std::vector<size_t> starts;
  for (const TRun& run : Runs_) {
    if (run.Shaped) {
      Shape(run, 0, nullptr, &starts);
    } else {
      for (size_t i = run.Start; i < run.End; ++i) starts.push_back(i);
    }
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}
