/*
 * Keeps a region as disjoint rectangles. Add first tries to merge the new area into any held
 * rectangle whose bounding box costs no extra pixels, restarting after each merge. AddDisjoint
 * then cuts whatever still overlaps off the new area. Coarsen enforces the kMaxRects cap by
 * joining the cheapest pairs. All rectangles are half-open, so touching edges do not count as
 * overlapping.
 */
#include "platform/graphics/Region.h"

#include <algorithm>

namespace {

// 64-bit products, since a 32-bit width times height can overflow.
uint64_t Pixels(const TRect& r) { return uint64_t(r.Width()) * uint64_t(r.Height()); }

TRect Bounding(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

bool Overlap(const TRect& a, const TRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Holds(const TRect& outer, const TRect& inner) {
  return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
         outer.Bottom >= inner.Bottom;
}

// The parts of piece outside cut: bands above and below it, then the sides between them.
void AppendOutside(std::vector<TRect>& out, const TRect& piece, const TRect& cut) {
  // Yields up to four pieces. Example: piece (0,0,10,10) cut by (3,3,6,6) gives (0,0,10,3),
  // (0,6,10,10), (0,3,3,6) and (6,3,10,6).
  if (!Overlap(piece, cut)) {
    out.push_back(piece);
    return;
  }
  if (piece.Top < cut.Top) out.push_back({piece.Left, piece.Top, piece.Right, cut.Top});
  if (piece.Bottom > cut.Bottom) out.push_back({piece.Left, cut.Bottom, piece.Right, piece.Bottom});
  const int32_t top = std::max(piece.Top, cut.Top), bottom = std::min(piece.Bottom, cut.Bottom);
  if (piece.Left < cut.Left) out.push_back({piece.Left, top, cut.Left, bottom});
  if (piece.Right > cut.Right) out.push_back({cut.Right, top, piece.Right, bottom});
}

}  // namespace

void TRegion::Add(const TRect& Area) {
  if (Area.IsEmpty()) return;
  TRect area = Area;
  // A join can make the next one pay (a gap filled between two neighbours), so joining
  // starts over after each.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < Rects_.size(); ++i) {
      const TRect known = Rects_[i];
      if (Holds(known, area)) return;
      const TRect both = Bounding(known, area);
      // Example: (0,0,10,10) and (10,0,20,10) have a 200-pixel box, equal to 100 + 100, so they
      // join; with (20,0,30,10) the box holds 300 pixels and the two stay apart. Overlap is
      // counted twice in the sum, which makes overlapping pairs join readily.
      if (Pixels(both) > Pixels(known) + Pixels(area)) continue;
      area = both;
      Rects_.erase(Rects_.begin() + std::ptrdiff_t(i));
      joined = true;
      break;
    }
  }
  // Anything the grown area still overlaps is cut off it here, so the held rectangles stay
  // disjoint.
  AddDisjoint(area);
  if (Rects_.size() > kMaxRects) Coarsen();
}

void TRegion::Add(const TRegion& Other) {
  for (const TRect& r : Other.Rects_) Add(r);
}

void TRegion::AddDisjoint(const TRect& Area) {
  // The area is split against each held rectangle in turn; if nothing of it remains, it was
  // already fully covered and nothing is added.
  std::vector<TRect> pieces{Area}, rest;
  for (const TRect& known : Rects_) {
    rest.clear();
    for (const TRect& piece : pieces) AppendOutside(rest, piece, known);
    pieces.swap(rest);
    if (pieces.empty()) return;
  }
  Rects_.insert(Rects_.end(), pieces.begin(), pieces.end());
}

void TRegion::Coarsen() {
  while (Rects_.size() > kMaxRects) {
    size_t first = 0, second = 1;
    uint64_t cheapest = UINT64_MAX;
    for (size_t i = 0; i < Rects_.size(); ++i) {
      for (size_t j = i + 1; j < Rects_.size(); ++j) {
        // The held rectangles are disjoint, so a bounding box never holds fewer pixels than the
        // two together and the subtraction cannot wrap.
        const uint64_t extra = Pixels(Bounding(Rects_[i], Rects_[j])) - Pixels(Rects_[i]) - Pixels(Rects_[j]);
        if (extra < cheapest) {
          cheapest = extra;
          first = i;
          second = j;
        }
      }
    }
    TRect joined = Bounding(Rects_[first], Rects_[second]);
    // The higher index is erased first so the lower one still points at its rectangle.
    Rects_.erase(Rects_.begin() + std::ptrdiff_t(second));
    Rects_.erase(Rects_.begin() + std::ptrdiff_t(first));
    // The joined box swallows whatever it overlaps (and grows with it), so the count only
    // falls and the rectangles stay disjoint.
    for (bool grew = true; grew;) {
      grew = false;
      for (size_t i = 0; i < Rects_.size(); ++i) {
        if (!Overlap(Rects_[i], joined)) continue;
        joined = Bounding(joined, Rects_[i]);
        Rects_.erase(Rects_.begin() + std::ptrdiff_t(i));
        grew = true;
        break;
      }
    }
    Rects_.push_back(joined);
  }
}

void TRegion::Clip(const TRect& Bounds) {
  std::vector<TRect> kept;
  kept.reserve(Rects_.size());
  for (const TRect& r : Rects_) {
    TRect inside;
    // Intersections of disjoint rectangles stay disjoint, and the count can only fall, so no
    // coarsening is needed.
    if (IntersectRect(inside, r, Bounds)) kept.push_back(inside);
  }
  Rects_.swap(kept);
}

uint64_t TRegion::PixelCount() const {
  uint64_t total = 0;
  // Since the rectangles are disjoint, this sum counts each pixel exactly once.
  for (const TRect& r : Rects_) total += Pixels(r);
  return total;
}

TRect TRegion::Bounds() const {
  TRect all{};
  for (const TRect& r : Rects_) UnionRect(all, all, r);
  return all;
}
