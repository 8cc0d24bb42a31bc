#pragma once
// Forms: top-level windows. A form's pixels live in its surface, a pf32bit bitmap of the
// client area; once the form has a window, the surface draws straight into the memory the
// backend shows the window from. Canvas draws on it at any time and what it draws is shown
// after the message being served.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Controls.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : uint32_t {
  biSystemMenu = 1u << 0,
  biMinimize = 1u << 1,
  biMaximize = 1u << 2,
  biHelp = 1u << 3,
};
using TBorderIcons = uint32_t;
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};

// The frame a framed form gets around its client area, in pixels.
constexpr int32_t kFrameWidth = 3;
constexpr int32_t kCaptionHeight = 19;

// A window icon as stored with the form: kept and written back, not drawn.
class TIcon : public TPersistent {
 public:
  const char* ClassName() const override { return "TIcon"; }
  void Assign(const TPersistent* Source) override;
  void DefineProperties(TFiler& Filer) override;
  const std::vector<uint8_t>& Data() const { return Data_; }
  void SetData(std::vector<uint8_t> Data) { Data_ = std::move(Data); }
  bool Empty() const { return Data_.empty(); }

 private:
  std::vector<uint8_t> Data_;
};

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  const char* ClassName() const override { return "TForm"; }
  const TPropertyTable& PublishedProperties() const override;
  void Loaded() override;

  // OnCreate, once: after the form's components have been read. Application.CreateForm and
  // NewForm call it; a form class may call it at the end of its constructor instead.
  void DoCreate();
  // Reads the form file compiled in under ResourceName into this form (no OnCreate).
  void LoadForm(std::string_view ResourceName);
  // Reads a form file's text into this form (tests and tools build forms this way).
  void LoadFormText(std::string_view Text);

  // Left, Top, Width, Height are the outer window; the client area is inside the frame.
  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  void SetClientWidth(int32_t Value) override;
  void SetClientHeight(int32_t Value) override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  // Where the client area is on the screen.
  TRect ClientScreenRect() const;

  TFormBorderStyle BorderStyle() const { return BorderStyle_; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return BorderIcons_; }
  void SetBorderIcons(TBorderIcons Value) { BorderIcons_ = Value; }
  TFormStyle FormStyle() const { return FormStyle_; }
  void SetFormStyle(TFormStyle Value);
  TPosition Position() const { return Position_; }
  void SetPosition(TPosition Value) { Position_ = Value; }
  bool KeyPreview() const { return KeyPreview_; }
  void SetKeyPreview(bool Value) { KeyPreview_ = Value; }
  TIcon& Icon() { return Icon_; }

  void SetVisible(bool Value) override;
  // Shows the form, brings it to the front and gives it the focus.
  void ShowForm();
  // Shows the form and serves messages until ModalResult is set and the form agrees to
  // close; returns ModalResult. Timers keep running; other forms get no input meanwhile.
  // Raises EInvalidOperation "Cannot make a visible window modal" for a visible form.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return ModalResult_; }
  void SetModalResult(TModalResult Value) { ModalResult_ = Value; }
  bool IsModal() const { return Modal_; }
  // A modal form ends with mrCancel; any other asks OnCloseQuery, then OnClose, and hides
  // (the main form ends the program instead).
  void Close();
  bool CloseQuery();
  // Frees the form once the message being served is done (safe from its own handlers).
  void Release();

  // The focused control, or nullptr when the form itself has the focus.
  TWinControl* ActiveControl() const { return ActiveControl_; }
  void SetActiveControl(TWinControl* Control);
  // Moves the focus to the next (or previous) focusable control in tab order, wrapping.
  void SelectNext(bool Forward);
  void SelectFirst();

  // Draws on the client area. Outside paint messages it draws straight onto the window;
  // during one it is clipped to the area being painted.
  TCanvas& Canvas() {
    SizedSurface();
    return *Canvas_;
  }
  // The window's pixels (before there is a window, the form's own, white where nothing drew).
  TBitmap& Surface() { return SizedSurface(); }
  const TBitmap& Surface() const { return *Surface_; }

  // The form's default message handling: WM_ERASEBKGND fills with Color (Result 1),
  // WM_SYSCOMMAND SC_CLOSE closes, WM_CLOSE closes. A form class overrides WndProc for the
  // messages it handles itself and passes the rest on; a form that answers WM_ERASEBKGND
  // without calling the base is never erased.
  void WndProc(TMessage& Message) override;

  void Invalidate() override;
  // Marks Area (client coordinates) for repainting.
  void InvalidateRect(const TRect& Area);
  bool NeedsPaint() const { return !InvalidRect_.IsEmpty(); }
  // Whether the next paint covers all of Area (client coordinates).
  bool PaintDue(const TRect& Area) const;
  // Serves the paint message: erase, OnPaint, then the controls, all clipped to the
  // invalid area.
  void PaintNow();
  // Hands what was drawn since the last present to the backend.
  void Present();

  // The backend's window; 0 before the form was first shown.
  TWindowHandle Handle() const { return Handle_; }
  void HandleNeeded();
  // For GetWindowDC/ReleaseDC: a canvas drawing straight onto the window.
  TCanvas* AcquireWindowCanvas();
  void ReleaseWindowCanvas(TCanvas* Canvas);

  // The canvas the window layer paints controls with.
  TCanvas& ControlCanvas() {
    SizedSurface();
    return *ControlCanvas_;
  }

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnPaint;
  TNotifyEvent OnActivate;
  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;
  TNotifyEvent OnDestroy;

 protected:
  // OnPaint by default.
  void Paint() override;
  void FontChanged() override;
  void ColorChanged() override;
  void BoundsChanged() override;
  void TextChanged() override;
  void UpdateWindowParams();

 private:
  TWindowParams WindowParams() const;
  void ResizeSurface();
  TBitmap& SizedSurface();
  // Repaints everything when the surface's size is no longer Before.
  void SurfaceResized(const TRect& Before);
  int32_t FrameX() const;
  int32_t FrameTop() const;
  int32_t FrameBottom() const;

  TFormBorderStyle BorderStyle_ = bsSizeable;
  TBorderIcons BorderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TFormStyle FormStyle_ = fsNormal;
  TPosition Position_ = poDesigned;
  bool KeyPreview_ = false;
  TIcon Icon_;
  TModalResult ModalResult_ = mrNone;
  bool Modal_ = false;
  TWindowHandle ModalOwner_ = 0;  // the window that was active when ShowModal began
  bool Created_ = false;
  TWinControl* ActiveControl_ = nullptr;
  int32_t ClientWidth_ = 0;
  int32_t ClientHeight_ = 0;

  std::unique_ptr<TBitmap> Surface_;
  std::unique_ptr<TCanvas> Canvas_;
  std::unique_ptr<TCanvas> ControlCanvas_;
  std::vector<std::unique_ptr<TCanvas>> WindowCanvases_;
  TRect InvalidRect_{};
  TRegion Damage_;  // drawn since the last present
  TWindowHandle Handle_ = 0;

  friend class TApplication;
};

// Makes a form with that owner and runs its OnCreate: `NewForm<TfrmPassword>(&Application)`.
template <class T>
T* NewForm(TComponent* Owner) {
  T* form = new T(Owner);
  form->DoCreate();
  return form;
}
