#include "tools/artgen/ContactSheet.h"

#include "tools/artgen/BlockFont.h"
#include "tools/artgen/Hammer.h"
#include "tools/artgen/Marble.h"

namespace {

constexpr int Margin = 16;
constexpr int Gap = 4;
// The stone is shown laid as on a screen, over this much of the sheet.
constexpr int MarbleWidth = 1536;
constexpr int MarbleHeight = 1024;

// The palette's colour nearest to a middle grey, so the whole sheet keeps to the palette.
TRgb8 NeutralFrom(const std::vector<TRgb8>& palette) {
  TRgb8 best = palette.front();
  int bestDistance = 1 << 30;
  for (TRgb8 c : palette) {
    int d = (c.R - 128) * (c.R - 128) + (c.G - 128) * (c.G - 128) + (c.B - 128) * (c.B - 128) +
            4 * ((c.R - c.B) * (c.R - c.B) + (c.G - c.B) * (c.G - c.B));
    if (d < bestDistance) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

void Fill(TArtImage& sheet, int x0, int y0, int width, int height, TRgb8 colour) {
  for (int y = y0; y < y0 + height; ++y) {
    for (int x = x0; x < x0 + width; ++x) sheet.At(x, y) = colour;
  }
}

// Draws the opaque pixels of `image` with its top-left at (x0, y0), clipped to the
// rectangle (left, top) to (right, bottom).
void Paste(TArtImage& sheet, const TArtImage& image, int x0, int y0, int left = 0, int top = 0,
           int right = 1 << 30, int bottom = 1 << 30) {
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      int sx = x0 + x, sy = y0 + y;
      if (!image.IsOpaque(x, y) || sx < left || sy < top || sx >= right || sy >= bottom) continue;
      if (sx >= sheet.Width || sy >= sheet.Height) continue;
      sheet.At(sx, sy) = image.At(x, y);
    }
  }
}

void Put(TArtImage& sheet, const TArtImage& image, int x0, int y0) {
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) sheet.At(x0 + x, y0 + y) = image.At(x, y);
  }
}

// Text drawn pixel by pixel at an offset, as the scene's canvas writes it.
void DrawText(TArtImage& sheet, const std::vector<std::vector<bool>>& text, int x0, int y0,
              TRgb8 colour) {
  for (size_t y = 0; y < text.size(); ++y) {
    for (size_t x = 0; x < text[y].size(); ++x) {
      if (text[y][x]) sheet.At(x0 + int(x), y0 + int(y)) = colour;
    }
  }
}

// A line cut into the stone the way the engraving cuts it: the letters in black, then in white
// two pixels lower right, then the stone itself one pixel lower right.
void DrawCarved(TArtImage& sheet, const TArtImage& marble, int marbleX, int marbleY,
                const std::string& line, int x0, int y0) {
  auto text = RenderBlockText(line, 5);
  DrawText(sheet, text, x0, y0, {0, 0, 0});
  DrawText(sheet, text, x0 + 2, y0 + 2, {255, 255, 255});
  for (size_t y = 0; y < text.size(); ++y) {
    for (size_t x = 0; x < text[y].size(); ++x) {
      if (!text[y][x]) continue;
      int sx = x0 + 1 + int(x), sy = y0 + 1 + int(y);
      sheet.At(sx, sy) = marble.At(sx - marbleX, sy - marbleY);
    }
  }
}

// The saver's top-left corner in miniature: logo, rule line, and the three hammer poses on a
// line of blocks, each placed as the engraving places it.
void DrawMockUp(TArtImage& sheet, const TArtSet& art, int x0, int y0, int width, int height) {
  const TArtImage marble = LayMarble(art.Marble, width, height, 2);
  Put(sheet, marble, x0, y0);
  Paste(sheet, art.Logo[0], x0 + 8, y0 + 8);
  const int titleX = x0 + 8 + LogoWidth + 8;
  for (auto [text, y] : {std::pair{"TOLVAN", y0 + 22}, std::pair{"HALLBROOK", y0 + 42}}) {
    auto title = RenderBlockText(text, 3);
    DrawText(sheet, title, titleX - 1, y - 1, {0, 0, 0});
    DrawText(sheet, title, titleX, y, {255, 0, 0});
  }
  int ruleY = y0 + 8 + LogoHeight + 8;
  Fill(sheet, x0 + 8, ruleY, width - 16, 1, {215, 0, 0});
  DrawCarved(sheet, marble, x0, y0, "TOLVAN HALLBROOK", x0 + 32, y0 + 110);
  const THammerPose poses[3] = {THammerPose::Raised, THammerPose::HalfWay, THammerPose::Striking};
  for (int i = 0; i < 3; ++i) {
    THammerFrame frame = HammerFrameOf(poses[i]);
    int blockX = x0 + 60 + 280 * i;
    int blockY = y0 + 330;
    Paste(sheet, art.Hammer[size_t(i)], blockX - frame.EdgeX, blockY - frame.EdgeY, x0, y0,
          x0 + width, y0 + height);
  }
  for (int i = 0; i < 6; ++i) {
    Paste(sheet, art.Logo[size_t(i * 2 + 1)], x0 + 40 + i * 130, y0 + 420);
  }
}

void DrawPalette(TArtImage& sheet, const std::vector<TRgb8>& palette, int x0, int y0) {
  constexpr int Cell = 9;
  for (size_t i = 0; i < palette.size(); ++i) {
    int x = x0 + int(i % 16) * Cell, y = y0 + int(i / 16) * Cell;
    Fill(sheet, x, y, Cell - 1, Cell - 1, palette[i]);
  }
}

}  // namespace

TArtImage MakeContactSheet(const TArtSet& art, const std::vector<TRgb8>& palette) {
  const int width = 2 * Margin + LogoFrames * LogoWidth + (LogoFrames - 1) * Gap;
  const int marbleRowHeight = MarbleHeight;
  const int logoRowY = Margin + marbleRowHeight + Margin;
  const int lastRowY = logoRowY + LogoHeight + Margin;
  const int height = lastRowY + 150 + Margin;
  TArtImage sheet(width, height);
  Fill(sheet, 0, 0, width, height, NeutralFrom(palette));

  Put(sheet, LayMarble(art.Marble, MarbleWidth, marbleRowHeight, 1), Margin, Margin);
  const int mockUpX = 2 * Margin + MarbleWidth;
  DrawMockUp(sheet, art, mockUpX, Margin, width - mockUpX - Margin, marbleRowHeight);

  for (int i = 0; i < LogoFrames; ++i) {
    Paste(sheet, art.Logo[size_t(i)], Margin + i * (LogoWidth + Gap), logoRowY);
  }

  int x = Margin;
  for (const TArtImage& pose : art.Hammer) {
    Paste(sheet, pose, x, lastRowY + 150 - pose.Height);
    x += pose.Width + 3 * Margin;
  }
  Fill(sheet, x, lastRowY, AboutWidth + 2 * Margin, AboutHeight + 2 * Margin, {255, 255, 255});
  Paste(sheet, art.About, x + Margin, lastRowY + Margin);
  x += AboutWidth + 4 * Margin;
  Paste(sheet, art.Icon, x, lastRowY + Margin);
  x += IconSize + 2 * Margin;
  DrawPalette(sheet, palette, x, lastRowY);
  return sheet;
}
