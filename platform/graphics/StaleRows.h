#pragma once
// Which rows of something kept from a source bitmap (its pixels converted, the runs of a
// mask, a check of its rows) no longer match the source. The source's row change counts,
// which follow every change it reports, tell which rows changed. Every cache that follows a
// bitmap's rows follows them through this one class.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"

class TStaleRows {
 public:
  // Whether nothing of Source changed since every row was last brought up to date: one
  // comparison per draw.
  bool Current(const TBitmap& Source) const {
    return SameSource(Source) && AllSynced_ == Source.ChangeCount() + 1;
  }

  // Calls Refresh(Top, Bottom) for every band of rows of Source that changed since it was
  // last brought up to date (every row for another bitmap or another size than then);
  // afterwards everything counts as up to date.
  template <class Fn>
  void Update(const TBitmap& Source, Fn&& Refresh) {
    UpdateRows(Source, 0, Source.Height(), Refresh);
  }

  // The same for rows Top to Bottom only, for a cache filled as its rows are asked for: a
  // row never asked for is never refreshed, and rows outside stay as stale as they were.
  template <class Fn>
  void UpdateRows(const TBitmap& Source, int32_t Top, int32_t Bottom, Fn&& Refresh) {
    if (!SameSource(Source)) {
      Identity_ = Source.Identity();
      Width_ = Source.Width();
      RowSynced_.assign(size_t(Source.Height()), 0);
      AllSynced_ = 0;
    }
    const uint64_t now = Source.ChangeCount() + 1;
    if (AllSynced_ == now) return;
    const int32_t height = Source.Height();
    Top = std::clamp(Top, 0, height);
    Bottom = std::clamp(Bottom, Top, height);
    // Changed rows come in bands (a line of text, a strip of the board): one call per band.
    for (int32_t top = Top; top < Bottom;) {
      if (RowCurrent(Source, top)) {
        ++top;
        continue;
      }
      int32_t bottom = top + 1;
      while (bottom < Bottom && !RowCurrent(Source, bottom)) ++bottom;
      Refresh(top, bottom);
      std::fill(RowSynced_.begin() + top, RowSynced_.begin() + bottom, now);
      top = bottom;
    }
    if (Top == 0 && Bottom == height) AllSynced_ = now;
  }

  // Forgets the source: the next update refreshes every row it covers.
  void Reset() { *this = TStaleRows(); }

 private:
  bool SameSource(const TBitmap& Source) const {
    return Source.Identity() == Identity_ && Source.Width() == Width_ &&
           size_t(Source.Height()) == RowSynced_.size();
  }
  bool RowCurrent(const TBitmap& Source, int32_t Row) const {
    const uint64_t synced = RowSynced_[size_t(Row)];
    return synced != 0 && !Source.RowChangedSince(Row, synced - 1);
  }

  uint64_t Identity_ = 0;  // no bitmap has identity 0
  int32_t Width_ = 0;
  // Per row, the source's change count when the row was last brought up to date, plus one;
  // 0 for a row never brought up to date.
  std::vector<uint64_t> RowSynced_;
  // The same for all rows at once, so that an unchanged source costs one comparison.
  uint64_t AllSynced_ = 0;
};
