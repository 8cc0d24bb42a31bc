/*
 * Counts every present that has a non-empty rectangle. When a path is given, it also keeps each
 * present's time and rectangles until kMostRects is reached, and writes them as text when the
 * record is destroyed. ReadPresentRecord parses that text back and rejects any line that does not
 * match the format exactly.
 */
#include "platform/backends/common/PresentRecord.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Exceptions.h"

namespace {

std::string PathFromEnvironment() {
  const char* path = std::getenv("TOLVAN_PRESENT_STATS");
  return path == nullptr ? std::string() : std::string(path);
}

}  // namespace

TPresentRecord::TPresentRecord() : TPresentRecord(PathFromEnvironment()) {}

TPresentRecord::TPresentRecord(std::string Path)
    : Path_(std::move(Path)), Start_(std::chrono::steady_clock::now()) {}

TPresentRecord::~TPresentRecord() {
  if (Path_.empty()) return;
  std::ofstream out(Path_);
  if (out) Write(out);
  if (!out) std::fprintf(stderr, "cannot write the present statistics to %s\n", Path_.c_str());
}

void TPresentRecord::Add(std::span<const TRect> Rects) {
  // The cap is checked before the present, so the last present kept can carry the total past
  // kMostRects by its own rectangles.
  const bool keep = Keeping() && KeptRects_ < kMostRects;
  TRecordedPresent present;
  uint64_t rects = 0;
  for (const TRect& r : Rects) {
    if (r.IsEmpty()) continue;
    ++rects;
    Counts_.Pixels += uint64_t(r.Width()) * uint64_t(r.Height());
    if (keep) present.Rects.push_back(r);
  }
  // A present whose rectangles are all empty counts as no present at all.
  if (rects == 0) return;
  ++Counts_.Presents;
  Counts_.Rects += rects;
  if (!keep) return;
  // Times are whole milliseconds since construction, so two presents within one millisecond share
  // a time; the reader accepts equal times.
  present.Ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start_).count();
  KeptRects_ += present.Rects.size();
  Presents_.push_back(std::move(present));
}

void TPresentRecord::Write(std::ostream& Out) const {
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - Start_).count();
  Out << "# presents " << Counts_.Presents << " rects " << Counts_.Rects << " pixels " << Counts_.Pixels
      << " seconds " << seconds << "\n";
  for (const TRecordedPresent& present : Presents_) {
    Out << present.Ms;
    for (const TRect& r : present.Rects)
      Out << ' ' << r.Left << ',' << r.Top << ',' << r.Width() << ',' << r.Height();
    Out << '\n';
  }
}

std::vector<TRecordedPresent> ReadPresentRecord(const std::string& Path) {
  std::ifstream in(Path);
  if (!in) throw Exception("cannot read " + Path);
  return ReadPresentRecord(in);
}

std::vector<TRecordedPresent> ReadPresentRecord(std::istream& In) {
  std::vector<TRecordedPresent> presents;
  std::string line;
  for (int number = 1; std::getline(In, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TRecordedPresent present;
    bool good = static_cast<bool>(fields >> present.Ms) && present.Ms >= 0 &&
                (presents.empty() || present.Ms >= presents.back().Ms);
    for (std::string rect; good && fields >> rect;) {
      int left = 0, top = 0, width = 0, height = 0, used = 0;
      // %n makes the whole token match: for "10,20,8,8x", used is 9 of 10 characters and the line
      // fails.
      good = std::sscanf(rect.c_str(), "%d,%d,%d,%d%n", &left, &top, &width, &height, &used) == 4 &&
             size_t(used) == rect.size() && width > 0 && height > 0;
      present.Rects.push_back({left, top, left + width, top + height});
    }
    // A line with a time but no rectangle is rejected as well; Add never keeps such a present.
    if (!good || present.Rects.empty())
      throw Exception("not a present on line " + std::to_string(number) + ": " + line);
    presents.push_back(std::move(present));
  }
  return presents;
}
