/*
 * Joins damage rectangles in place: the first pair whose bounding box holds no more pixels than
 * the pair did separately is replaced by that box, and the scan starts over until a whole pass
 * joins nothing.
 */
#include "platform/backends/sdl/DamageMerge.h"

#include <algorithm>
#include <cstdint>

namespace {

// Widths and heights are multiplied in 64 bits so large rectangles cannot overflow.
int64_t Area(const TRect& r) { return int64_t(r.Width()) * int64_t(r.Height()); }

TRect Bounding(const TRect& a, const TRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

}  // namespace

void MergeDamage(std::vector<TRect>& rects) {
  std::erase_if(rects, [](const TRect& r) { return r.IsEmpty(); });
  bool joined = true;
  while (joined) {
    joined = false;
    for (size_t i = 0; i < rects.size() && !joined; ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        TRect both = Bounding(rects[i], rects[j]);
        // Example: 0,0,10,10 and 5,0,15,10 bound 150 pixels against 200, so they join; touching
        // 0..10 and 10..20 give 200 against 200 and join too.
        if (Area(both) > Area(rects[i]) + Area(rects[j])) continue;
        rects[i] = both;
        rects.erase(rects.begin() + std::ptrdiff_t(j));
        joined = true;
        break;
      }
    }
  }
}
