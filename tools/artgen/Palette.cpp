/*
 * Builds palette colours and maps pictures onto them. ReduceColours counts the opaque colours,
 * splits them by weighted median cut, refines the centres with k-means and sorts the rounded
 * result by lightness. TScenePalette holds fixed entries plus ranges filled by SetRange, with
 * black and pure blue kept unique. Quantise then looks up the nearest allowed entry once per
 * distinct colour.
 */
#include "tools/artgen/Palette.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

namespace {

// One distinct colour, and the number of pixels that have it.
struct TWeightedColour {
  std::array<double, 3> Value;
  double Weight;
};

// Weighted RGB distance: green counts most, as the eye is most sensitive to it.
constexpr std::array<double, 3> ChannelWeight{2.0, 4.0, 3.0};

// Squared and never rooted, because it is only compared.
double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  double d = 0;
  for (int k = 0; k < 3; ++k) d += ChannelWeight[k] * (a[k] - b[k]) * (a[k] - b[k]);
  return d;
}

// Transparent pixels are skipped. Colours come out in ascending packed-RGB order, red first.
std::vector<TWeightedColour> Histogram(const std::vector<const TArtImage*>& images) {
  std::map<uint32_t, double> counts;  // ordered, so the result never depends on hashing
  for (const TArtImage* image : images) {
    for (size_t i = 0; i < image->Pixels.size(); ++i) {
      if (!image->Opaque[i]) continue;
      TRgb8 c = image->Pixels[i];
      counts[(uint32_t(c.R) << 16) | (uint32_t(c.G) << 8) | c.B] += 1;
    }
  }
  std::vector<TWeightedColour> colours;
  colours.reserve(counts.size());
  for (auto [key, weight] : counts) {
    colours.push_back({{double(key >> 16), double((key >> 8) & 255), double(key & 255)}, weight});
  }
  return colours;
}

// Spread is the squared extent along Axis times its channel weight, scaled by the root of the
// box's pixel count.
struct TBox {
  size_t Begin, End;  // range in the colour vector
  double Spread;
  int Axis;
};

TBox Measure(const std::vector<TWeightedColour>& colours, size_t begin, size_t end) {
  std::array<double, 3> lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
  double weight = 0;
  for (size_t i = begin; i < end; ++i) {
    weight += colours[i].Weight;
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], colours[i].Value[k]);
      hi[k] = std::max(hi[k], colours[i].Value[k]);
    }
  }
  TBox box{begin, end, 0, 0};
  for (int k = 0; k < 3; ++k) {
    // For example, red spanning 0..100 gives 10000·2 = 20000 and green spanning 0..80 gives 6400·4
    // = 25600, so the box splits on green.
    double spread = (hi[k] - lo[k]) * (hi[k] - lo[k]) * ChannelWeight[k];
    if (spread > box.Spread) {
      box.Spread = spread;
      box.Axis = k;
    }
  }
  // Splitting heavily used boxes first keeps the common colours precise.
  box.Spread *= std::sqrt(weight);
  return box;
}

std::vector<std::array<double, 3>> MedianCut(std::vector<TWeightedColour>& colours, int count) {
  std::vector<TBox> boxes{Measure(colours, 0, colours.size())};
  while (int(boxes.size()) < count) {
    auto widest = std::max_element(boxes.begin(), boxes.end(), [](const TBox& a, const TBox& b) {
      return a.Spread < b.Spread;
    });
    // Histogram colours are distinct, so any box with two or more has a nonzero spread. The widest
    // box holds a single colour only once every box does.
    if (widest->End - widest->Begin < 2) break;
    TBox box = *widest;
    // A stable sort keeps equal values in histogram order, so the split is the same on every run.
    std::stable_sort(colours.begin() + long(box.Begin), colours.begin() + long(box.End),
                     [&](const TWeightedColour& a, const TWeightedColour& b) {
                       return a.Value[size_t(box.Axis)] < b.Value[size_t(box.Axis)];
                     });
    double total = 0;
    for (size_t i = box.Begin; i < box.End; ++i) total += colours[i].Weight;
    // The weighted median. With weights 5, 1, 1 (total 7) the first colour alone reaches half, so
    // the split is at Begin+1. The split always stays between Begin+1 and End-1, so neither half
    // is ever empty.
    size_t split = box.Begin + 1;
    for (double seen = 0; split < box.End - 1; ++split) {
      seen += colours[split - 1].Weight;
      if (seen * 2 >= total) break;
    }
    *widest = Measure(colours, box.Begin, split);
    boxes.push_back(Measure(colours, split, box.End));
  }
  std::vector<std::array<double, 3>> centres;
  for (const TBox& box : boxes) {
    std::array<double, 3> sum{};
    double weight = 0;
    for (size_t i = box.Begin; i < box.End; ++i) {
      for (int k = 0; k < 3; ++k) sum[k] += colours[i].Value[k] * colours[i].Weight;
      weight += colours[i].Weight;
    }
    // The weight is positive because every box is non-empty and each colour was counted at least
    // once.
    for (double& s : sum) s /= weight;
    centres.push_back(sum);
  }
  return centres;
}

// In each round every colour joins its nearest centre, ties going to the lower index. Each centre
// then moves to its members' weighted mean. A centre that gains no members stays where it was.
void RefineByKMeans(const std::vector<TWeightedColour>& colours,
                    std::vector<std::array<double, 3>>& centres, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::array<double, 3>> sum(centres.size(), {0, 0, 0});
    std::vector<double> weight(centres.size(), 0);
    for (const TWeightedColour& c : colours) {
      size_t best = 0;
      double bestDistance = 1e18;
      for (size_t k = 0; k < centres.size(); ++k) {
        double d = Distance(c.Value, centres[k]);
        if (d < bestDistance) {
          bestDistance = d;
          best = k;
        }
      }
      for (int k = 0; k < 3; ++k) sum[best][k] += c.Value[k] * c.Weight;
      weight[best] += c.Weight;
    }
    for (size_t k = 0; k < centres.size(); ++k) {
      if (weight[k] > 0) {
        for (int j = 0; j < 3; ++j) centres[k][j] = sum[k][j] / weight[k];
      }
    }
  }
}

// The Rec. 709 luma weights, applied directly to the byte values.
double Lightness(TRgb8 c) { return 0.2126 * c.R + 0.7152 * c.G + 0.0722 * c.B; }

}  // namespace

std::vector<TRgb8> ReduceColours(const std::vector<const TArtImage*>& images, int count) {
  std::vector<TWeightedColour> colours = Histogram(images);
  // This happens when no image has an opaque pixel.
  if (colours.empty()) throw std::runtime_error("no colours to reduce");
  // MedianCut may return fewer than `count` centres, but never none.
  std::vector<std::array<double, 3>> centres = MedianCut(colours, count);
  RefineByKMeans(colours, centres, 10);
  std::vector<TRgb8> result;
  for (const auto& c : centres) {
    result.push_back(
        {uint8_t(std::lround(c[0])), uint8_t(std::lround(c[1])), uint8_t(std::lround(c[2]))});
  }
  // Few distinct colours leave boxes unsplit; the range is filled up with repeats.
  while (int(result.size()) < count) result.push_back(result.back());
  // A stable sort, so colours of equal lightness keep their k-means order.
  std::stable_sort(result.begin(), result.end(),
                   [](TRgb8 a, TRgb8 b) { return Lightness(a) < Lightness(b); });
  return result;
}

// Entries that are not set here stay as the vector's default until SetRange fills their range.
TScenePalette::TScenePalette() : Colours_(256) {
  Colours_[ScenePalette::Black] = {0, 0, 0};
  Colours_[ScenePalette::Red] = {255, 0, 0};
  Colours_[ScenePalette::RuleRed] = {215, 0, 0};
  Colours_[ScenePalette::Blue] = {0, 0, 255};
  Colours_[ScenePalette::White] = {255, 255, 255};
}

void TScenePalette::SetRange(TPaletteRange range, const std::vector<TRgb8>& colours) {
  for (int i = 0; i < range.Count; ++i) {
    // at() throws if `colours` is shorter than the range.
    TRgb8 c = colours.at(size_t(i));
    // The transparent colours must stay unique: a picture colour equal to black or to pure
    // blue would vanish wherever the picture is drawn transparent.
    if (c == TRgb8{0, 0, 0}) c = {6, 6, 6};
    if (c == TRgb8{0, 0, 255}) c = {0, 0, 250};
    Colours_[size_t(range.First + i)] = c;
  }
}

// Every entry is a candidate, including the fixed titles and white, unless excluded. A strict <
// gives ties to the lowest index.
uint8_t TScenePalette::Nearest(TRgb8 c, const std::vector<int>& excluded) const {
  const std::array<double, 3> want{double(c.R), double(c.G), double(c.B)};
  int best = -1;
  double bestDistance = 1e18;
  for (int i = 0; i < 256; ++i) {
    if (std::find(excluded.begin(), excluded.end(), i) != excluded.end()) continue;
    TRgb8 p = Colours_[size_t(i)];
    double d = Distance(want, {double(p.R), double(p.G), double(p.B)});
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return uint8_t(best);
}

TIndexedImage Quantise(const TArtImage& image, const TScenePalette& palette, int transparentIndex,
                       std::vector<int> alsoExcluded) {
  // The vector arrives by value, so the caller's list is unchanged. An index of -1 matches no
  // entry, so all 256 stay allowed.
  alsoExcluded.push_back(transparentIndex);
  TIndexedImage out{image.Width, image.Height, std::vector<uint8_t>(image.Pixels.size())};
  // Each distinct colour is searched for only once.
  std::map<uint32_t, uint8_t> memo;
  for (size_t i = 0; i < image.Pixels.size(); ++i) {
    if (!image.Opaque[i]) {
      out.Indices[i] = uint8_t(transparentIndex);
      continue;
    }
    TRgb8 c = image.Pixels[i];
    uint32_t key = (uint32_t(c.R) << 16) | (uint32_t(c.G) << 8) | c.B;
    auto found = memo.find(key);
    if (found == memo.end()) found = memo.emplace(key, palette.Nearest(c, alsoExcluded)).first;
    out.Indices[i] = found->second;
  }
  return out;
}
