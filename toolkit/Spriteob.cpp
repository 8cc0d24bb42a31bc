// The sprite component: construction, copying, destruction, published properties and the
// operations the application calls. Plotting and playback have files of their own.

#include "toolkit/Spriteob.h"

#include <string>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Name.h"
#include "platform/core/Properties.h"
#include "toolkit/Spritbox.h"

TSprite::TSprite(TComponent* AOwner)
    : TVSprite(AOwner),
      OwnedFrameList_(std::make_unique<TFrameList>(clBlack)),
      OwnedSequenceList_(std::make_unique<TSequenceList>(this)),
      FrameList_(OwnedFrameList_.get()),
      SequenceList_(OwnedSequenceList_.get()),
      SequenceTimer_(std::make_unique<TTimer>(nullptr)) {
  SequenceTimer_->SetEnabled(false);
  SequenceTimer_->OnTimer = [this](TObject* Sender) { TimerTick(Sender); };
}

TSprite::~TSprite() {
  Sequence_ = nullptr;
  if (!SharedLists_) {
    OwnedFrameList_.reset();
    OwnedSequenceList_.reset();
  }
  FrameList_ = nullptr;
  SequenceList_ = nullptr;
  if (SpriteBox_ != nullptr) SpriteBox_->RemoveSprite(this);
  SpriteBox_ = nullptr;
  SequenceTimer_.reset();
  BackgroundBuffer_.reset();
  Scratch_.reset();
}

void TSprite::CopyFrom(TSprite& Source) {
  OwnedSequenceList_.reset();
  OwnedFrameList_.reset();
  FrameList_ = Source.FrameList_;
  SequenceList_ = Source.SequenceList_;
  SharedLists_ = true;
  SetSpriteBox(Source.SpriteBox_);
  TVSprite::SetX(Source.GetX());
  TVSprite::SetY(Source.GetY());
  AssignZ(Source.GetZ());
  HitTest_ = Source.HitTest_;
  SelectSequence(Source.CurrentSequenceName());
  RepeatCount_ = Source.RepeatCount_;
  About_ = Source.GetAbout();
  // Still hidden: these select and store without drawing.
  SetFrameIndex(Source.FrameIndex_);
  SetMirrorX(Source.MirrorX_);
  SetMirrorY(Source.MirrorY_);
  Plotmode_ = Source.Plotmode_;
  SetTag(Source.Tag());
  if (Source.BackgroundBuffer_) {
    BackgroundBuffer_ = std::make_unique<TBitmap>();
    BackgroundBuffer_->Assign(Source.BackgroundBuffer_.get());
  }
  OnMove = Source.OnMove;
  OnMove3D = Source.OnMove3D;
  OnFinishSequence = Source.OnFinishSequence;
  OnHit = Source.OnHit;
}

// ---------------------------------------------------------------------------------------------
// Published properties

namespace {

const TEnumNames& HitTestNames() {
  static const TEnumNames names{"htNone", "htRect", "htPixel"};
  return names;
}

const TEnumNames& PlotNames() {
  static const TEnumNames names{"BufferBackground", "PlotTransparent"};
  return names;
}

}  // namespace

const TPropertyTable& TSprite::PublishedProperties() const {
  // The order is the order a form applies them in: a sprite joins its box, gets its frames,
  // reads its sequences under the stored About version, and only then selects its frame.
  static const TPropertyTable Table =
      TProperties<TSprite>(TVSprite::PublishedProperties())
          .String("About", &TSprite::GetAbout, &TSprite::SetAbout)
          .Color("Transparent", &TSprite::GetTransparent, &TSprite::SetTransparent)
          .Component("SpriteBox", &TSprite::SpriteBox, &TSprite::SetSpriteBox)
          .Enum("HitTest", &TSprite::HitTest, &TSprite::SetHitTest, HitTestNames())
          .Set("Plotmode", &TSprite::Plotmode, &TSprite::SetPlotmode, PlotNames())
          .StoredWhen([](const TSprite& s) { return s.Plotmode() != kDefaultPlotmode; })
          .Object("FrameList", [](TSprite& s) -> TFrameList& { return s.FrameList(); })
          .Object("SequenceList", [](TSprite& s) -> TSequenceList& { return s.SequenceList(); })
          .String("CurrentFrame", &TSprite::GetCurrentFrame,
                  [](TSprite& s, const std::string& name) { s.SetCurrentFrame(name); })
          .StoredWhen([](const TSprite& s) { return !s.GetCurrentFrame().empty(); })
          .Integer("FrameIndex", &TSprite::FrameIndex, &TSprite::SetFrameIndex)
          .Boolean("MirrorX", &TSprite::MirrorX, &TSprite::SetMirrorX)
          .Boolean("MirrorY", &TSprite::MirrorY, &TSprite::SetMirrorY)
          .Event("OnMove", &TSprite::OnMove)
          .Event("OnMove3D", &TSprite::OnMove3D)
          .Event("OnFinishSequence", &TSprite::OnFinishSequence)
          .Event("OnHit", &TSprite::OnHit);
  return Table;
}

void TSprite::SetSpriteBox(TSpriteBox* Box) {
  // Leaving and joining again also when Box is the current box: the sprite then goes on top
  // of the sprites of its depth, as a newcomer would.
  if (SpriteBox_ != nullptr) SpriteBox_->RemoveSprite(this);
  SpriteBox_ = Box;
  if (Box != nullptr) Box->AddSprite(this);
}

void TSprite::SetFrameList(const TFrameList* List) {
  if (List == FrameList_) return;
  if (List == nullptr) {
    FrameList_->Clear();
  } else {
    FrameList_->Assign(List);
  }
}

void TSprite::SetSequenceList(const TSequenceList* List) {
  if (List == SequenceList_) return;
  // The copy frees the sequence being played: playback ends rather than keep a dangling step.
  SequenceTimer_->SetEnabled(false);
  Sequence_ = nullptr;
  StepIndex_ = 0;
  if (List == nullptr) {
    SequenceList_->Clear();
  } else {
    SequenceList_->Assign(List);
  }
}

std::string TSprite::GetCurrentFrame() const {
  if (FrameIndex_ == -1) return {};
  return FrameList_->Frames(FrameIndex_)->Name().Str();
}

void TSprite::SetCurrentFrame(std::string_view Name) {
  const std::string name = CutName(Name);
  if (name.empty() || name == "None") return;
  const int index = FrameList_->IndexOfFrame(name);
  if (index == -1) throw ESprite("Frame not found: " + name);
  SetFrameIndex(index);
}

void TSprite::SetFrameIndex(int32_t Index) {
  // -1 never clears: once shown, a frame is only ever replaced by another.
  if (Index == -1) return;
  const int count = FrameList_->Count();
  if (Index < -1 || Index >= count) {
    throw ESprite("Frameindex should be between -1 and " + std::to_string(count - 1));
  }
  Plot(GetX(), GetY(), GetZ(), Index, Visible());
}

void TSprite::SetMirrorX(bool Value) {
  if (Value == MirrorX_) return;
  MirrorX_ = Value;
  Redraw();
}

void TSprite::SetMirrorY(bool Value) {
  if (Value == MirrorY_) return;
  MirrorY_ = Value;
  Redraw();
}

// ---------------------------------------------------------------------------------------------
// TVSprite overrides

void TSprite::SetVisible(bool Value) {
  if (Value != Visible()) Plot(GetX(), GetY(), GetZ(), FrameIndex_, Value);
}

// The comparisons are with the stored 16-bit value read back, so a value that only wraps to
// the current one still plots.
void TSprite::SetX(int32_t Value) {
  if (Value != GetX()) Plot(Value, GetY(), GetZ(), FrameIndex_, Visible());
}

void TSprite::SetY(int32_t Value) {
  if (Value != GetY()) Plot(GetX(), Value, GetZ(), FrameIndex_, Visible());
}

void TSprite::SetZ(int32_t Value) {
  if (Value != GetZ()) Plot(GetX(), GetY(), Value, FrameIndex_, Visible());
}

int32_t TSprite::GetWidth() const {
  return FrameIndex_ == -1 ? -1 : FrameList_->Frames(FrameIndex_)->FrameWidth();
}

int32_t TSprite::GetHeight() const {
  return FrameIndex_ == -1 ? -1 : FrameList_->Frames(FrameIndex_)->FrameHeight();
}

void TSprite::DrawTo(TCanvas& Canvas, int32_t X, int32_t Y, const TRect& Origin) {
  DrawScaledTo(Canvas, X, Y, Origin, 1.0);
}

void TSprite::DrawScaledTo(TCanvas& Canvas, int32_t X, int32_t Y, const TRect& Origin, double Scale) {
  if (FrameIndex_ == -1) return;
  FrameList_->Frames(FrameIndex_)
      ->DrawEx(Canvas, Origin.Left + X, Origin.Top + Y, MirrorX_, MirrorY_, Transparent(), Scale);
}

// ---------------------------------------------------------------------------------------------
// Operations for the application

void TSprite::Show(std::string_view FrameName) {
  SetCurrentFrame(FrameName);
  SetVisible(true);
}

void TSprite::Hide() { SetVisible(false); }

void TSprite::Redraw() {
  if (Visible()) Plot(GetX(), GetY(), GetZ(), FrameIndex_, true);
}

void TSprite::MoveTo(int32_t X, int32_t Y) { Plot(X, Y, GetZ(), FrameIndex_, Visible()); }

void TSprite::MoveBy(int32_t DX, int32_t DY) { MoveTo(GetX() + DX, GetY() + DY); }

void TSprite::AssignZ(int32_t Value) {
  if (Value == GetZ()) return;
  TVSprite::SetZ(Value);
  if (SpriteBox_ != nullptr) SpriteBox_->ReorderSprite(this);
}

void RegisterSpriteClasses() {
  if (FindComponentClass("TSprite") != nullptr) return;
  RegisterComponentClass<TSprite>("TSprite");
  RegisterComponentClass<TSpriteBox>("TSpriteBox");
}
