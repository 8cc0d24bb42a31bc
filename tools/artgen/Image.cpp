/*
 * Converts between linear light and 8-bit sRGB, and renders sprites by averaging shader samples on
 * a regular grid within each pixel.
 */
#include "tools/artgen/Image.h"

#include <cmath>

TRgb8 ToRgb8(TVec3 linear) {
  auto channel = [](double c) { return uint8_t(std::lround(LinearToSrgb(c))); };
  return {channel(linear.X), channel(linear.Y), channel(linear.Z)};
}

TVec3 ToLinear(TRgb8 c) { return LinearFromSrgb(c.R, c.G, c.B); }

TArtImage RenderSupersampled(int width, int height, int grid, TVec3 edgeTone,
                             const TShader& shade) {
  TArtImage image(width, height);
  const int samples = grid * grid;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      TVec3 sum;
      int hits = 0;
      for (int sy = 0; sy < grid; ++sy) {
        for (int sx = 0; sx < grid; ++sx) {
          // Samples sit at the centres of the grid cells; with grid 4, the offsets are 0.125,
          // 0.375, 0.625 and 0.875.
          double px = x + (sx + 0.5) / grid;
          double py = y + (sy + 0.5) / grid;
          if (auto colour = shade(px, py)) {
            sum += *colour;
            ++hits;
          }
        }
      }
      size_t i = size_t(y) * width + x;
      // With 16 samples, 8 hits still keep the pixel opaque.
      if (hits * 2 < samples) {
        image.Opaque[i] = 0;
        continue;
      }
      // Missed samples count as edgeTone; for example, 12 hits out of 16 give three quarters
      // shader colour and one quarter edgeTone.
      sum += edgeTone * double(samples - hits);
      image.Pixels[i] = ToRgb8(sum * (1.0 / samples));
    }
  }
  return image;
}
