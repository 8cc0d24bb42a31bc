/*
 * TLabel draws its caption as lines of text inside its bounds: one line per line break and, with
 * WordWrap, more lines broken at spaces to fit Width. LayoutLines does the splitting for both
 * measuring and painting, so size and drawing agree. With AutoSize on, AdjustBounds resizes the
 * control after each change to caption, font, wrapping or accelerator display, and after loading.
 * Paint fills the background unless Transparent, then draws each line aligned left, centred or
 * right, greyed when the label is disabled.
 */
#include <algorithm>
#include <vector>

#include "platform/core/Properties.h"
#include "platform/graphics/Text.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Style.h"

namespace {

// The caption's lines: its own line breaks, and with WordWrap breaks between words so that
// each line fits Width (a word wider than Width keeps a line to itself).
std::vector<std::string> LayoutLines(const TFont& font, const std::string& caption, bool wordWrap,
                                     int32_t width, bool showAccel) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    // Splitting at '\n' and dropping a trailing '\r' handles both LF and CRLF breaks; a caption
    // ending in a line break yields a last, empty line.
    size_t end = caption.find('\n', start);
    std::string paragraph = caption.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if (!wordWrap) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      size_t pos = 0;
      // Using <= lets an empty paragraph, or one ending in a space, still produce its final empty
      // word, so it keeps a line of its own.
      while (pos <= paragraph.size()) {
        size_t space = paragraph.find(' ', pos);
        std::string word = paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
        std::string candidate = line.empty() ? word : line + " " + word;
        // A word moves to a new line only when the current line already holds something, so an
        // overlong word sits alone instead of leaving an empty line before it; e.g. if "ab cd"
        // fits but "ab cd ef" does not, the paragraph becomes "ab cd" and "ef".
        if (!line.empty() && CaptionWidth(font, candidate, showAccel) > width) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        if (space == std::string::npos) break;
        pos = space + 1;
      }
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  Width_ = 65;
  Height_ = 17;
  // Applies AutoSize to the starting caption and font straight away.
  AdjustBounds();
}

std::string TLabel::ShownText() const {
  // An empty caption still measures one line, as the classic text layout does.
  return Caption_.empty() ? std::string(" ") : Caption_;
}

void TLabel::AdjustBounds() {
  if (!AutoSize_) return;
  std::vector<std::string> lines = LayoutLines(Font_, ShownText(), WordWrap_, Width_, ShowAccelChar_);
  // Height counts lines: three lines at a 15-pixel line height give 45.
  int32_t height = LineHeight(Font_) * int32_t(lines.size());
  int32_t width = Width_;
  // Without wrapping the width follows the widest line; with wrapping Width is kept, since the
  // lines were broken to fit it.
  if (!WordWrap_) {
    width = 0;
    for (const std::string& line : lines) width = std::max(width, CaptionWidth(Font_, line, ShowAccelChar_));
  }
  SetBounds(Left_, Top_, width, height);
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  // Recomputes the size once every stored property has been read, since caption, font and wrapping
  // can arrive in any order.
  AdjustBounds();
}

void TLabel::SetAutoSize(bool Value) {
  if (Value == AutoSize_) return;
  AutoSize_ = Value;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool Value) {
  if (Value == WordWrap_) return;
  WordWrap_ = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetAlignment(TAlignment Value) {
  if (Value == Alignment_) return;
  Alignment_ = Value;
  Invalidate();
}

void TLabel::SetTransparent(bool Value) {
  if (Value == Transparent_) return;
  Transparent_ = Value;
  Invalidate();
}

void TLabel::SetShowAccelChar(bool Value) {
  if (Value == ShowAccelChar_) return;
  ShowAccelChar_ = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustBounds();
}

void TLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  // Clears the pointer when the focus control is removed, so an accelerator never moves the focus
  // to a freed control.
  if (Operation == TOperation::opRemove && AComponent == FocusControl_) FocusControl_ = nullptr;
}

void TLabel::Paint() {
  TCanvas* canvas = PaintCanvas();
  if (canvas == nullptr) return;
  TRect area = FormRect();
  if (!Transparent_) FillSolid(*canvas, area, Color_);
  canvas->Font().Assign(&Font_);
  int32_t lineHeight = LineHeight(Font_);
  std::vector<std::string> lines = LayoutLines(Font_, Caption_, WordWrap_, Width_, ShowAccelChar_);
  int32_t y = area.Top;
  for (const std::string& line : lines) {
    int32_t width = CaptionWidth(Font_, line, ShowAccelChar_);
    int32_t x = area.Left;
    // A 100-wide area and a 40-wide line give x = Left + 30; a line wider than the area starts to
    // its left.
    if (Alignment_ == taCenter) x = area.Left + (area.Width() - width) / 2;
    if (Alignment_ == taRightJustify) x = area.Right - width;
    if (Enabled_) {
      DrawCaption(*canvas, x, y, line, ShowAccelChar_);
    } else {
      DrawDisabledCaption(*canvas, x, y, line, ShowAccelChar_);
    }
    y += lineHeight;
  }
}

const TPropertyTable& TLabel::PublishedProperties() const {
  static const TEnumNames alignments{"taLeftJustify", "taRightJustify", "taCenter"};
  // Layout's names are listed so that a Layout value in a form file parses, but the property has
  // no getter and its setter discards the value.
  static const TEnumNames layouts{"tlTop", "tlCenter", "tlBottom"};
  static const TPropertyTable Table =
      TProperties<TLabel>(TGraphicControl::PublishedProperties())
          .Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize)
          .Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap)
          .Enum("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, alignments)
          .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent)
          .Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar)
          .Component("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
          .Enum("Layout", nullptr, [](TLabel&, int) {}, layouts);
  return Table;
}
