// artgen: renders all artwork of the saver, reduces it to the one scene palette and writes the
// bitmaps, plus a contact sheet for review. The output is the same, byte for byte, on every
// run, so the committed files can be checked by regenerating them.
//
//   artgen -o DIR
//   artgen --example -o DIR    the artwork of the toolkit's example program instead

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/core/BmpCodec.h"
#include "platform/core/ProgramVersion.h"
#include "tools/artgen/ArtSet.h"
#include "tools/artgen/ContactSheet.h"
#include "tools/artgen/Emblem.h"
#include "tools/artgen/ExampleBalls.h"
#include "tools/artgen/Hammer.h"
#include "tools/artgen/Marble.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/PngFile.h"

namespace {

TScenePalette BuildPalette(const TArtSet& art) {
  TScenePalette palette;
  palette.SetRange(ScenePalette::Marble, ReduceColours({&art.Marble}, ScenePalette::Marble.Count));
  std::vector<const TArtImage*> medallion{&art.About, &art.Icon};
  for (const TArtImage& frame : art.Logo) medallion.push_back(&frame);
  palette.SetRange(ScenePalette::Medallion,
                   ReduceColours(medallion, ScenePalette::Medallion.Count));
  palette.SetRange(
      ScenePalette::Hammer,
      ReduceColours({&art.Hammer[0], &art.Hammer[1], &art.Hammer[2]}, ScenePalette::Hammer.Count));
  return palette;
}

TBmpImage ToBmp(const TIndexedImage& image, const TScenePalette& palette) {
  TBmpImage bmp;
  bmp.Width = image.Width;
  bmp.Height = image.Height;
  bmp.BitsPerPixel = 8;
  for (TRgb8 c : palette.Colours()) {
    bmp.Palette.push_back((uint32_t(c.R) << 16) | (uint32_t(c.G) << 8) | c.B);
  }
  bmp.Pixels = image.Indices;
  return bmp;
}

// The picture as the palette shows it, for the contact sheet.
TArtImage Reconstruct(const TIndexedImage& image, const TScenePalette& palette,
                      int transparentIndex) {
  TArtImage out(image.Width, image.Height);
  for (size_t i = 0; i < image.Indices.size(); ++i) {
    out.Pixels[i] = palette.Colours()[image.Indices[i]];
    out.Opaque[i] = image.Indices[i] != transparentIndex;
  }
  return out;
}

class TArtWriter {
 public:
  TArtWriter(std::string dir, const TScenePalette& palette)
      : Dir_(std::move(dir)), Palette_(palette) {}

  // Writes `name` and returns the picture as written.
  TArtImage Write(const std::string& name, const TArtImage& image, int transparentIndex,
                  std::vector<int> excluded = {}) {
    TIndexedImage indexed = Quantise(image, Palette_, transparentIndex, std::move(excluded));
    SaveBmpFile(ToBmp(indexed, Palette_), Dir_ + "/" + name);
    return Reconstruct(indexed, Palette_, transparentIndex);
  }

 private:
  std::string Dir_;
  const TScenePalette& Palette_;
};

// Pictures must not be cut off by their frame. Only the chisel may reach the frame's left
// and bottom edges, where its cutting edge sits in the bottom-left corner.
void CheckInsideFrame(const TArtImage& image, const std::string& name, bool chiselAtCorner) {
  auto fail = [&](const char* edge) {
    throw std::runtime_error(name + ": the picture touches the " + edge + " edge of its frame");
  };
  for (int x = 0; x < image.Width; ++x) {
    if (image.IsOpaque(x, 0)) fail("top");
    if (!chiselAtCorner && image.IsOpaque(x, image.Height - 1)) fail("bottom");
  }
  for (int y = 0; y < image.Height; ++y) {
    if (image.IsOpaque(image.Width - 1, y)) fail("right");
    if (!chiselAtCorner && image.IsOpaque(0, y)) fail("left");
  }
}

void CheckArt(const TArtSet& art) {
  for (const TArtImage& frame : art.Logo) CheckInsideFrame(frame, "logo", false);
  CheckInsideFrame(art.About, "about logo", false);
  const THammerPose poses[3] = {THammerPose::Raised, THammerPose::HalfWay, THammerPose::Striking};
  for (size_t i = 0; i < 3; ++i) {
    THammerFrame frame = HammerFrameOf(poses[i]);
    const std::string name = "hammer pose " + std::to_string(i + 1);
    CheckInsideFrame(art.Hammer[i], name, frame.EdgeX == 0);
    // The blow is aimed at this pixel; it has to show the chisel.
    if (!art.Hammer[i].IsOpaque(frame.EdgeX, frame.EdgeY)) {
      throw std::runtime_error(name + ": the chisel's cutting edge is not on its pixel");
    }
  }
}

TIndexedImage WhiteTemplate(int size) {
  return {size, size, std::vector<uint8_t>(size_t(size) * size, ScenePalette::White)};
}

std::string FrameName(const char* stem, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%s-%02d.bmp", stem, number);
  return name;
}

void Generate(const std::string& dir) {
  const TArtSet art = RenderArtSet();
  CheckArt(art);
  const TScenePalette palette = BuildPalette(art);
  TArtWriter writer(dir, palette);
  // The marble is opaque everywhere; -1 lets it use every colour.
  TArtSet written;
  written.Marble = writer.Write("marble.bmp", art.Marble, -1);
  // The sprite box's own picture only shows in a form designer: the saver lays the marble
  // over it for the screen at start. A little stone laid from the tiles is enough there, and
  // keeps the stored form (and the start-up that reads it) from carrying the tiles twice.
  writer.Write("background.bmp", LayMarble(art.Marble, BackgroundSize, BackgroundSize, 1), -1);
  SaveBmpFile(ToBmp(WhiteTemplate(10), palette), dir + "/palette.bmp");
  for (int i = 0; i < LogoFrames; ++i) {
    written.Logo.push_back(
        writer.Write(FrameName("logo", i + 1), art.Logo[size_t(i)], ScenePalette::Blue));
  }
  const char* hammerNames[3] = {"slag-w1.bmp", "slag-w2.bmp", "slag-w3.bmp"};
  for (size_t i = 0; i < 3; ++i) {
    written.Hammer[i] = writer.Write(hammerNames[i], art.Hammer[i], ScenePalette::Blue);
  }
  // The about logo is drawn with black transparent. It keeps clear of pure blue as well, so
  // that no medallion picture ever holds either transparent colour.
  written.About = writer.Write("about2.bmp", art.About, ScenePalette::Black, {ScenePalette::Blue});
  written.Icon = writer.Write("icon.bmp", art.Icon, ScenePalette::Blue);
  // The desktop's icons (hicolor theme), each drawn at its own size from the medallion's
  // geometry in full colour: a small icon scaled down from a large one, or a large one up
  // from a small, loses the monogram. Smoothed against a middle grey, as the window icon.
  const TEmblem emblem;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const TArtImage icon = emblem.Render({size, size, size / 2.0, size / 2.0, 0.475 * size, -0.25,
                                          LinearFromSrgb(160, 160, 160)});
    SavePngWithAlpha(icon, dir + "/tolvan-saver-" + std::to_string(size) + ".png");
  }
  TArtImage sheet = MakeContactSheet(written, palette.Colours());
  SavePng(sheet, sheet.At(0, 0), dir + "/contact-sheet.png");
}

}  // namespace

int main(int argc, char** argv) {
  if (PrintVersionIfAsked(argc, argv, "artgen")) return 0;
  if (argc == 4 && std::string(argv[1]) == "--example" && std::string(argv[2]) == "-o") {
    try {
      GenerateExampleArt(argv[3]);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "artgen: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  if (argc != 3 || std::string(argv[1]) != "-o") {
    std::fprintf(stderr, "usage: artgen [--example] -o DIR\n");
    return 2;
  }
  try {
    Generate(argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
