#pragma once
// Sequences of a sprite and the abstract sprite.
//
// A sequence is a named list of steps; each step names a frame of the sprite's frame list and
// says how far the sprite moves and how long the step lasts. Steps are resolved to frame
// indices each time they are asked for, so frames and sequences load and change
// independently. The sequence classes see their sprite only through TSequenceOwner.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Exceptions.h"
#include "platform/core/Name.h"
#include "platform/core/Persistent.h"
#include "platform/core/Real48.h"
#include "toolkit/Sprframe.h"

class TStream;

// Errors of sprites and of the sequence lookups they make.
class ESprite : public Exception {
 public:
  using Exception::Exception;
};

// What sequences need of the sprite that owns them: the frame list that resolves frame
// names, and the version string that decides the layout of a stored sequence list.
class TSequenceOwner {
 public:
  virtual ~TSequenceOwner() = default;
  // May be nullptr: references then resolve to no frame.
  virtual TFrameList* GetFrameList() const = 0;
  // The sprite's About value ("1.1e" for a new sprite, the stored value once a form is read).
  virtual std::string GetAboutVersion() const = 0;
};

// Lists stored by a version that compares below this one lack the DZ field of each step.
inline constexpr std::string_view kFirstVersionWithDZ = "1.1b";

// One step of a sequence.
class TFrameRef : public TPersistent {
 public:
  explicit TFrameRef(TSequenceOwner* Sprite = nullptr) : Sprite_(Sprite) {}

  const char* ClassName() const override { return "TFrameRef"; }
  // From another reference: frame name, sprite, moves and duration.
  void Assign(const TPersistent* Source) override;
  // The binary property Data: one reference record.
  void DefineProperties(TFiler& Filer) override;

  const TName& FrameName() const { return FrameName_; }
  // Cut to 80 characters; the name buffer's bytes after the name stay as they were.
  void SetFrameName(const TName& Name) { FrameName_.Set(Name.View()); }
  void SetFrameName(std::string_view Name) { FrameName_.Set(Name); }

  TSequenceOwner* Sprite() const { return Sprite_; }
  void SetSprite(TSequenceOwner* Sprite) { Sprite_ = Sprite; }

  // The index of the frame in the sprite's frame list, looked up anew on every call; -1 when
  // the list has no such frame, and when there is no sprite or no list to ask.
  int GetFrameIndex() const;

  int32_t GetDX() const { return DX_; }
  int32_t GetDY() const { return DY_; }
  int32_t GetDZ() const { return DZ_; }
  void SetDX(int16_t Value) { DX_ = Value; }
  void SetDY(int16_t Value) { DY_ = Value; }
  void SetDZ(int16_t Value) { DZ_ = Value; }
  // Seconds.
  const TReal48& Duration() const { return Duration_; }
  void SetDuration(const TReal48& Value) { Duration_ = Value; }

  // The 81-byte frame name buffer, DX, DY, DZ (absent in the layout of versions below
  // "1.1b", read as 0) and the six bytes of the duration. Writing always writes DZ.
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream) const;

 private:
  TName FrameName_;
  TSequenceOwner* Sprite_ = nullptr;
  int16_t DX_ = 0;
  int16_t DY_ = 0;
  int16_t DZ_ = 0;
  TReal48 Duration_;
};

// A named animation: its steps, owned, in order.
class TSequence : public TPersistentList {
 public:
  // Named "New Sequence", without steps.
  explicit TSequence(TSequenceOwner* Sprite = nullptr);

  const char* ClassName() const override { return "TSequence"; }
  // From another sequence: its name, its sprite and copies of its steps.
  void Assign(const TPersistent* Source) override;
  // The binary property Data: one sequence record.
  void DefineProperties(TFiler& Filer) override;

  const TName& Name() const { return Name_; }
  // Cut to 80 characters; a shorter name leaves the older buffer bytes behind it, and they
  // are stored with the list ("Slaan" in the buffer of "New Sequence" keeps "equence").
  void SetName(std::string_view Name) { Name_.Set(Name); }

  TSequenceOwner* Sprite() const { return Sprite_; }
  void SetSprite(TSequenceOwner* Sprite) { Sprite_ = Sprite; }

  TFrameRef* FrameRefs(int Index) const { return ItemAs<TFrameRef>(Index); }
  // Appends a step; the sequence owns it from then on.
  void Add(std::unique_ptr<TFrameRef> FrameRef);

  // The step at Index: its frame's index (-1 when missing), moves and duration. Index -1
  // gives the first step's frame with no move and no duration. EListError outside the steps.
  void GetStep(int Index, int32_t& FrameIndex, int32_t& DX, int32_t& DY, int32_t& DZ,
               TReal48& Duration) const;

  // The 81-byte name buffer as held, the step count and every step's record. Reading appends.
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream) const;

 private:
  TName Name_;
  TSequenceOwner* Sprite_ = nullptr;
};

// A sprite's sequences, owned, found by name with the ASCII letters compared without case.
class TSequenceList : public TPersistentList {
 public:
  explicit TSequenceList(TSequenceOwner* Sprite = nullptr) : Sprite_(Sprite) {}

  const char* ClassName() const override { return "TSequenceList"; }
  // From another list: its sprite and copies of its sequences, which then resolve their
  // frames through that sprite.
  void Assign(const TPersistent* Source) override;
  // The binary property Data: the whole list, stored even when empty.
  void DefineProperties(TFiler& Filer) override;

  TSequenceOwner* Sprite() const { return Sprite_; }

  TSequence* Sequences(int Index) const { return ItemAs<TSequence>(Index); }
  // The first sequence of that name (cut to 80, a to z matching A to Z), -1 if none.
  int IndexOfSequence(std::string_view Name) const;
  // The sequence of that name; ESprite "SequenceByName: <name> not found" otherwise.
  TSequence* SequenceByName(std::string_view Name) const;
  // Appends a sequence; the list owns it from then on.
  void Add(std::unique_ptr<TSequence> Sequence);

  // The sequence count and every sequence's record. Reading appends to the sequences held.
  void ReadData(TStream& Stream);
  void WriteData(TStream& Stream) const;

 private:
  TSequenceOwner* Sprite_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The abstract sprite (TVSprite) joins this unit here.
#include "toolkit/VSprite.h"
