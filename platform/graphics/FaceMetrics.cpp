/*
 * Converts a font height to an em size in pixels, and a face's design units to the cell's height,
 * ascent and descent at that em; FindSizedFont feeds EmForHeight's result into CellFor.
 */
#include "platform/graphics/FaceMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

// The tiny offset keeps a product that floating-point error puts just above a whole number, such
// as 12.0000000001, at 12.
int32_t Ceil(double v) { return int32_t(std::ceil(v - 1e-9)); }
int32_t Round(double v) { return int32_t(std::lround(v)); }

}  // namespace

int32_t EmForHeight(int32_t height, const TFaceUnits& face) {
  if (height == 0) height = -11;
  if (height < 0) return std::min(-height, 4096);
  const double cellUnits = face.Ascent + face.Descent;
  // Example: height 16, UnitsPerEm 2048, cell 2500 units gives 16 * 2048 / 2500 = 13.1, so em 13.
  const double em = double(height) * face.UnitsPerEm / std::max(cellUnits, 1.0);
  return std::clamp(Round(em), 1, 4096);
}

TCellMetrics CellFor(const TFaceUnits& face, int32_t emPixels) {
  const double scale = double(emPixels) / face.UnitsPerEm;
  TCellMetrics cell;
  cell.Ascent = Ceil(face.Ascent * scale);
  cell.Height = Ceil((face.Ascent + face.Descent) * scale) + Round(face.LineGap * scale);
  cell.Height = std::max(cell.Height, cell.Ascent);
  cell.Descent = cell.Height - cell.Ascent;
  return cell;
}
