#pragma once
// A set of pixels held as disjoint rectangles: what a window must put on show after a
// message. Every rectangle handed to a display costs a fixed amount (a request, a row loop)
// besides its pixels, so rectangles are joined whenever their bounding box holds no more
// pixels than the two did separately: a sprite's old and new places become one rectangle,
// two far apart stay two. What still overlaps after that is cut off the new rectangle, so
// no pixel is ever counted or copied twice. Past kMaxRects the closest pairs are joined
// into coarser rectangles, so that a burst of small changes cannot make one present slow.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Types.h"

class TRegion {
 public:
  static constexpr size_t kMaxRects = 32;

  TRegion() = default;
  // A rectangle is a region, so it may stand where one is asked for.
  TRegion(const TRect& Area) { Add(Area); }  // NOLINT(google-explicit-constructor)

  // Empty rectangles add nothing.
  void Add(const TRect& Area);
  void Add(const TRegion& Other);
  // Keeps only what lies inside Bounds.
  void Clip(const TRect& Bounds);
  void Clear() { Rects_.clear(); }

  bool Empty() const { return Rects_.empty(); }
  // Disjoint, never empty, at most kMaxRects; in no particular order.
  const std::vector<TRect>& Rects() const { return Rects_; }
  // The pixels of all rectangles: at least those of everything added, and never one twice.
  uint64_t PixelCount() const;
  // The smallest rectangle holding the whole region; empty for an empty region.
  TRect Bounds() const;

 private:
  // Adds Area, cut so that it overlaps none of the rectangles held.
  void AddDisjoint(const TRect& Area);
  // Joins the pair whose bounding box costs the fewest extra pixels until the cap holds.
  void Coarsen();

  std::vector<TRect> Rects_;
};
