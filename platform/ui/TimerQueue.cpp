/*
 * Keeps the armed slots in an unordered vector that every query scans in full. Tick order comes
 * from Due and then Sequence, not from position. Arm stamps a fresh Sequence on each start or
 * restart. A Ticking slot is passed over by all three queries until that flag is cleared.
 */
#include "platform/ui/TimerQueue.h"

#include <algorithm>

void TTimerQueue::Arm(const std::shared_ptr<TTimerSlot>& Slot, int64_t Now, uint32_t Interval,
                      int64_t Grid) {
  Slot->Interval = Interval;
  Slot->Due = Aligned(Now + Interval, Interval, Grid);
  Slot->Sequence = NextSequence_++;
  // Re-arming an armed slot only updates it, so the vector never holds it twice. Its new sequence
  // still puts it behind others due at the same time.
  if (!Slot->Armed) {
    Slot->Armed = true;
    Armed_.push_back(Slot);
  }
}

void TTimerQueue::Disarm(const std::shared_ptr<TTimerSlot>& Slot) {
  if (!Slot->Armed) return;
  Slot->Armed = false;
  Armed_.erase(std::remove(Armed_.begin(), Armed_.end(), Slot), Armed_.end());
}

namespace {

bool TicksBefore(const TTimerSlot& a, const TTimerSlot& b) {
  return a.Due != b.Due ? a.Due < b.Due : a.Sequence < b.Sequence;
}

}  // namespace

std::shared_ptr<TTimerSlot> TTimerQueue::NextDueSlot(int64_t Now) const {
  std::shared_ptr<TTimerSlot> best;
  for (const auto& slot : Armed_) {
    if (slot->Ticking || slot->Due > Now) continue;
    if (!best || TicksBefore(*slot, *best)) best = slot;
  }
  return best;
}

std::optional<int64_t> TTimerQueue::NextDue() const {
  std::optional<int64_t> earliest;
  for (const auto& slot : Armed_) {
    if (slot->Ticking) continue;
    if (!earliest || slot->Due < *earliest) earliest = slot->Due;
  }
  return earliest;
}

std::optional<int64_t> TTimerQueue::NextWake(int64_t Slack) const {
  const std::optional<int64_t> earliest = NextDue();
  if (!earliest) return earliest;
  int64_t wake = *earliest;
  for (const auto& slot : Armed_) {
    if (!slot->Ticking && slot->Due <= *earliest + Slack) wake = std::max(wake, slot->Due);
  }
  return wake;
}

void TTimerQueue::Advance(TTimerSlot& Slot, int64_t Now, int64_t Slack, int64_t Grid) {
  const int64_t next = Slot.Due + Slot.Interval;
  // For Due 100, Interval 50 and Slack 10: served at 103 it is 3 late and the next due time 150
  // lies ahead, so it keeps 150. Served at 170 it is 70 late, so it becomes Aligned(220, 50,
  // Grid).
  Slot.Due = Now - Slot.Due <= Slack && next > Now ? next : Aligned(Now + Slot.Interval, Slot.Interval, Grid);
}

int64_t TTimerQueue::Aligned(int64_t Wanted, uint32_t Interval, int64_t Grid) {
  const int64_t step = std::min<int64_t>(Grid, Interval);
  if (step <= 1) return Wanted;
  // Floor division, so that the rounding is the same on both sides of zero.
  const int64_t shifted = Wanted + step / 2;
  const int64_t below = shifted / step - (shifted % step < 0 ? 1 : 0);
  return below * step;
}

void TTimerQueue::Clear() {
  for (const auto& slot : Armed_) slot->Armed = false;
  Armed_.clear();
}
