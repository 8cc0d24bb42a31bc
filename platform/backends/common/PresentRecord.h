#pragma once
// What a backend's presents put on the display, counted always and, when the environment
// variable TOLVAN_PRESENT_STATS names a file, also kept present by present (its time and
// rectangles) and written to that file when the backend goes. A benchmark replays such a
// file in a bare loop on the same display, to tell what the program costs beyond presenting.
//
// The file is text: lines starting with '#' are comments and the totals; every other line is
// one present, the milliseconds since the record began and each rectangle as
// left,top,width,height:
//   # presents 2 rects 3 pixels 2073664 seconds 1.005
//   0 0,0,1920,1080
//   1004 10,20,8,8 100,20,8,8

#include <cstdint>
#include <chrono>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Types.h"

struct TPresentCounts {
  uint64_t Presents = 0;
  uint64_t Rects = 0;
  uint64_t Pixels = 0;
};

// One present as recorded.
struct TRecordedPresent {
  int64_t Ms = 0;
  std::vector<TRect> Rects;
};

class TPresentRecord {
 public:
  // Keeps the presents when TOLVAN_PRESENT_STATS is set and not empty.
  TPresentRecord();
  // Keeps them for Path, or not at all when Path is empty.
  explicit TPresentRecord(std::string Path);
  // Writes the file, when there is one to write; a file that cannot be written is said on
  // stderr, since the program is ending anyway.
  ~TPresentRecord();
  TPresentRecord(const TPresentRecord&) = delete;
  TPresentRecord& operator=(const TPresentRecord&) = delete;

  // A present of these rectangles (disjoint, clipped to the window); empty ones count nothing.
  void Add(std::span<const TRect> Rects);
  const TPresentCounts& Counts() const { return Counts_; }
  bool Keeping() const { return !Path_.empty(); }

  // The record as the file holds it.
  void Write(std::ostream& Out) const;

  // A program that presents for hours with the variable set keeps no more than this many
  // rectangles (about 30 MB); the counts go on.
  static constexpr size_t kMostRects = size_t(1) << 21;

 private:
  std::string Path_;
  std::chrono::steady_clock::time_point Start_;
  TPresentCounts Counts_;
  std::vector<TRecordedPresent> Presents_;
  size_t KeptRects_ = 0;
};

// The presents of a file written by TPresentRecord, in order; raises Exception naming the
// line when the file cannot be read or a line is not a present.
std::vector<TRecordedPresent> ReadPresentRecord(const std::string& Path);
std::vector<TRecordedPresent> ReadPresentRecord(std::istream& In);
