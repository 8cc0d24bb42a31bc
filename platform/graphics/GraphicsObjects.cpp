/*
 * Implements the font, brush and pen tools. Each setter stores a value and calls Changed only when
 * it differs, and Changed runs OnChange if one is set. Assign copies every field from a tool of
 * the same class, and hands any other source to TPersistent::Assign.
 */
#include "platform/graphics/GraphicsObjects.h"

#include <cmath>

void TFont::Assign(const TPersistent* Source) {
  const auto* font = dynamic_cast<const TFont*>(Source);
  if (font == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  if (font == this) return;
  // Compares before copying, so assigning equal values raises no OnChange, and one Changed call
  // covers all four fields.
  const bool same = Name_ == font->Name_ && Height_ == font->Height_ && Style_ == font->Style_ &&
                    Color_ == font->Color_;
  Name_ = font->Name_;
  Height_ = font->Height_;
  Style_ = font->Style_;
  Color_ = font->Color_;
  if (!same) Changed();
}

void TFont::SetName(const std::string& name) {
  if (name == Name_) return;
  Name_ = name;
  Changed();
}

void TFont::SetHeight(int32_t height) {
  if (height == Height_) return;
  Height_ = height;
  Changed();
}

int32_t TFont::Size() const {
  // Negates because a negative height is the em size: Height -11 gives 11 * 72 / 96 = 8.25,
  // rounded to 8 points. A positive cell height yields a negative size.
  return int32_t(std::lround(-double(Height_) * 72.0 / PixelsPerInch));
}

void TFont::SetSize(int32_t size) {
  // Size 8 gives 8 * 96 / 72 = 10.67, rounded to 11, so Height becomes -11, and Size() gives 8
  // again.
  SetHeight(-int32_t(std::lround(double(size) * PixelsPerInch / 72.0)));
}

void TFont::SetStyle(TFontStyles style) {
  if (style == Style_) return;
  Style_ = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == Color_) return;
  Color_ = color;
  Changed();
}

void TBrush::Assign(const TPersistent* Source) {
  const auto* brush = dynamic_cast<const TBrush*>(Source);
  if (brush == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  // Self-assignment and equal values return before Changed, so no OnChange fires.
  if (brush == this || (brush->Color_ == Color_ && brush->Style_ == Style_)) return;
  Color_ = brush->Color_;
  Style_ = brush->Style_;
  Changed();
}

void TBrush::SetColor(TColor color) {
  if (color == Color_) return;
  Color_ = color;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == Style_) return;
  Style_ = style;
  Changed();
}

void TPen::Assign(const TPersistent* Source) {
  const auto* pen = dynamic_cast<const TPen*>(Source);
  if (pen == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  if (pen == this || (pen->Color_ == Color_ && pen->Width_ == Width_ && pen->Style_ == Style_))
    return;
  Color_ = pen->Color_;
  Width_ = pen->Width_;
  Style_ = pen->Style_;
  Changed();
}

void TPen::SetColor(TColor color) {
  if (color == Color_) return;
  Color_ = color;
  Changed();
}

void TPen::SetWidth(int32_t width) {
  // Clamps before comparing, so SetWidth(0) on a width of 1 raises no OnChange.
  if (width < 1) width = 1;
  if (width == Width_) return;
  Width_ = width;
  Changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (style == Style_) return;
  Style_ = style;
  Changed();
}
