#pragma once
// Labels, edits and buttons, drawn in the classic light-grey bevelled style.

#include <cstdint>
#include <string>

#include "platform/ui/Controls.h"

// Text on a form. With AutoSize (the default) the label takes the size of its caption in its
// font, visible or not, so an invisible label serves to measure text.
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  const char* ClassName() const override { return "TLabel"; }
  const TPropertyTable& PublishedProperties() const override;
  void Loaded() override;

  bool AutoSize() const { return AutoSize_; }
  void SetAutoSize(bool Value);
  // Breaks the caption between words to fit Width; AutoSize then fits only the height.
  bool WordWrap() const { return WordWrap_; }
  void SetWordWrap(bool Value);
  TAlignment Alignment() const { return Alignment_; }
  void SetAlignment(TAlignment Value);
  // Without a background: only the letters are drawn.
  bool Transparent() const { return Transparent_; }
  void SetTransparent(bool Value);
  // "&" marks an accelerator that focuses FocusControl.
  bool ShowAccelChar() const { return ShowAccelChar_; }
  void SetShowAccelChar(bool Value);
  TWinControl* FocusControl() const { return FocusControl_; }
  void SetFocusControl(TWinControl* Value) { FocusControl_ = Value; }
  void Notification(TComponent* AComponent, TOperation Operation) override;

  void Paint() override;

 protected:
  void FontChanged() override;
  void TextChanged() override;

 private:
  void AdjustBounds();
  std::string ShownText() const;

  bool AutoSize_ = true;
  bool WordWrap_ = false;
  TAlignment Alignment_ = taLeftJustify;
  bool Transparent_ = false;
  bool ShowAccelChar_ = true;
  TWinControl* FocusControl_ = nullptr;
};

// A one-line text box: caret, selection, Backspace, Delete, Home, End, arrows (with Shift
// to select); no clipboard. PasswordChar shows every character as that one.
class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);
  const char* ClassName() const override { return "TEdit"; }
  const TPropertyTable& PublishedProperties() const override;

  // UTF-8. Setting it places the caret at the end, selects nothing and fires OnChange when
  // the text differs.
  const std::string& Text() const { return Caption_; }
  void SetText(const std::string& Value);
  char PasswordChar() const { return PasswordChar_; }
  void SetPasswordChar(char Value);
  bool ReadOnly() const { return ReadOnly_; }
  void SetReadOnly(bool Value) { ReadOnly_ = Value; }
  int MaxLength() const { return MaxLength_; }  // in characters; 0 for no limit
  void SetMaxLength(int Value) { MaxLength_ = Value; }
  bool AutoSelect() const { return AutoSelect_; }
  void SetAutoSelect(bool Value) { AutoSelect_ = Value; }

  // Positions count characters (code points), not bytes.
  int SelStart() const { return SelStart_; }
  void SetSelStart(int Value);
  int SelLength() const { return SelLength_; }
  void SetSelLength(int Value);
  std::string SelText() const;
  // Replaces the selection (inserting at the caret when there is none).
  void SetSelText(const std::string& Value);
  void SelectAll();
  void ClearSelection() { SetSelText(""); }
  // The caret: the end of the selection that moves.
  int CaretPos() const { return Caret_; }

  TNotifyEvent OnChange;

  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void CharTyped(uint32_t CodePoint) override;
  bool WantsChars() const override { return true; }
  bool WantsKey(uint16_t Key) const override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DoEnter() override;
  void DoExit() override;
  void Paint() override;

 protected:
  virtual void Change();

 private:
  int Length() const;
  void Select(int Anchor, int Caret);
  void MoveCaret(int To, bool Extend);
  void ReplaceSelection(const std::u32string& Inserted);
  std::string DisplayText() const;
  int CharIndexAt(int32_t X) const;

  char PasswordChar_ = 0;
  bool ReadOnly_ = false;
  int MaxLength_ = 0;
  bool AutoSelect_ = true;
  int SelStart_ = 0;   // the lower end of the selection
  int SelLength_ = 0;
  int Caret_ = 0;      // SelStart_ or SelStart_ + SelLength_
  int32_t Scroll_ = 0; // pixels of text scrolled out on the left
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* AOwner);
  const char* ClassName() const override { return "TButton"; }
  const TPropertyTable& PublishedProperties() const override;

  // Enter clicks the default button unless another button has the focus.
  bool Default() const { return Default_; }
  void SetDefault(bool Value);
  // Esc clicks the cancel button.
  bool Cancel() const { return Cancel_; }
  void SetCancel(bool Value) { Cancel_ = Value; }
  // Set on the form by Click, before OnClick runs.
  TModalResult ModalResult() const { return ModalResult_; }
  void SetModalResult(TModalResult Value) { ModalResult_ = Value; }

  // Shows the default frame: focused, or the default button while no button has the focus.
  bool Active() const;

  void Click() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  bool DialogKey(uint16_t Key, TShiftState Shift) override;
  bool DialogChar(char Char) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DoEnter() override;
  void DoExit() override;
  void Paint() override;

  // Drawn pressed: the mouse or space bar holds it down.
  bool Down() const { return Down_; }

 private:
  void SetDown(bool Value);

  bool Default_ = false;
  bool Cancel_ = false;
  TModalResult ModalResult_ = mrNone;
  bool Down_ = false;
  bool SpaceDown_ = false;
};
