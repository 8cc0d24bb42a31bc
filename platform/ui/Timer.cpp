/*
 * TTimer keeps its enabled flag and interval, and reflects them in a TTimerSlot shared with the
 * application's timer queue. Every change goes through UpdateTimer, which arms the slot from the
 * application's current time and grid, or disarms it.
 */
#include "platform/ui/Timer.h"

#include "platform/core/Properties.h"

#include "platform/ui/Application.h"
#include "platform/ui/TimerQueue.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), Slot_(std::make_shared<TTimerSlot>()) {
  Slot_->Timer = this;
  // Enabled_ starts true and Interval_ at 1000, so a new timer is armed at once.
  UpdateTimer();
}

TTimer::~TTimer() {
  // A tick already due must not reach a timer that is gone.
  Slot_->Timer = nullptr;
  Application.Timers().Disarm(Slot_);
}

void TTimer::SetEnabled(bool Value) {
  // An unchanged value returns early, because UpdateTimer would re-arm the slot and restart its
  // count.
  if (Value == Enabled_) return;
  Enabled_ = Value;
  UpdateTimer();
}

void TTimer::SetInterval(uint32_t Value) {
  if (Value == Interval_) return;
  Interval_ = Value;
  UpdateTimer();
}

void TTimer::Timer() {
  if (OnTimer) OnTimer(this);
}

void TTimer::UpdateTimer() {
  if (Enabled_ && Interval_ > 0) {
    Application.Timers().Arm(Slot_, Application.Now(), Interval_, Application.TimerGrid());
  } else {
    Application.Timers().Disarm(Slot_);
  }
}

const TPropertyTable& TTimer::PublishedProperties() const {
  static const TPropertyTable Table =
      TProperties<TTimer>(TComponent::PublishedProperties())
          .Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled)
          .Integer("Interval", &TTimer::Interval, &TTimer::SetInterval)
          .Event("OnTimer", &TTimer::OnTimer);
  return Table;
}
