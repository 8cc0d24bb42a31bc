/*
 * A single-line text box. Its text lives in Caption_ as UTF-8, while the selection, caret and
 * scroll are counted in code points of the decoded text. Typing, keys and clicks all end in Select
 * or ReplaceSelection. These clamp positions, trim insertions to MaxLength and fire OnChange only
 * when the text really changed. Paint works out the horizontal scroll from the caret each time it
 * draws, and CharIndexAt reads that same Scroll_ back, so a click is mapped with the scroll of the
 * last paint.
 */
#include <algorithm>

#include "platform/core/Properties.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/Text.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Style.h"
#include "platform/core/Utf8.h"

namespace {

constexpr int32_t kEdge = 2;    // the sunken border
constexpr int32_t kMargin = 1;  // between border and text

}  // namespace

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  Width_ = 121;
  Height_ = 21;
  TabStop_ = true;
  ParentColor_ = false;
  Color_ = clWindow;
}

// Counts code points, not bytes: a text of "é" is two bytes long but has length 1.
int TEdit::Length() const { return int(DecodeUtf8(Caption_).size()); }

void TEdit::SetText(const std::string& Value) {
  if (Value == Caption_) return;
  Caption_ = Value;
  int length = Length();
  // Setting the text puts the caret after its end with nothing selected.
  Select(length, length);
  Invalidate();
  Change();
}

void TEdit::SetPasswordChar(char Value) {
  if (Value == PasswordChar_) return;
  PasswordChar_ = Value;
  Invalidate();
}

void TEdit::Change() {
  if (OnChange) OnChange(this);
}

// Anchor is the fixed end and Caret the moving one; the selection is whatever lies between them.
// Example: Select(5, 2) on a 4-character text clamps Anchor to 4 and gives SelStart 2, SelLength 2
// and the caret at 2.
void TEdit::Select(int Anchor, int Caret) {
  int length = Length();
  Anchor = std::clamp(Anchor, 0, length);
  Caret = std::clamp(Caret, 0, length);
  SelStart_ = std::min(Anchor, Caret);
  SelLength_ = std::abs(Caret - Anchor);
  Caret_ = Caret;
  Invalidate();
}

void TEdit::SetSelStart(int Value) { Select(Value, Value); }

// A negative length counts as 0 and collapses the selection at SelStart.
void TEdit::SetSelLength(int Value) { Select(SelStart_, SelStart_ + std::max(Value, 0)); }

void TEdit::SelectAll() { Select(0, Length()); }

std::string TEdit::SelText() const {
  std::u32string text = DecodeUtf8(Caption_);
  return EncodeUtf8(std::u32string_view(text).substr(size_t(SelStart_), size_t(SelLength_)));
}

void TEdit::SetSelText(const std::string& Value) { ReplaceSelection(DecodeUtf8(Value)); }

void TEdit::ReplaceSelection(const std::u32string& Inserted) {
  std::u32string text = DecodeUtf8(Caption_);
  std::u32string insert = Inserted;
  if (MaxLength_ > 0) {
    // Room is the space left once the selection is gone: MaxLength 10, a text of 8 and a selection
    // of 3 leave 5. The max with 0 stops a text already over the limit from giving a negative
    // room.
    size_t room = size_t(std::max(0, MaxLength_ - int(text.size()) + SelLength_));
    if (insert.size() > room) insert.resize(room);
  }
  text.replace(size_t(SelStart_), size_t(SelLength_), insert);
  std::string updated = EncodeUtf8(text);
  int caret = SelStart_ + int(insert.size());
  // Compared after trimming, so typing into a full box fires no OnChange.
  bool changed = updated != Caption_;
  Caption_ = std::move(updated);
  Select(caret, caret);
  if (changed) Change();
}

void TEdit::MoveCaret(int To, bool Extend) {
  // Select keeps Caret_ at one end of the selection, so the anchor is the other end.
  int anchor = Caret_ == SelStart_ ? SelStart_ + SelLength_ : SelStart_;
  if (Extend) {
    Select(anchor, To);
  } else {
    Select(To, To);
  }
}

bool TEdit::WantsKey(uint16_t Key) const {
  return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

void TEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  bool extend = (Shift & ssShift) != 0;
  switch (Key) {
    case VK_LEFT:
      // Without Shift, Left on a selection collapses it to its start instead of moving; a caret
      // already at 0 stays there, because Select clamps -1.
      MoveCaret(SelLength_ > 0 && !extend ? SelStart_ : Caret_ - 1, extend);
      break;
    case VK_RIGHT:
      MoveCaret(SelLength_ > 0 && !extend ? SelStart_ + SelLength_ : Caret_ + 1, extend);
      break;
    case VK_HOME:
      MoveCaret(0, extend);
      break;
    case VK_END:
      MoveCaret(Length(), extend);
      break;
    case VK_DELETE:
      if (ReadOnly_) break;
      // With nothing selected, the character after the caret is selected so that the shared
      // replacement removes it; at the end of the text Select clamps this to an empty selection.
      if (SelLength_ == 0) Select(Caret_, Caret_ + 1);
      ReplaceSelection(U"");
      break;
    default:
      break;
  }
}

void TEdit::CharTyped(uint32_t CodePoint) {
  // Latin-1 characters go through KeyPress first, whose handler may change them or swallow them by
  // setting 0; wider characters skip it.
  if (CodePoint <= 0xFF) {
    char c = char(CodePoint);
    KeyPress(c);
    if (c == 0) return;
    CodePoint = static_cast<unsigned char>(c);
  }
  if (ReadOnly_) return;
  if (CodePoint == 8) {
    // Backspace with nothing selected selects the character before the caret.
    if (SelLength_ == 0) Select(Caret_, Caret_ - 1);
    ReplaceSelection(U"");
    return;
  }
  // Other control characters and DEL insert nothing.
  if (CodePoint < 32 || CodePoint == 127) return;
  ReplaceSelection(std::u32string(1, char32_t(CodePoint)));
}

void TEdit::DoEnter() {
  if (AutoSelect_) SelectAll();
  TWinControl::DoEnter();
}

void TEdit::DoExit() { TWinControl::DoExit(); }

std::string TEdit::DisplayText() const {
  if (PasswordChar_ == 0) return Caption_;
  // One mask character per code point, so the mask is as long as the text in characters.
  return std::string(size_t(Length()), PasswordChar_);
}

int TEdit::CharIndexAt(int32_t X) const {
  std::u32string shown = DecodeUtf8(DisplayText());
  // Takes X relative to the start of the text, shifted by the scroll, then picks the position
  // whose prefix width is nearest; on a tie the earlier position wins.
  int32_t target = X - kEdge - kMargin + Scroll_;
  int best = 0;
  int32_t bestDistance = std::abs(target);
  for (size_t i = 1; i <= shown.size(); ++i) {
    int32_t x = TextExtentOf(Font_, EncodeUtf8(std::u32string_view(shown).substr(0, i))).cx;
    if (std::abs(target - x) < bestDistance) {
      bestDistance = std::abs(target - x);
      best = int(i);
    }
  }
  return best;
}

void TEdit::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == mbLeft) {
    int index = CharIndexAt(X);
    MoveCaret(index, (Shift & ssShift) != 0);
  }
  TWinControl::MouseDown(Button, Shift, X, Y);
}

void TEdit::Paint() {
  TCanvas* canvas = PaintCanvas();
  if (canvas == nullptr) return;
  TRect area = FormRect();
  DrawSunkenEdge(*canvas, area);
  TRect inside = Inset(area, kEdge);
  FillSolid(*canvas, inside, Color_);

  // The text stays inside the box; the canvas gets its clip back however drawing ends.
  TPainter painter(*canvas);
  painter.IntersectClip(inside);
  if (painter.ClipRect().IsEmpty()) return;

  std::u32string shown = DecodeUtf8(DisplayText());
  auto widthOf = [&](int count) {
    return TextExtentOf(Font_, EncodeUtf8(std::u32string_view(shown).substr(0, size_t(count)))).cx;
  };
  // Keep the caret inside the box.
  int32_t room = inside.Width() - 2 * kMargin - 1;
  int32_t caretX = widthOf(Caret_);
  // The scroll moves only as far as needed: a caret past the right edge is scrolled just into
  // view, and one left of the scroll brings the scroll back to the caret.
  if (caretX - Scroll_ > room) Scroll_ = caretX - room;
  if (caretX < Scroll_) Scroll_ = caretX;

  canvas->Font().Assign(&Font_);
  if (!Enabled_) canvas->Font().SetColor(clGrayText);
  int32_t lineHeight = LineHeight(Font_);
  int32_t x0 = inside.Left + kMargin - Scroll_;
  int32_t y = inside.Top + (inside.Height() - lineHeight) / 2;
  canvas->Brush().SetStyle(bsClear);
  canvas->TextOut(x0, y, EncodeUtf8(shown));
  bool focused = Focused();
  // The selection shows only while focused: a highlight box, then the selected text drawn again
  // over it in highlight colours.
  if (focused && SelLength_ > 0) {
    int32_t left = x0 + widthOf(SelStart_);
    int32_t right = x0 + widthOf(SelStart_ + SelLength_);
    FillSolid(*canvas, {left, y, right, y + lineHeight}, clHighlight);
    canvas->Font().SetColor(clHighlightText);
    canvas->Brush().SetStyle(bsClear);
    canvas->TextOut(left, y, EncodeUtf8(std::u32string_view(shown).substr(size_t(SelStart_), size_t(SelLength_))));
  }
  canvas->Brush().SetStyle(bsSolid);
  if (focused) FillSolid(*canvas, {x0 + caretX, y, x0 + caretX + 1, y + lineHeight}, clWindowText);
}

const TPropertyTable& TEdit::PublishedProperties() const {
  static const TPropertyTable Table =
      TProperties<TEdit>(TWinControl::PublishedProperties())
          .String("Text", &TEdit::Text, &TEdit::SetText)
          .String(
              "PasswordChar",
              [](const TEdit& e) { return e.PasswordChar() != 0 ? std::string(1, e.PasswordChar()) : std::string(); },
              [](TEdit& e, const std::string& v) { e.SetPasswordChar(v.empty() ? char(0) : v[0]); })
          .Boolean("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly)
          .Integer("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength)
          .Boolean("AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect)
          .Boolean("AutoSize", nullptr, [](TEdit&, bool) {})
          .Event("OnChange", &TEdit::OnChange);
  return Table;
}
