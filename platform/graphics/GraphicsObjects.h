#pragma once
// The drawing tools of a canvas: font, brush and pen. Setters compare first and call
// OnChange only for a real change.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Persistent.h"
#include "platform/core/Types.h"

// Font styles combine as bit flags: SetStyle(fsBold | fsItalic).
enum TFontStyle : uint32_t {
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
  fsStrikeOut = 1u << 3,
};
using TFontStyles = uint32_t;

class TFont : public TPersistent {
 public:
  // Screen resolution that converts point sizes to pixel heights.
  static constexpr int PixelsPerInch = 96;

  const char* ClassName() const override { return "TFont"; }
  // Copies name, height, style and colour from another TFont (OnChange is not copied).
  void Assign(const TPersistent* Source) override;

  const std::string& Name() const { return Name_; }
  void SetName(const std::string& name);
  // Pixels. Negative: the character height (em size); positive: the cell height, leading
  // included; 0: the default height.
  int32_t Height() const { return Height_; }
  void SetHeight(int32_t height);
  // Points; Size and Height describe the same thing (Height = -Size * 96 / 72).
  int32_t Size() const;
  void SetSize(int32_t size);
  TFontStyles Style() const { return Style_; }
  void SetStyle(TFontStyles style);
  bool HasStyle(TFontStyle style) const { return (Style_ & style) != 0; }
  TColor Color() const { return Color_; }
  void SetColor(TColor color);

  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  std::string Name_ = "MS Sans Serif";
  int32_t Height_ = -11;
  TFontStyles Style_ = 0;
  TColor Color_ = clWindowText;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TPersistent {
 public:
  const char* ClassName() const override { return "TBrush"; }
  void Assign(const TPersistent* Source) override;

  TColor Color() const { return Color_; }
  void SetColor(TColor color);
  TBrushStyle Style() const { return Style_; }
  void SetStyle(TBrushStyle style);

  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  TColor Color_ = clWhite;
  TBrushStyle Style_ = bsSolid;
};

// psClear draws nothing; the dashed styles draw as solid lines.
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

class TPen : public TPersistent {
 public:
  const char* ClassName() const override { return "TPen"; }
  void Assign(const TPersistent* Source) override;

  TColor Color() const { return Color_; }
  void SetColor(TColor color);
  // Lines are one pixel wide whatever the width; a width of 0 or less is stored as 1.
  int32_t Width() const { return Width_; }
  void SetWidth(int32_t width);
  TPenStyle Style() const { return Style_; }
  void SetStyle(TPenStyle style);

  std::function<void()> OnChange;

 private:
  void Changed() {
    if (OnChange) OnChange();
  }
  TColor Color_ = clBlack;
  int32_t Width_ = 1;
  TPenStyle Style_ = psSolid;
};
