/*
 * Checks the saver's indexes and sentence at one tick and keeps the last indexes between calls, so
 * the line and wipe counts and the stuck check come from successive calls on one watch.
 */
#include "tools/tolvan-soak/SaverWatch.h"

#include "app/Tolvmain.h"
#include "app/Tolvsent.h"

namespace {

std::string OutOfRange(const char* Name, int32_t Value, int32_t Low, int32_t High) {
  return std::string(Name) + " is " + std::to_string(Value) + ", outside " + std::to_string(Low) + ".." +
         std::to_string(High);
}

}  // namespace

std::optional<std::string> TSaverWatch::Check(const TfrmScreensaver& Saver, int64_t Now) {
  if (!Saver.RuleLines || Saver.Sentence == nullptr) return "the saver has no rule lines or no sentence";
  const int32_t lines = Saver.RuleLines->Count();
  // -1 stands for "none yet" (LineIndex) and "board empty" (SlotIndex).
  if (Saver.LineIndex < -1 || Saver.LineIndex >= lines) return OutOfRange("LineIndex", Saver.LineIndex, -1, lines - 1);
  if (Saver.SlotIndex < -1 || Saver.SlotIndex >= SlotCount)
    return OutOfRange("SlotIndex", Saver.SlotIndex, -1, SlotCount - 1);
  const int frames = Saver.Sentence->FrameList().Count();
  if (frames > 1) return "the sentence holds " + std::to_string(frames) + " frames";

  // A line counts as started only when LineIndex changes; a first tick at -1 matches the initial
  // -1 and counts nothing.
  if (Saver.LineIndex != LastLineIndex_) {
    ++LinesStarted_;
    LastLineStart_ = Now;
    LastLineIndex_ = Saver.LineIndex;
  }
  // A wipe is the step from a slot back to -1.
  if (Saver.SlotIndex == -1 && LastSlotIndex_ != -1) ++Wipes_;
  LastSlotIndex_ = Saver.SlotIndex;
  // LastLineStart_ begins at 0, so a saver that never starts a line fails once Now passes 600000
  // ms. For example, a Now of 600001 reports 600 virtual seconds.
  if (lines > 1 && SlotCount > 0 && Now - LastLineStart_ > kLongestWithoutALineMs)
    return "no new line for " + std::to_string((Now - LastLineStart_) / 1000) + " virtual seconds";
  return std::nullopt;
}
