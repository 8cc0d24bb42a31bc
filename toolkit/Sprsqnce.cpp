// Frame references, sequences and sequence lists, and their stored records.

#include "toolkit/Sprsqnce.h"

#include <utility>

#include "platform/core/Filer.h"
#include "platform/core/Streams.h"

namespace {

// Counts are stored as 16-bit values, so this is the largest count a record can hold; casting a
// larger one to int16_t would wrap it negative.
constexpr int kMaxStoredCount = INT16_MAX;

// Throws before the caller writes anything, so a list that is too long adds no partial record to
// the stream; a count of 32768 fails with "<what>: 32768 items cannot be stored, at most 32767".
void CheckStorableCount(const char* what, int count) {
  if (count > kMaxStoredCount) {
    throw ESprite(std::string(what) + ": " + std::to_string(count) +
                  " items cannot be stored, at most 32767");
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TFrameRef

void TFrameRef::Assign(const TPersistent* Source) {
  // Any other source goes to the base class.
  const auto* source = dynamic_cast<const TFrameRef*>(Source);
  if (source == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Only the name text is copied, so buffer bytes past it keep what this reference held before,
  // and WriteData stores them.
  SetFrameName(source->FrameName_);
  Sprite_ = source->Sprite_;
  DX_ = source->DX_;
  DY_ = source->DY_;
  DZ_ = source->DZ_;
  Duration_ = source->Duration_;
}

void TFrameRef::DefineProperties(TFiler& Filer) {
  TPersistent::DefineProperties(Filer);
  Filer.DefineBinaryProperty(
      "Data", [this](TStream& stream) { ReadData(stream); },
      [this](TStream& stream) { WriteData(stream); }, true);
}

int TFrameRef::GetFrameIndex() const {
  TFrameList* frames = Sprite_ != nullptr ? Sprite_->GetFrameList() : nullptr;
  return frames != nullptr ? frames->IndexOfFrame(FrameName_.View()) : -1;
}

void TFrameRef::ReadData(TStream& Stream) {
  // The layout is chosen by the sprite's version at the moment of reading, so the sprite's About
  // must already hold the stored value. Without a sprite the version is empty, which sorts before
  // "1.1b", so no DZ is read.
  const std::string version = Sprite_ != nullptr ? Sprite_->GetAboutVersion() : std::string();
  TName stored;
  // The whole fixed buffer is read raw, then passed through SetFrameName, which cuts the name to
  // 80 characters.
  Stream.ReadBuffer(stored.Bytes, sizeof stored.Bytes);
  SetFrameName(stored);
  DX_ = Stream.ReadLE<int16_t>();
  DY_ = Stream.ReadLE<int16_t>();
  // Byte-wise comparison: "1.1" followed by a letter before 'b', and the empty string, come
  // before "1.1b" and mean the layout without DZ.
  DZ_ = std::string_view(version) < kFirstVersionWithDZ ? int16_t(0) : Stream.ReadLE<int16_t>();
  Stream.ReadBuffer(Duration_.Bytes, sizeof Duration_.Bytes);
}

// DZ is always written, so a record read in the older layout is written back in the newer one. It
// reads back correctly only under a version at or above "1.1b".
void TFrameRef::WriteData(TStream& Stream) const {
  Stream.WriteBuffer(FrameName_.Bytes, sizeof FrameName_.Bytes);
  Stream.WriteLE<int16_t>(DX_);
  Stream.WriteLE<int16_t>(DY_);
  Stream.WriteLE<int16_t>(DZ_);
  Stream.WriteBuffer(Duration_.Bytes, sizeof Duration_.Bytes);
}

// ---------------------------------------------------------------------------------------------
// TSequence

TSequence::TSequence(TSequenceOwner* Sprite) : Name_("New Sequence"), Sprite_(Sprite) {}

void TSequence::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TSequence*>(Source);
  if (source == nullptr) {
    TPersistentList::Assign(Source);
    return;
  }
  // Without this check, Clear would empty the source before its steps were copied.
  if (source == this) return;
  Name_.Set(source->Name_.View());
  Sprite_ = source->Sprite_;
  // Steps are replaced, not appended to.
  Clear();
  for (int i = 0; i < source->Count(); ++i) {
    // Each copy resolves its frame through the source's sprite, just taken over.
    auto step = std::make_unique<TFrameRef>(Sprite_);
    step->Assign(source->FrameRefs(i));
    Add(std::move(step));
  }
}

void TSequence::DefineProperties(TFiler& Filer) {
  TPersistentList::DefineProperties(Filer);
  Filer.DefineBinaryProperty(
      "Data", [this](TStream& stream) { ReadData(stream); },
      [this](TStream& stream) { WriteData(stream); }, true);
}

void TSequence::Add(std::unique_ptr<TFrameRef> FrameRef) { Items().Add(std::move(FrameRef)); }

void TSequence::GetStep(int Index, int32_t& FrameIndex, int32_t& DX, int32_t& DY, int32_t& DZ,
                        TReal48& Duration) const {
  // FrameRefs(0) is read here, so index -1 needs at least one step.
  if (Index == -1) {
    // Where a sequence starts: its first frame, standing still.
    const TFrameRef* first = FrameRefs(0);
    DX = DY = DZ = 0;
    Duration = TReal48{};
    FrameIndex = first->GetFrameIndex();
    return;
  }
  const TFrameRef* step = FrameRefs(Index);
  DX = step->GetDX();
  DY = step->GetDY();
  DZ = step->GetDZ();
  Duration = step->Duration();
  FrameIndex = step->GetFrameIndex();
}

// Reading appends to the steps held; call Clear first to replace them.
void TSequence::ReadData(TStream& Stream) {
  Stream.ReadBuffer(Name_.Bytes, sizeof Name_.Bytes);
  // A negative stored count reads no steps.
  const int16_t count = Stream.ReadLE<int16_t>();
  for (int i = 0; i < count; ++i) {
    auto step = std::make_unique<TFrameRef>(Sprite_);
    step->ReadData(Stream);
    Add(std::move(step));
  }
}

void TSequence::WriteData(TStream& Stream) const {
  // Checked before the name is written.
  CheckStorableCount("TSequence.WriteData", Count());
  Stream.WriteBuffer(Name_.Bytes, sizeof Name_.Bytes);
  Stream.WriteLE<int16_t>(int16_t(Count()));
  for (int i = 0; i < Count(); ++i) FrameRefs(i)->WriteData(Stream);
}

// ---------------------------------------------------------------------------------------------
// TSequenceList

void TSequenceList::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TSequenceList*>(Source);
  if (source == nullptr) {
    TPersistentList::Assign(Source);
    return;
  }
  // Guards against clearing the source before it is copied.
  if (source == this) return;
  Sprite_ = source->Sprite_;
  Clear();
  for (int i = 0; i < source->Count(); ++i) {
    auto sequence = std::make_unique<TSequence>(Sprite_);
    sequence->Assign(source->Sequences(i));
    Add(std::move(sequence));
  }
}

void TSequenceList::DefineProperties(TFiler& Filer) {
  TPersistentList::DefineProperties(Filer);
  Filer.DefineBinaryProperty(
      "Data", [this](TStream& stream) { ReadData(stream); },
      [this](TStream& stream) { WriteData(stream); }, true);
}

// A linear scan: when two sequences share a name, the first one always wins.
int TSequenceList::IndexOfSequence(std::string_view Name) const {
  for (int i = 0; i < Count(); ++i) {
    if (Sequences(i)->Name().EqualsIgnoringAsciiCase(Name)) return i;
  }
  return -1;
}

TSequence* TSequenceList::SequenceByName(std::string_view Name) const {
  const int index = IndexOfSequence(Name);
  if (index < 0) throw ESprite("SequenceByName: " + CutName(Name) + " not found");
  return Sequences(index);
}

void TSequenceList::Add(std::unique_ptr<TSequence> Sequence) { Items().Add(std::move(Sequence)); }

void TSequenceList::ReadData(TStream& Stream) {
  // As in TSequence::ReadData, a negative count adds nothing, and sequences already held stay.
  const int16_t count = Stream.ReadLE<int16_t>();
  for (int i = 0; i < count; ++i) {
    auto sequence = std::make_unique<TSequence>(Sprite_);
    sequence->ReadData(Stream);
    Add(std::move(sequence));
  }
}

void TSequenceList::WriteData(TStream& Stream) const {
  CheckStorableCount("TSequenceList.WriteData", Count());
  // The cast cannot wrap, since CheckStorableCount has already rejected counts above 32767.
  Stream.WriteLE<int16_t>(int16_t(Count()));
  for (int i = 0; i < Count(); ++i) Sequences(i)->WriteData(Stream);
}
