#pragma once
// Which rows of something kept from a source bitmap (its pixels converted, the runs of a
// mask) no longer match the source. The source's row change counts, which follow every
// change it reports, tell which rows changed.

#include <cstdint>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"

class TStaleRows {
 public:
  // Whether nothing of Source changed since the last Update: one comparison per draw.
  bool Current(const TBitmap& Source) const {
    return Source.Identity() == Identity_ && Source.Width() == Width_ && Source.Height() == Height_ &&
           Source.ChangeCount() == Synced_;
  }

  // Calls Refresh(Top, Bottom) for every band of rows of Source that changed since the last
  // Update, or once for all rows when Source is another bitmap or has another size than then;
  // afterwards everything counts as up to date.
  template <class Fn>
  void Update(const TBitmap& Source, Fn&& Refresh) {
    if (Current(Source)) return;
    const bool whole = Source.Identity() != Identity_ || Source.Width() != Width_ ||
                       Source.Height() != Height_;
    const int32_t height = Source.Height();
    if (whole) {
      if (height > 0) Refresh(int32_t(0), height);
    } else {
      // Changed rows come in bands (a line of text, a strip of the board): one call per band.
      int32_t top = 0;
      while (top < height) {
        if (!Stale(Source, top)) {
          ++top;
          continue;
        }
        int32_t bottom = top + 1;
        while (bottom < height && Stale(Source, bottom)) ++bottom;
        Refresh(top, bottom);
        top = bottom;
      }
    }
    Identity_ = Source.Identity();
    Width_ = Source.Width();
    Height_ = Source.Height();
    Synced_ = Source.ChangeCount();
  }

  // Forgets the source: the next Update refreshes every row.
  void Reset() { *this = TStaleRows(); }

 private:
  bool Stale(const TBitmap& Source, int32_t row) const {
    return Source.RowChangedSince(row, Synced_);
  }

  uint64_t Identity_ = 0;  // no bitmap has identity 0
  int32_t Width_ = 0;
  int32_t Height_ = 0;
  uint64_t Synced_ = 0;  // the source's change count at the last Update
};
