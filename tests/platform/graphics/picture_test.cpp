// A small scene of everything together, written as PNG to be looked at: tiled background,
// titles with a shadow, a rule line, and a sprite drawn transparently through its mask,
// once plain and once mirrored at one and a half times its size.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "graphics_test_util.h"
#include "platform/graphics/PngFile.h"
#include "platform/graphics/RasterOps.h"

using namespace gfxtest;

namespace {

std::string PictureDir() {
  const char* dir = std::getenv("TOLVAN_PICTURE_DIR");
  return dir ? dir : ::testing::TempDir();
}

// A 24 x 20 arrow on a blue (transparent) ground, as an 8-bit image.
std::unique_ptr<TBitmap> Arrow() {
  auto b = std::make_unique<TBitmap>(24, 20, pf8bit);
  TCanvas& c = b->Canvas();
  c.Brush().SetColor(clBlue);
  c.FillRect(b->BoundsRect());
  c.Brush().SetColor(clYellow);
  c.FillRect(Rect(2, 7, 14, 13));
  for (int32_t i = 0; i < 10; ++i) {
    c.Pen().SetColor(clRed);
    c.MoveTo(14 + i, i);
    c.LineTo(14 + i, 20 - i);
  }
  return b;
}

}  // namespace

TEST(Picture, SceneWithTextLinesAndMaskedSprite) {
  TBitmap scene(240, 120, pf32bit);
  TCanvas& c = scene.Canvas();

  // Background: a small checked tile, copied across and cut at the edges.
  TBitmap tile(50, 50, pf8bit);
  tile.Canvas().Brush().SetColor(RGB(200, 190, 170));
  tile.Canvas().FillRect(Rect(0, 0, 25, 25));
  tile.Canvas().FillRect(Rect(25, 25, 50, 50));
  for (int32_t x = 0; x < 240; x += 50)
    for (int32_t y = 0; y < 120; y += 50) c.Draw(x, y, tile);

  // Title with a black shadow one pixel up and left, then the red rule line.
  c.Font().SetName("Arial");
  c.Font().SetHeight(-20);
  c.Font().SetStyle(fsBold);
  c.Brush().SetStyle(bsClear);
  c.Font().SetColor(clBlack);
  c.TextOut(7, 5, "HALLBROOK");
  c.Font().SetColor(clRed);
  c.TextOut(8, 6, "HALLBROOK");
  c.Brush().SetStyle(bsSolid);
  c.Pen().SetColor(RGB(215, 0, 0));
  c.MoveTo(8, 34);
  c.LineTo(232, 34);

  // The sprite: mask built from the transparent colour, transparent pixels blackened, then
  // mask ANDed and image ORed onto the scene.
  auto image = Arrow();
  TBitmap mask(24, 20, pf1bit);
  image->Canvas().SetBkColor(clBlue);
  BitBlt(mask.Canvas(), 0, 0, 24, 20, &image->Canvas(), 0, 0, SRCCOPY);
  image->Canvas().SetBkColor(clWhite);
  BitBlt(mask.Canvas(), 0, 0, 24, 20, nullptr, 0, 0, DSTINVERT);
  BitBlt(image->Canvas(), 0, 0, 24, 20, &mask.Canvas(), 0, 0, SRCAND);
  BitBlt(mask.Canvas(), 0, 0, 24, 20, nullptr, 0, 0, DSTINVERT);
  BitBlt(c, 20, 50, 24, 20, &mask.Canvas(), 0, 0, SRCAND);
  BitBlt(c, 20, 50, 24, 20, &image->Canvas(), 0, 0, SRCPAINT);
  StretchBlt(c, 120 + 36, 50, -36, 30, &mask.Canvas(), 0, 0, 24, 20, SRCAND);
  StretchBlt(c, 120 + 36, 50, -36, 30, &image->Canvas(), 0, 0, 24, 20, SRCPAINT);

  // Spot checks: the ground shows through the sprite's transparent pixels, its body is drawn,
  // and the mirrored copy points the other way.
  EXPECT_EQ(scene.PixelColor(20, 50), scene.PixelColor(20 - 20, 50)) << "transparent corner";
  EXPECT_EQ(scene.PixelColor(25, 60), clYellow);
  EXPECT_EQ(scene.PixelColor(20 + 14, 60), clRed);
  EXPECT_EQ(scene.PixelColor(120 + 36 - 1 - 4, 65), clYellow);
  EXPECT_EQ(scene.PixelColor(120 + 36 - 1 - 22, 65), clRed);
  EXPECT_EQ(scene.PixelColor(100, 34), RGB(215, 0, 0));

  const std::string path = PictureDir() + "/graphics_scene.png";
  SavePngFile(scene, path);
  std::ifstream written(path, std::ios::binary);
  char signature[4] = {};
  written.read(signature, 4);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");

  // Three times the size, nearest pixel, to see single pixels (the shadow, the glyph edges).
  TBitmap large(720, 360, pf32bit);
  StretchBlt(large.Canvas(), 0, 0, 720, 360, &scene.Canvas(), 0, 0, 240, 120, SRCCOPY);
  SavePngFile(large, PictureDir() + "/graphics_scene_3x.png");
}
