#pragma once
// Pictures as the generator makes them: 8-bit sRGB pixels, each either part of the picture or
// transparent. Sprites have no partial transparency, so soft edges are blended against a tone
// chosen for the surface the sprite is shown on.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tools/artgen/Vec.h"

struct TRgb8 {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  friend bool operator==(const TRgb8&, const TRgb8&) = default;
};

struct TArtImage {
  int Width = 0;
  int Height = 0;
  std::vector<TRgb8> Pixels;
  std::vector<uint8_t> Opaque;  // 1 where the pixel belongs to the picture

  TArtImage() = default;
  TArtImage(int width, int height)
      : Width(width),
        Height(height),
        Pixels(size_t(width) * height),
        Opaque(size_t(width) * height, 1) {}
  TRgb8& At(int x, int y) { return Pixels[size_t(y) * Width + x]; }
  const TRgb8& At(int x, int y) const { return Pixels[size_t(y) * Width + x]; }
  bool IsOpaque(int x, int y) const { return Opaque[size_t(y) * Width + x] != 0; }
};

TRgb8 ToRgb8(TVec3 linear);
TVec3 ToLinear(TRgb8 c);

// Shades one point of a sprite given in pixel coordinates (x right, y down, pixel centres at
// +0.5); nothing when the point misses the object.
using TShader = std::function<std::optional<TVec3>(double x, double y)>;

// Renders with Grid x Grid samples per pixel. A pixel whose samples hit at least half the time
// becomes opaque, the missed samples taking EdgeTone (linear), so the outline is smooth over a
// background of about that tone and there are no half-transparent fringe pixels.
TArtImage RenderSupersampled(int width, int height, int grid, TVec3 edgeTone, const TShader& shade);
