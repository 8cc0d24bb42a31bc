#pragma once
// The platform timer. Enabling it or changing its interval (re)starts it; with interval 0 it
// never ticks. A tick is a message served by the message loop like any other: at most one
// is pending per timer, it is never delivered while the timer's own handler still runs, a
// late tick is not repeated to catch up (the next one is an interval after the late one),
// timers due at the same moment tick in the order they were started, and a timer that is
// disabled or freed before its tick is served gets no tick.

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/ui/Events.h"

struct TTimerSlot;

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  const char* ClassName() const override { return "TTimer"; }
  const TPropertyTable& PublishedProperties() const override;

  bool Enabled() const { return Enabled_; }
  void SetEnabled(bool Value);
  // Milliseconds; 1000 at creation.
  uint32_t Interval() const { return Interval_; }
  void SetInterval(uint32_t Value);

  TNotifyEvent OnTimer;

  // The message loop's side: one tick, OnTimer when assigned.
  virtual void Timer();

 private:
  void UpdateTimer();

  bool Enabled_ = true;
  uint32_t Interval_ = 1000;
  std::shared_ptr<TTimerSlot> Slot_;
};
