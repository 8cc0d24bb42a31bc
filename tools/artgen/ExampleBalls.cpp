#include "tools/artgen/ExampleBalls.h"

#include <cmath>
#include <cstdio>

#include "platform/core/BmpCodec.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/PngFile.h"
#include "tools/artgen/Shading2D.h"

namespace {

// The example shows the balls in a dark room; their outlines are smoothed against its tone.
const TVec3 RoomTone = LinearFromSrgb(14, 18, 38);
const TVec3 Ivory = LinearFromSrgb(238, 232, 216);
const TVec3 FlashWhite = LinearFromSrgb(255, 250, 228);
// The floor near the front, and the middle of a shadow on it.
const TVec3 FloorTone = LinearFromSrgb(20, 25, 52);
const TVec3 ShadowCore = LinearFromSrgb(3, 4, 10);
// The room's grid glows blue-green; the balls catch a little of it on their rims.
const TVec3 RimLight = LinearFromSrgb(70, 140, 200);

// The ball turns about a slanted axis and carries a band about another one, so the band
// wobbles as it rolls instead of merely sliding round.
const TVec3 SpinAxis = Normalize({-0.35, -0.85, 0.40});
const TVec3 BandAxis = Normalize({0.85, -0.20, 0.50});
constexpr double BandHalfWidth = 0.55;
constexpr double SpotSize = 0.93;  // cosine of the spot's angular radius round the band's pole
constexpr int Samples = 4;

TVec3 Cross(TVec3 a, TVec3 b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

// v turned by Angle about the unit vector Axis.
TVec3 Rotate(TVec3 v, TVec3 axis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c));
}

// The ball's own colour at a point of its surface, in the ball's resting orientation.
TVec3 SurfaceColour(TVec3 point, TVec3 colour) {
  const double across = Dot(point, BandAxis);
  if (across > SpotSize) return colour;
  // A narrow blend keeps the band's edge from stepping where the palette runs out of tones.
  return Mix(colour, Ivory, SmoothStep(BandHalfWidth - 0.03, BandHalfWidth + 0.03, std::abs(across)));
}

TBmpImage ToBmp(const TIndexedImage& image, const TScenePalette& palette) {
  TBmpImage bmp;
  bmp.Width = image.Width;
  bmp.Height = image.Height;
  bmp.BitsPerPixel = 8;
  for (TRgb8 c : palette.Colours()) bmp.Palette.push_back((uint32_t(c.R) << 16) | (uint32_t(c.G) << 8) | c.B);
  bmp.Pixels = image.Indices;
  return bmp;
}

std::string FrameFile(const TBallDesign& design, int index) {
  char name[64];
  if (index < BallRollFrames) {
    std::snprintf(name, sizeof name, "ball-%s-%02d.bmp", design.Name, index + 1);
  } else {
    std::snprintf(name, sizeof name, "ball-%s-f%d.bmp", design.Name, index - BallRollFrames + 1);
  }
  return name;
}

// One row per ball, as the palette shows it, on the room's tone.
class TSheet {
 public:
  // A row for each ball, then one for the shadows.
  TSheet() : Image_(Columns * Cell + Gap, int(BallDesigns().size() + 1) * Cell + Gap) {
    for (TRgb8& pixel : Image_.Pixels) pixel = ToRgb8(RoomTone);
  }
  void Put(int row, int column, const TIndexedImage& frame, const std::vector<TRgb8>& colours) {
    const int left = Gap + column * Cell, top = Gap + row * Cell;
    for (int y = 0; y < frame.Height; ++y) {
      for (int x = 0; x < frame.Width; ++x) {
        const uint8_t index = frame.Indices[size_t(y) * frame.Width + x];
        if (index != ScenePalette::Black) Image_.At(left + x, top + y) = colours[index];
      }
    }
  }
  const TArtImage& Image() const { return Image_; }

 private:
  static constexpr int Columns = BallRollFrames + BallFlashFrames;
  static constexpr int Cell = 90;
  static constexpr int Gap = 8;
  TArtImage Image_;
};

}  // namespace

const std::vector<TBallDesign>& BallDesigns() {
  static const std::vector<TBallDesign> designs{
      {"red", 80, LinearFromSrgb(200, 24, 28)},
      {"blue", 64, LinearFromSrgb(30, 80, 210)},
      {"gold", 52, LinearFromSrgb(236, 168, 30)},
      {"green", 40, LinearFromSrgb(40, 170, 70)},
  };
  return designs;
}

TArtImage RenderBall(const TBallDesign& design, int index) {
  const int size = design.Diameter + 2 * FrameRim;
  const double centre = size / 2.0, radius = design.Diameter / 2.0;
  const bool flash = index >= BallRollFrames;
  // Flash frames show the ball as it rests, so the light seems to come on, not to roll.
  const double turn = flash ? 0.0 : 2 * Pi * index / BallRollFrames;
  const double glow = flash ? 0.5 + 0.35 * (index - BallRollFrames) : 0.0;
  return RenderSupersampled(size, size, Samples, RoomTone, [&](double x, double y) -> std::optional<TVec3> {
    const double u = (x - centre) / radius, v = (y - centre) / radius;
    const double d2 = u * u + v * v;
    if (d2 > 1) return std::nullopt;
    const TVec3 normal{u, v, std::sqrt(1 - d2)};
    // The point of the resting ball that has turned to face this pixel.
    const TVec3 point = Rotate(normal, SpinAxis, -turn);
    TVec3 colour = Lit(SurfaceColour(point, design.Colour), normal, 0.14, 48, 0.55);
    colour += RimLight * (0.22 * std::pow(1 - normal.Z, 3));
    return Mix(colour, FlashWhite, glow);
  });
}

TArtImage RenderShadow(const TBallDesign& design) {
  const int width = design.Diameter * 9 / 10, height = design.Diameter / 4;
  const double a = width / 2.0, b = height / 2.0;
  return RenderSupersampled(width + 2 * FrameRim, height + 2 * FrameRim, Samples, FloorTone,
                            [&](double x, double y) -> std::optional<TVec3> {
    const double u = (x - a - FrameRim) / a, v = (y - b - FrameRim) / b;
    const double d2 = u * u + v * v;
    if (d2 > 1) return std::nullopt;
    return Mix(ShadowCore, FloorTone, d2 * d2);
  });
}

void GenerateExampleArt(const std::string& dir) {
  TSheet sheet;
  int row = 0;
  for (const TBallDesign& design : BallDesigns()) {
    std::vector<TArtImage> frames;
    std::vector<const TArtImage*> all;
    for (int i = 0; i < BallRollFrames + BallFlashFrames; ++i) frames.push_back(RenderBall(design, i));
    for (const TArtImage& frame : frames) all.push_back(&frame);
    // Index 0 stays black, the transparent colour; every picture colour is kept clear of it.
    TScenePalette palette;
    palette.SetRange({1, 254}, ReduceColours(all, 254));
    for (int i = 0; i < int(frames.size()); ++i) {
      const TIndexedImage indexed = Quantise(frames[size_t(i)], palette, ScenePalette::Black);
      SaveBmpFile(ToBmp(indexed, palette), dir + "/" + FrameFile(design, i));
      sheet.Put(row, i, indexed, palette.Colours());
    }
    ++row;
  }
  // The shadows make one frame list, so they share one colour table.
  std::vector<TArtImage> shadows;
  std::vector<const TArtImage*> all;
  for (const TBallDesign& design : BallDesigns()) shadows.push_back(RenderShadow(design));
  for (const TArtImage& shadow : shadows) all.push_back(&shadow);
  TScenePalette palette;
  palette.SetRange({1, 254}, ReduceColours(all, 254));
  for (size_t i = 0; i < shadows.size(); ++i) {
    const TIndexedImage indexed = Quantise(shadows[i], palette, ScenePalette::Black);
    SaveBmpFile(ToBmp(indexed, palette), dir + "/shadow-" + BallDesigns()[i].Name + ".bmp");
    sheet.Put(row, int(i), indexed, palette.Colours());
  }
  SavePng(sheet.Image(), ToRgb8(RoomTone), dir + "/contact-sheet.png");
}
