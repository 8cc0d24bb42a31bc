#include "platform/ui/Forms.h"

#include <algorithm>
#include <utility>

#include "platform/core/Filer.h"
#include "platform/core/FormReader.h"
#include "platform/core/Properties.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Registration.h"
#include "platform/ui/Screen.h"

// --- TIcon ----------------------------------------------------------------------------------

void TIcon::Assign(const TPersistent* Source) {
  if (auto* icon = dynamic_cast<const TIcon*>(Source)) {
    Data_ = icon->Data_;
    return;
  }
  if (Source == nullptr) {
    Data_.clear();
    return;
  }
  TPersistent::Assign(Source);
}

void TIcon::DefineProperties(TFiler& Filer) {
  Filer.DefineBinaryProperty(
      "Data",
      [this](TStream& stream) {
        std::vector<uint8_t> bytes(size_t(stream.Size() - stream.Position()));
        if (!bytes.empty()) stream.ReadBuffer(bytes.data(), int64_t(bytes.size()));
        Data_ = std::move(bytes);
      },
      [this](TStream& stream) {
        if (!Data_.empty()) stream.WriteBuffer(Data_.data(), int64_t(Data_.size()));
      },
      !Data_.empty());
}

// --- TForm: life ----------------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  Visible_ = false;
  ParentColor_ = false;
  ParentFont_ = false;
  Color_ = clBtnFace;
  Width_ = 320;
  Height_ = 240;
  // Sized when first drawn on or when the window lends its memory (SizedSurface).
  Surface_ = std::make_unique<TBitmap>();
  Canvas_ = std::make_unique<TCanvas>(*Surface_);
  ControlCanvas_ = std::make_unique<TCanvas>(*Surface_);
  // Whatever draws on the surface, through any canvas, is to be presented.
  Surface_->OnChange = [this](const TRect& area) { Damage_.Add(area); };
  Canvas_->Font().Assign(&Font_);
  Canvas_->Brush().SetColor(Color_);
  Application.AddForm(this);
}

TForm::~TForm() {
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (const std::exception& e) {
      Application.HandleException(this, e);
    }
  }
  // The parts go first, while the surface they paint on still exists.
  DestroyComponents();
  Application.RemoveForm(this);
  if (Handle_ != 0) {
    if (TBackend* backend = CurrentBackend()) backend->DestroyWindow(Handle_);
  }
}

void TForm::DoCreate() {
  if (Created_) return;
  Created_ = true;
  if (OnCreate) OnCreate(this);
}

void TForm::LoadForm(std::string_view ResourceName) {
  RegisterUiClasses();
  ReadFormResource(*this, ResourceName);
}

void TForm::LoadFormText(std::string_view Text) {
  RegisterUiClasses();
  ReadForm(*this, Text);
}

void TForm::Loaded() { TWinControl::Loaded(); }

void TForm::Release() { Application.ReleaseForm(this); }

// --- TForm: geometry ------------------------------------------------------------------------

int32_t TForm::FrameX() const { return BorderStyle_ == bsNone ? 0 : kFrameWidth; }
int32_t TForm::FrameTop() const { return BorderStyle_ == bsNone ? 0 : kFrameWidth + kCaptionHeight; }
int32_t TForm::FrameBottom() const { return BorderStyle_ == bsNone ? 0 : kFrameWidth; }

int32_t TForm::ClientWidth() const { return std::max(Width_ - 2 * FrameX(), 0); }
int32_t TForm::ClientHeight() const { return std::max(Height_ - FrameTop() - FrameBottom(), 0); }

void TForm::SetClientWidth(int32_t Value) { SetBounds(Left_, Top_, Value + 2 * FrameX(), Height_); }

void TForm::SetClientHeight(int32_t Value) {
  SetBounds(Left_, Top_, Width_, Value + FrameTop() + FrameBottom());
}

void TForm::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TForm::BoundsChanged() {
  const TRect before = Surface_->BoundsRect();
  ResizeSurface();
  // A window's backend resizes the memory it lends along with the window.
  UpdateWindowParams();
  SurfaceResized(before);
}

void TForm::ResizeSurface() {
  // Lent memory is the backend's to resize; before there is a window, the next use sizes it.
  if (Surface_->PixelsLent() || Handle_ == 0) return;
  if (Surface_->Width() == ClientWidth() && Surface_->Height() == ClientHeight()) return;
  Surface_->SetSize(ClientWidth(), ClientHeight());
}

// Before the form has a window its surface is memory of its own, sized only when something
// is about to draw on it: a full-screen form that draws nothing before it is shown never
// fills a screen of white only for the window to copy it in.
TBitmap& TForm::SizedSurface() {
  if (Handle_ == 0 && (Surface_->Width() != ClientWidth() || Surface_->Height() != ClientHeight()))
    Surface_->SetSize(ClientWidth(), ClientHeight());
  return *Surface_;
}

void TForm::SurfaceResized(const TRect& Before) {
  if (Surface_->BoundsRect() == Before) return;
  Damage_.Clear();
  Invalidate();
}

TRect TForm::ClientScreenRect() const {
  return Bounds(Left_ + FrameX(), Top_ + FrameTop(), ClientWidth(), ClientHeight());
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == BorderStyle_) return;
  // The client area keeps its size; the frame grows or shrinks around it.
  int32_t clientWidth = ClientWidth();
  int32_t clientHeight = ClientHeight();
  BorderStyle_ = Value;
  SetBounds(Left_, Top_, clientWidth + 2 * FrameX(), clientHeight + FrameTop() + FrameBottom());
  UpdateWindowParams();
}

void TForm::SetFormStyle(TFormStyle Value) {
  if (Value == FormStyle_) return;
  FormStyle_ = Value;
  UpdateWindowParams();
}

// --- TForm: window --------------------------------------------------------------------------

TWindowParams TForm::WindowParams() const {
  TWindowParams params;
  params.ClientBounds = ClientScreenRect();
  params.Title = Caption_;
  params.Border = BorderStyle_ == bsNone ? TWindowBorder::None : TWindowBorder::Dialog;
  params.StayOnTop = FormStyle_ == fsStayOnTop;
  params.Visible = Visible_;
  params.Owner = Modal_ ? ModalOwner_ : 0;
  params.Modal = Modal_;
  return params;
}

void TForm::HandleNeeded() {
  if (Handle_ != 0) return;
  TBackend* backend = CurrentBackend();
  if (backend == nullptr) throw EInvalidOperation("No window backend has been selected");
  const TRect before = Surface_->BoundsRect();
  Handle_ = backend->CreateWindow(WindowParams());
  // From here on the surface is the window's own memory, with what was drawn so far.
  backend->AttachSurface(Handle_, *Surface_);
  // A backend that keeps the window's memory to itself (one that enlarges on the way) leaves
  // the surface as it was, possibly never sized.
  ResizeSurface();
  SurfaceResized(before);
  // None of it has been shown yet.
  Damage_ = TRegion(Surface_->BoundsRect());
}

void TForm::UpdateWindowParams() {
  if (Handle_ == 0) return;
  if (TBackend* backend = CurrentBackend()) backend->UpdateWindow(Handle_, WindowParams());
}

void TForm::TextChanged() { UpdateWindowParams(); }

namespace {

// Where a centred form goes. Over several monitors the screen is their bounding rectangle, and
// its middle may fall on a monitor's edge or on another monitor than the one the user looks
// at: a form centred on the screen is centred on the primary monitor, and only one centred on
// the desktop spans them all. A form has no owner form to centre over here, so those two
// positions take the primary monitor too.
TRect CentringArea(TPosition Position) {
  const TRect desktop{0, 0, Screen.Width(), Screen.Height()};
  if (Position == poDesktopCenter) return desktop;
  const TRect primary = Screen.PrimaryArea();
  return primary.IsEmpty() ? desktop : primary;
}

}  // namespace

void TForm::SetVisible(bool Value) {
  if (IsLoading()) {
    Visible_ = Value;
    return;
  }
  if (Value == Visible_) {
    if (Value && Handle_ != 0) CurrentBackend()->RaiseWindow(Handle_);
    return;
  }
  if (Value) {
    if (Position_ == poScreenCenter || Position_ == poDesktopCenter || Position_ == poMainFormCenter ||
        Position_ == poOwnerFormCenter) {
      const TRect area = CentringArea(Position_);
      SetBounds(area.Left + (area.Width() - Width_) / 2, area.Top + (area.Height() - Height_) / 2, Width_,
                Height_);
    }
    // The window first, still hidden: what OnShow draws then goes straight into the window's
    // memory, and the form's own surface is not held beside it at full size.
    HandleNeeded();
    if (OnShow) OnShow(this);
    Visible_ = true;
    UpdateWindowParams();
    Invalidate();
    CurrentBackend()->RaiseWindow(Handle_);
    if (ActiveControl_ == nullptr || !ActiveControl_->CanFocus()) SelectFirst();
  } else {
    Visible_ = false;
    if (OnHide) OnHide(this);
    UpdateWindowParams();
  }
  Application.FormVisibilityChanged(this);
}

void TForm::ShowForm() { SetVisible(true); }

TModalResult TForm::ShowModal() {
  if (Visible_ || Modal_) throw EInvalidOperation("Cannot make a visible window modal");
  ModalResult_ = mrNone;
  // The form the user was in when this one was asked for: it waits beneath until this closes.
  TForm* owner = Application.ActiveForm();
  ModalOwner_ = owner != nullptr && owner != this ? owner->Handle_ : 0;
  Modal_ = true;
  Application.PushModal(this);
  try {
    ShowForm();
    for (;;) {
      if (Application.Terminated()) {
        ModalResult_ = mrCancel;
        break;
      }
      Application.HandleMessage();
      if (Application.Terminated()) continue;
      if (ModalResult_ != mrNone) {
        if (CloseQuery()) {
          TCloseAction action = caHide;
          if (OnClose) OnClose(this, action);
          if (action != caNone) break;
        }
        ModalResult_ = mrNone;
      }
    }
  } catch (...) {
    Modal_ = false;
    Application.PopModal(this);
    Hide();
    throw;
  }
  Modal_ = false;
  Hide();
  Application.PopModal(this);
  // The caller draws on, right after the loop's last present.
  if (TBackend* backend = CurrentBackend()) backend->PrepareToDraw();
  return ModalResult_;
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (Modal_) {
    ModalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (Application.MainForm() == this) {
    Application.Terminate();
  } else if (action == caFree) {
    Hide();
    Release();
  } else {
    Hide();
  }
}

// --- TForm: focus ---------------------------------------------------------------------------

namespace {

void CollectTabStops(const TWinControl& parent, std::vector<TWinControl*>& stops) {
  for (TWinControl* c : parent.TabList()) {
    if (c->TabStop() && c->CanFocus()) stops.push_back(c);
    if (c->Showing() && c->Enabled()) CollectTabStops(*c, stops);
  }
}

template <class F>
void ForEachControl(TWinControl& parent, F&& visit) {
  for (int i = 0; i < parent.ControlCount(); ++i) {
    TControl* c = parent.Controls(i);
    visit(*c);
    if (auto* win = dynamic_cast<TWinControl*>(c)) ForEachControl(*win, visit);
  }
}

}  // namespace

void TForm::SetActiveControl(TWinControl* Control) {
  if (Control == this) Control = nullptr;
  if (Control == ActiveControl_) return;
  TWinControl* previous = ActiveControl_;
  ActiveControl_ = Control;
  if (previous != nullptr) previous->DoExit();
  if (Control != nullptr && ActiveControl_ == Control) Control->DoEnter();
  // Which button shows the default frame depends on where the focus is.
  ForEachControl(*this, [](TControl& c) {
    if (dynamic_cast<TWinControl*>(&c) != nullptr) c.Invalidate();
  });
}

void TForm::SelectNext(bool Forward) {
  std::vector<TWinControl*> stops;
  CollectTabStops(*this, stops);
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), ActiveControl_);
  size_t n = stops.size();
  size_t next;
  if (it == stops.end()) {
    next = Forward ? 0 : n - 1;
  } else {
    size_t index = size_t(it - stops.begin());
    next = Forward ? (index + 1) % n : (index + n - 1) % n;
  }
  SetActiveControl(stops[next]);
}

void TForm::SelectFirst() {
  std::vector<TWinControl*> stops;
  CollectTabStops(*this, stops);
  if (!stops.empty()) SetActiveControl(stops.front());
}

// --- TForm: painting ------------------------------------------------------------------------

void TForm::Invalidate() { InvalidateRect(ClientRect()); }

void TForm::InvalidateRect(const TRect& Area) {
  TRect clipped;
  if (!IntersectRect(clipped, Area, ClientRect())) return;
  UnionRect(InvalidRect_, InvalidRect_, clipped);
}

bool TForm::PaintDue(const TRect& Area) const {
  TRect common;
  return IntersectRect(common, Area, InvalidRect_) && common == Area;
}

void TForm::PaintNow() {
  TRect area;
  bool any = IntersectRect(area, InvalidRect_, ClientRect());
  InvalidRect_ = TRect{};
  if (!any) return;
  // Both canvases are clipped to the area, and get their state back however painting ends.
  TPainter canvas(*Canvas_);
  TPainter controls(*ControlCanvas_);
  canvas.SetClip(area);
  controls.SetClip(area);
  TMessage erase{WM_ERASEBKGND, 0, 0, 0};
  WndProc(erase);
  canvas.SetClip(area);
  Paint();
  PaintChildren(area);
}

void TForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: {
      ControlCanvas_->Brush().SetStyle(bsSolid);
      ControlCanvas_->Brush().SetColor(Color_);
      ControlCanvas_->FillRect(ControlCanvas_->ClipRect());
      Message.Result = 1;
      break;
    }
    case WM_SYSCOMMAND:
      if ((Message.WParam & 0xFFF0) == SC_CLOSE) Close();
      break;
    case WM_CLOSE:
      Close();
      break;
    default:
      TWinControl::WndProc(Message);
      break;
  }
}

void TForm::Present() {
  if (Handle_ == 0 || Damage_.Empty()) return;
  TBackend* backend = CurrentBackend();
  if (backend == nullptr) return;
  backend->Present(Handle_, Damage_);
  // Cleared, not replaced: the rectangles' memory serves the next wake-up's damage.
  Damage_.Clear();
}

TCanvas* TForm::AcquireWindowCanvas() {
  auto canvas = std::make_unique<TCanvas>(SizedSurface());
  WindowCanvases_.push_back(std::move(canvas));
  return WindowCanvases_.back().get();
}

void TForm::ReleaseWindowCanvas(TCanvas* Canvas) {
  WindowCanvases_.erase(std::remove_if(WindowCanvases_.begin(), WindowCanvases_.end(),
                                       [Canvas](const auto& c) { return c.get() == Canvas; }),
                        WindowCanvases_.end());
}

void TForm::FontChanged() {
  TWinControl::FontChanged();
  Canvas_->Font().Assign(&Font_);
}

void TForm::ColorChanged() {
  TWinControl::ColorChanged();
  Canvas_->Brush().SetColor(Color_);
}

// --- TForm: stored settings -----------------------------------------------------------------

const TPropertyTable& TForm::PublishedProperties() const {
  static const TEnumNames borderStyles{"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                                       "bsSizeToolWin"};
  static const TEnumNames borderIcons{"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};
  static const TEnumNames formStyles{"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"};
  static const TEnumNames positions{"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                    "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                                    "poOwnerFormCenter"};
  static const TPropertyTable Table =
      TProperties<TForm>(TWinControl::PublishedProperties())
          .Enum("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle, borderStyles)
          .Set("BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons, borderIcons)
          .Enum("FormStyle", &TForm::FormStyle, &TForm::SetFormStyle, formStyles)
          .Enum("Position", &TForm::Position, &TForm::SetPosition, positions)
          .Boolean("KeyPreview", &TForm::KeyPreview, &TForm::SetKeyPreview)
          .Object("Icon", [](TForm& f) -> TIcon& { return f.Icon(); })
          .Integer("ModalResult", &TForm::ModalResult, &TForm::SetModalResult)
          // Written by form designers; nothing here depends on them.
          .Integer("PixelsPerInch", nullptr, [](TForm&, int32_t) {})
          .Integer("TextHeight", nullptr, [](TForm&, int32_t) {})
          .Boolean("OldCreateOrder", nullptr, [](TForm&, bool) {})
          .Boolean("Scaled", nullptr, [](TForm&, bool) {})
          .Event("OnCreate", &TForm::OnCreate)
          .Event("OnShow", &TForm::OnShow)
          .Event("OnHide", &TForm::OnHide)
          .Event("OnPaint", &TForm::OnPaint)
          .Event("OnActivate", &TForm::OnActivate)
          .Event("OnCloseQuery", &TForm::OnCloseQuery)
          .Event("OnClose", &TForm::OnClose)
          .Event("OnDestroy", &TForm::OnDestroy);
  return Table;
}
