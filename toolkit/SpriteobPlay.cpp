// Sequence playback: the sprite's own timer steps through a sequence; after each pass the
// application may extend, change or stop the playback from OnFinishSequence.

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Name.h"
#include "toolkit/Spriteob.h"
#include "toolkit/Texttools.h"

namespace {

// Seconds to whole milliseconds, halves to the even neighbour. A negative duration halts
// playback like a zero one instead of wrapping to a huge interval.
uint32_t IntervalOf(const TReal48& Duration) {
  const double milliseconds = std::nearbyint(Duration.ToDouble() * 1000.0);
  if (!(milliseconds > 0)) return 0;
  if (milliseconds >= double(std::numeric_limits<uint32_t>::max())) return std::numeric_limits<uint32_t>::max();
  return uint32_t(milliseconds);
}

}  // namespace

void TSprite::PlaySequence(std::string_view Name, int32_t ARepeatCount) {
  std::string_view sequenceName = Name;
  int32_t start = 0;
  if (SequenceList_->IndexOfSequence(Name) == -1) {
    // "Slaan:2" starts the blow at its third step.
    const size_t colon = Name.find(':');
    if (colon != std::string_view::npos) {
      sequenceName = Name.substr(0, colon);
      start = LenientNumber(Name.substr(colon + 1));
    }
  }
  // Every refusal comes before anything changes, so a playback in progress goes on.
  if (CutName(sequenceName).empty()) throw ESprite("SequenceByName:  not found");
  CheckPlayable(*SequenceList_->SequenceByName(sequenceName), sequenceName, start);

  SelectSequence(sequenceName);
  RepeatCount_ = ARepeatCount;
  StepIndex_ = start;
  SequenceTimer_->SetEnabled(true);
  Restarted_ = true;
  // The start step counts as shown: this tick leaves it and shows the next one.
  TimerTick(this);
}

void TSprite::CheckPlayable(TSequence& Sequence, std::string_view Name, int32_t Start) const {
  const std::string name = CutName(Name);
  if (Sequence.Count() == 0) throw ESprite("PlaySequence: " + name + " has no steps");
  if (Start >= Sequence.Count()) {
    throw ESprite("PlaySequence: " + name + " has no step " + std::to_string(Start) + ", its last is " +
                  std::to_string(Sequence.Count() - 1));
  }
}

void TSprite::StopSequence() { SequenceTimer_->SetEnabled(false); }

void TSprite::SelectSequence(std::string_view Name) {
  const std::string name = CutName(Name);
  Sequence_ = name.empty() ? nullptr : SequenceList_->SequenceByName(name);
  StepIndex_ = 0;
}

std::string TSprite::CurrentSequenceName() const {
  return Sequence_ != nullptr ? Sequence_->Name().Str() : std::string();
}

void TSprite::TimerTick(TObject* /*Sender*/) {
  // Never a tick without a step to play: a sequence emptied under a running playback ends it.
  if (Sequence_ == nullptr || Sequence_->Count() == 0) {
    SequenceTimer_->SetEnabled(false);
    return;
  }
  int32_t frameIndex = -1;
  int32_t dx = 0, dy = 0, dz = 0;
  TReal48 duration;
  // A tick queued before playback stopped still counts the step, but moves nothing.
  if (SequenceTimer_->Enabled() && StepIndex_ < Sequence_->Count()) {
    Sequence_->GetStep(StepIndex_, frameIndex, dx, dy, dz, duration);
  }
  ++StepIndex_;
  if (StepIndex_ >= Sequence_->Count()) {
    StepIndex_ = 0;
    // -1 plays endlessly; so does any other count below 0, which stays at the lowest value
    // rather than wrapping round to a huge positive count.
    if (RepeatCount_ != -1 && RepeatCount_ != std::numeric_limits<int32_t>::min()) --RepeatCount_;
    Restarted_ = false;
    // The handler gets the field itself: what it leaves there decides what follows.
    if (OnFinishSequence) OnFinishSequence(this, RepeatCount_);
    if (RepeatCount_ == 0) SequenceTimer_->SetEnabled(false);
    if (Restarted_) {
      // The handler started a playback, which has shown its first step already.
      Restarted_ = false;
      return;
    }
  }
  if (!SequenceTimer_->Enabled()) return;
  int32_t unusedX = 0, unusedY = 0, unusedZ = 0;
  Sequence_->GetStep(StepIndex_, frameIndex, unusedX, unusedY, unusedZ, duration);
  Plot(GetX() + dx, GetY() + dy, GetZ() + dz, frameIndex, Visible());
  SequenceTimer_->SetInterval(IntervalOf(duration));
}
