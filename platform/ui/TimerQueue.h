#pragma once
// The running timers, for the message loop. Not part of the public interface.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TTimer;

struct TTimerSlot {
  TTimer* Timer = nullptr;  // nullptr once the timer is gone
  uint32_t Interval = 0;
  int64_t Due = 0;
  uint64_t Sequence = 0;    // when it was started: ties of Due go to the earlier start
  bool Armed = false;
  bool Ticking = false;     // its handler runs now
};

class TTimerQueue {
 public:
  // Starts (or restarts) the slot: due an interval from now, moved to the nearest point of
  // the grid (see Aligned), behind every earlier start.
  void Arm(const std::shared_ptr<TTimerSlot>& Slot, int64_t Now, uint32_t Interval, int64_t Grid = 0);
  void Disarm(const std::shared_ptr<TTimerSlot>& Slot);
  // The armed slot whose tick is due at Now, earliest due first, then earliest started; a
  // slot whose handler still runs is not due. nullptr when none is.
  std::shared_ptr<TTimerSlot> NextDueSlot(int64_t Now) const;
  // The earliest due time of a slot that can tick.
  std::optional<int64_t> NextDue() const;
  // When to wake for the next ticks: the latest due time of the slots due within Slack of
  // the earliest, so that one wake-up serves them all.
  std::optional<int64_t> NextWake(int64_t Slack) const;
  // Moves a slot whose tick is served at Now to its next tick. A tick served at most Slack
  // late keeps the timer's rate (the next is an interval after this one's due time); a later
  // one is not made up for, and the next comes an interval from now, on the grid.
  static void Advance(TTimerSlot& Slot, int64_t Now, int64_t Slack, int64_t Grid = 0);
  // Wanted moved to the nearest multiple of the grid, or of the interval when that is
  // shorter. Timers whose intervals are multiples of the grid then tick in step: a 50 ms and
  // a 100 ms timer share every other wake-up instead of waking the program 30 times a second.
  // The shift is at most half a grid step, and a tick never moves to or before the moment it
  // was asked for from. Grid 0 or 1 keeps Wanted.
  static int64_t Aligned(int64_t Wanted, uint32_t Interval, int64_t Grid);
  void Clear();

 private:
  std::vector<std::shared_ptr<TTimerSlot>> Armed_;
  uint64_t NextSequence_ = 0;
};
