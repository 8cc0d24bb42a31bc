#pragma once
// What must hold for the running saver after every timer tick, however long it runs.

#include <cstdint>
#include <optional>
#include <string>

class TfrmScreensaver;

class TSaverWatch {
 public:
  // A saver that starts no line for this long is stuck, even when every index is in range.
  static constexpr int64_t kLongestWithoutALineMs = 10 * 60 * 1000;

  // What is wrong at virtual time Now, or nothing.
  std::optional<std::string> Check(const TfrmScreensaver& Saver, int64_t Now);

  int64_t LinesStarted() const { return LinesStarted_; }
  int64_t Wipes() const { return Wipes_; }

 private:
  int32_t LastLineIndex_ = -1;
  int32_t LastSlotIndex_ = -1;
  int64_t LastLineStart_ = 0;
  int64_t LinesStarted_ = 0;
  int64_t Wipes_ = 0;
};
