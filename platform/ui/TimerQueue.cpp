#include "platform/ui/TimerQueue.h"

#include <algorithm>

void TTimerQueue::Arm(const std::shared_ptr<TTimerSlot>& Slot, int64_t Now, uint32_t Interval) {
  Slot->Interval = Interval;
  Slot->Due = Now + Interval;
  Slot->Sequence = NextSequence_++;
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

void TTimerQueue::Advance(TTimerSlot& Slot, int64_t Now, int64_t Slack) {
  const int64_t next = Slot.Due + Slot.Interval;
  Slot.Due = Now - Slot.Due <= Slack && next > Now ? next : Now + Slot.Interval;
}

void TTimerQueue::Clear() {
  for (const auto& slot : Armed_) slot->Armed = false;
  Armed_.clear();
}
