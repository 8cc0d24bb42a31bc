#pragma once
// The sprite component: named frames and sequences, shown at a place and depth, registered
// with a sprite box that draws it, or drawn straight onto its owner form. Every visible change
// goes through Plot, which lets the application adjust the target first (OnMove, OnMove3D).

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Events.h"
#include "platform/ui/Timer.h"
#include "toolkit/Sprframe.h"
#include "toolkit/Sprsqnce.h"

class TSpriteBox;
class TSprite;
class TForm;

enum TPlot { BufferBackground, PlotTransparent };

// A set of TPlot, held in one byte: bit 0 BufferBackground, bit 1 PlotTransparent.
class TPlotMode {
 public:
  constexpr TPlotMode() = default;
  constexpr TPlotMode(std::initializer_list<TPlot> Elements) {
    for (TPlot element : Elements) Bits_ |= uint8_t(1u << element);
  }
  constexpr explicit TPlotMode(uint32_t Bits) : Bits_(uint8_t(Bits & 3u)) {}
  constexpr explicit operator uint32_t() const { return Bits_; }

  constexpr bool Contains(TPlot Element) const { return (Bits_ & (1u << Element)) != 0; }
  friend constexpr bool operator==(TPlotMode, TPlotMode) = default;

 private:
  uint8_t Bits_ = 0;
};

enum THitTest { htNone, htRect, htPixel };

using TOnMoveEvent = std::function<void(TObject* Sender, int32_t& X, int32_t& Y)>;
using TOnMove3DEvent = std::function<void(TObject* Sender, int32_t& X, int32_t& Y, int32_t& Z)>;
using TOnFinishSequence = std::function<void(TObject* Sender, int32_t& RepeatCount)>;
using TOnHitEvent = std::function<void(TObject* Sender, TSprite* HitWhom)>;

class TSprite : public TVSprite, public TSequenceOwner {
 public:
  static constexpr const char* kVersion = "1.1e";
  static constexpr TPlotMode kDefaultPlotmode{BufferBackground, PlotTransparent};

  explicit TSprite(TComponent* AOwner);
  // Releases the lists (unless shared) and leaves the box. The last image stays on the
  // screen until the box redraws that area.
  ~TSprite() override;

  // A hidden, idle sprite of class T that shares Source's frame and sequence lists, owned by
  // Source's owner (by the caller when Source has none). It must be freed before Source.
  template <class T = TSprite>
  static T* CreateCopy(TSprite& Source) {
    auto copy = std::make_unique<T>(Source.Owner());
    static_cast<TSprite&>(*copy).CopyFrom(Source);
    // With an owner, the owner already holds it and frees it.
    return copy.release();
  }

  const char* ClassName() const override { return "TSprite"; }
  const TPropertyTable& PublishedProperties() const override;

  // TVSprite: each setter plots, and does nothing when the value is unchanged.
  void SetVisible(bool Value) override;
  void SetX(int32_t Value) override;
  void SetY(int32_t Value) override;
  void SetZ(int32_t Value) override;
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  void DrawTo(TCanvas& Canvas, int32_t X, int32_t Y, const TRect& Origin) override;
  void DrawScaledTo(TCanvas& Canvas, int32_t X, int32_t Y, const TRect& Origin, double Scale) override;

  // TSequenceOwner
  TFrameList* GetFrameList() const override { return FrameList_; }
  std::string GetAboutVersion() const override { return About_; }

  // For the application.
  void Show(std::string_view FrameName);
  void Hide();
  // Plots the visible sprite in place; a hidden one is left alone.
  void Redraw();
  // Always plots, also to the current place, so OnMove always runs.
  void MoveTo(int32_t X, int32_t Y);
  void MoveBy(int32_t DX, int32_t DY);

  // Playback. Name is a sequence name or "name:step"; ARepeatCount passes, -1 endless.
  void PlaySequence(std::string_view Name, int32_t ARepeatCount);
  void StopSequence();

  // Published properties.
  std::string GetAbout() const { return kVersion; }
  // The version the stored sequence data was written by; nothing else changes.
  void SetAbout(const std::string& Value) { About_ = Value; }
  const std::string& About() const { return About_; }
  TColor GetTransparent() const { return FrameList_->TransparentColor(); }
  void SetTransparent(TColor Color) { FrameList_->SetTransparentColor(Color); }
  TSpriteBox* SpriteBox() const { return SpriteBox_; }
  void SetSpriteBox(TSpriteBox* Box);
  THitTest HitTest() const { return HitTest_; }
  void SetHitTest(THitTest Value) { HitTest_ = Value; }
  TPlotMode Plotmode() const { return Plotmode_; }
  void SetPlotmode(TPlotMode Value) { Plotmode_ = Value; }
  TFrameList& FrameList() const { return *FrameList_; }
  void SetFrameList(const TFrameList* List);
  TSequenceList& SequenceList() const { return *SequenceList_; }
  // Also ends playback, whose sequence the copy may have freed.
  void SetSequenceList(const TSequenceList* List);
  std::string GetCurrentFrame() const;
  // Empty and "None" select nothing; an unknown name raises ESprite.
  void SetCurrentFrame(std::string_view Name);
  int32_t FrameIndex() const { return FrameIndex_; }
  // -1 keeps the current frame; outside the list raises ESprite.
  void SetFrameIndex(int32_t Index);
  bool MirrorX() const { return MirrorX_; }
  void SetMirrorX(bool Value);
  bool MirrorY() const { return MirrorY_; }
  void SetMirrorY(bool Value);

  TOnMoveEvent OnMove;
  TOnMove3DEvent OnMove3D;
  TOnFinishSequence OnFinishSequence;
  TOnHitEvent OnHit;

  // State for the scene and for tests.
  TSequence* Sequence() const { return Sequence_; }
  int32_t StepIndex() const { return StepIndex_; }
  int32_t RepeatCount() const { return RepeatCount_; }
  void SetRepeatCount(int32_t Value) { RepeatCount_ = Value; }
  TTimer& SequenceTimer() const { return *SequenceTimer_; }
  // The mask strip holding the current frame's mask; nullptr without a current frame.
  TIOBitmap* CurrentMask() const;
  bool SharedLists() const { return SharedLists_; }
  const TBitmap* BackgroundBuffer() const { return BackgroundBuffer_.get(); }

  // Internal to the toolkit, public for the sprite box and subclasses.
  // Makes the named sequence current at step 0; empty selects none. The timer is untouched.
  void SelectSequence(std::string_view Name);
  std::string CurrentSequenceName() const;
  // One step of playback: the sequence timer's handler.
  void TimerTick(TObject* Sender);
  // Stores Value as the depth without drawing, and keeps the box's order.
  void AssignZ(int32_t Value);

 protected:
  // Virtual in this order: the hit test after each plot that leaves the sprite visible, then
  // the copying half of CreateCopy, which runs on a freshly constructed sprite.
  virtual void CheckHits();
  virtual void CopyFrom(TSprite& Source);

  // Shows frame AIndex (-1: none) at AX, AY, depth AZ, visible or not: every change ends here.
  void Plot(int32_t AX, int32_t AY, int32_t AZ, int32_t AIndex, bool AVisible);

 private:
  struct TPlotState;
  TCanvas& PlotSurface();
  TForm& OwnerForm() const;
  void PrepareBackgroundBuffer();
  void UpdateThroughBox(const TPlotState& State);
  void UpdateOnForm(TCanvas& Form, const TPlotState& State);
  bool Transparent() const { return Plotmode_.Contains(PlotTransparent); }
  void CheckPlayable(TSequence& Sequence, std::string_view Name, int32_t Start) const;
  void ArmForStep(const TReal48& Duration);
  bool OpaqueOverlap(const TSprite& Other, const TRect& Common) const;

  std::string About_ = kVersion;
  std::unique_ptr<TFrameList> OwnedFrameList_;
  std::unique_ptr<TSequenceList> OwnedSequenceList_;
  TFrameList* FrameList_ = nullptr;
  TSequenceList* SequenceList_ = nullptr;
  TSequence* Sequence_ = nullptr;
  TPlotMode Plotmode_ = kDefaultPlotmode;
  int32_t FrameIndex_ = -1;
  std::unique_ptr<TTimer> SequenceTimer_;
  int32_t RepeatCount_ = 0;
  int32_t StepIndex_ = 0;
  bool SharedLists_ = false;
  TSpriteBox* SpriteBox_ = nullptr;
  THitTest HitTest_ = htNone;
  bool MirrorY_ = false;
  bool MirrorX_ = false;
  std::unique_ptr<TBitmap> BackgroundBuffer_;
  // Where a move without a box is composed off screen; the sprite's own, grown as needed.
  std::unique_ptr<TBitmap> Scratch_;
  bool Restarted_ = false;
};

// Makes TSprite and TSpriteBox known to the form reader; calling it again does nothing.
void RegisterSpriteClasses();
