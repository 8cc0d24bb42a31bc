// The marble laid from the committed tile set: no period on any screen, no seam between
// tiles, and the same stone for the same seed.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/MarbleTiles.h"
#include "platform/graphics/RasterOps.h"
#include "tests/app/SaverTestSupport.h"

namespace {

// The marble of a Width x Height screen as the saver lays it, as lightness per pixel
// (0 to 255, from the palette's colours).
struct TStone {
  int32_t Width = 0, Height = 0;
  std::vector<uint8_t> Light;
  int At(int32_t x, int32_t y) const { return Light[size_t(y) * size_t(Width) + size_t(x)]; }
};

class MarbleTilesTest : public SaverTest {
 protected:
  // The set as the saver's form holds it.
  TBitmap& Tiles() {
    if (!Started) {
      StartSaver();
      Started = true;
    }
    return Saver().imgMarble->Picture().Bitmap();
  }
  bool Started = false;

  TStone Lay(int32_t Width, int32_t Height, uint32_t MarbleSeed) {
    TBitmap& tiles = Tiles();
    TBitmap screen;
    screen.Assign(&tiles);
    screen.SetSize(Width, Height);
    LayMarbleTiles(screen.Canvas(), Width, Height, tiles, MarbleSeed);
    std::vector<uint8_t> lightOf(256);
    const std::vector<uint32_t>& table = screen.ColorTable();
    for (size_t i = 0; i < table.size() && i < 256; ++i) {
      const uint32_t c = table[i];
      lightOf[i] = uint8_t((299 * ((c >> 16) & 255) + 587 * ((c >> 8) & 255) + 114 * (c & 255)) / 1000);
    }
    TStone stone{Width, Height, std::vector<uint8_t>(size_t(Width) * size_t(Height))};
    for (int32_t y = 0; y < Height; ++y) {
      const uint8_t* row = screen.ScanLine(y);
      for (int32_t x = 0; x < Width; ++x) stone.Light[size_t(y) * size_t(Width) + size_t(x)] = lightOf[row[x]];
    }
    return stone;
  }
};

// The mean absolute difference between the stone and itself moved by DX, DY, over a grid of
// about 4000 points of the part where both lie.
double ShiftedDifference(const TStone& stone, int32_t DX, int32_t DY) {
  const int32_t left = std::max(0, -DX), right = std::min(stone.Width, stone.Width - DX);
  const int32_t top = std::max(0, -DY), bottom = std::min(stone.Height, stone.Height - DY);
  const double area = double(right - left) * double(bottom - top);
  const int32_t step = std::max(1, int32_t(std::sqrt(area / 4000)));
  long sum = 0, count = 0;
  for (int32_t y = top; y < bottom; y += step) {
    for (int32_t x = left; x < right; x += step) {
      sum += std::abs(stone.At(x, y) - stone.At(x + DX, y + DY));
      ++count;
    }
  }
  return double(sum) / double(count);
}

// A periodic stone looks like itself moved by its period: the difference falls almost to 0
// there. Every move on a 16-pixel grid, from 64 pixels long up to half the screen each way,
// must leave at least half the usual difference.
TEST_F(MarbleTilesTest, NoMoveAcrossTheScreenFindsTheStoneAgain) {
  struct TScreen {
    int32_t Width, Height;
  };
  for (TScreen screen : {TScreen{1024, 768}, TScreen{1920, 1080}, TScreen{3840, 2160}, TScreen{7680, 4320}}) {
    const std::string size = std::to_string(screen.Width) + "x" + std::to_string(screen.Height);
    const TStone stone = Lay(screen.Width, screen.Height, 1);
    struct TMove {
      int32_t DX, DY;
      double Difference;
    };
    std::vector<TMove> moves;
    for (int32_t dy = 0; dy <= screen.Height / 2; dy += 16) {
      for (int32_t dx = -screen.Width / 2; dx <= screen.Width / 2; dx += 16) {
        // A move and its opposite compare the same pairs of pixels.
        if (dy == 0 && dx <= 0) continue;
        if (dx * dx + dy * dy < 64 * 64) continue;
        moves.push_back({dx, dy, ShiftedDifference(stone, dx, dy)});
      }
    }
    std::vector<double> differences;
    for (const TMove& m : moves) differences.push_back(m.Difference);
    std::nth_element(differences.begin(), differences.begin() + long(differences.size() / 2), differences.end());
    const double median = differences[differences.size() / 2];
    const TMove& closest =
        *std::min_element(moves.begin(), moves.end(), [](const TMove& a, const TMove& b) { return a.Difference < b.Difference; });
    EXPECT_GE(closest.Difference, median / 2)
        << size << ": moved by " << closest.DX << "," << closest.DY << " the stone differs by " << closest.Difference
        << ", usually by " << median;
  }
}

// Tiles fit where they meet: across a seam the stone changes no more than between any two
// neighbouring pixels inside a tile. A tile put in the wrong place of the set, or a set
// drawn in another order than the saver lays it, shows as a step at every seam.
TEST_F(MarbleTilesTest, TilesMeetWithoutASeam) {
  const int32_t tileSize = Tiles().Width() / kMarbleTilesAcross;
  ASSERT_EQ(Tiles().Height() / kMarbleTilesAcross, tileSize);
  const TStone stone = Lay(1920, 1080, 1);
  // Steps between neighbours across columns (then rows): at seams and elsewhere.
  for (bool columns : {true, false}) {
    double seam = 0, inside = 0;
    long seams = 0, insides = 0;
    const int32_t across = columns ? stone.Width : stone.Height;
    const int32_t along = columns ? stone.Height : stone.Width;
    for (int32_t a = 1; a < across; ++a) {
      long sum = 0;
      for (int32_t b = 0; b < along; ++b)
        sum += columns ? std::abs(stone.At(a, b) - stone.At(a - 1, b)) : std::abs(stone.At(b, a) - stone.At(b, a - 1));
      if (a % tileSize == 0) {
        seam += double(sum) / along;
        ++seams;
      } else {
        inside += double(sum) / along;
        ++insides;
      }
    }
    seam /= double(seams);
    inside /= double(insides);
    EXPECT_LT(seam, 1.5 * inside) << (columns ? "columns" : "rows") << ": a step of " << seam
                                  << " at the seams, " << inside << " inside the tiles";
  }
}

// The same seed lays the same stone, another seed other stone; the saver lays it from the
// random generator's seed, so a render with --seed comes out the same every time.
TEST_F(MarbleTilesTest, TheSeedDecidesTheStone) {
  const TStone first = Lay(1024, 768, 1);
  EXPECT_EQ(Lay(1024, 768, 1).Light, first.Light);
  EXPECT_NE(Lay(1024, 768, 2).Light, first.Light);

  auto background = [&](uint32_t seed) {
    Seed = seed;
    StartSaver(1024, 768);
    const TBitmap& picture = *Saver().CleanBackground;
    std::vector<uint32_t> pixels;
    for (int32_t y = 100; y < 768; y += 7)
      for (int32_t x = 0; x < 1024; x += 7) pixels.push_back(uint32_t(picture.PixelColor(x, y)));
    return pixels;
  };
  const std::vector<uint32_t> seedOne = background(1);
  EXPECT_EQ(background(1), seedOne);
  EXPECT_NE(background(2), seedOne);
}

}  // namespace
