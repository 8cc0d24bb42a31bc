#include "platform/graphics/ScaledCopy.h"

#include <algorithm>
#include <cstring>

namespace {

// The first destination row of a source row: the rows in between are copies of it.
void ScaleRow(const uint32_t* from, int32_t sourceLeft, int32_t destLeft, int32_t destRight, int32_t scale,
              uint32_t* to) {
  int32_t x = destLeft;
  // The first source pixel may be cut at the destination's left edge.
  int32_t sourceX = destLeft / scale;
  while (x < destRight) {
    const uint32_t pixel = from[sourceX - sourceLeft];
    const int32_t end = std::min((sourceX + 1) * scale, destRight);
    for (; x < end; ++x) to[x] = pixel;
    ++sourceX;
  }
}

}  // namespace

TRect ScaledCopy(const TBitmap& Source, const TRect& Area, TBitmap& Dest, int32_t Scale) {
  TRect source;
  if (Scale < 1 || !IntersectRect(source, Area, Source.BoundsRect())) return {};
  const TRect scaled{source.Left * Scale, source.Top * Scale, source.Right * Scale, source.Bottom * Scale};
  TRect dest;
  if (!IntersectRect(dest, scaled, Dest.BoundsRect())) return {};
  const size_t rowBytes = size_t(dest.Width()) * 4;
  int32_t y = dest.Top;
  while (y < dest.Bottom) {
    const int32_t sourceY = y / Scale;
    const auto* from = reinterpret_cast<const uint32_t*>(Source.ScanLine(sourceY)) + source.Left;
    auto* first = reinterpret_cast<uint32_t*>(Dest.WritableScanLine(y));
    ScaleRow(from, source.Left, dest.Left, dest.Right, Scale, first);
    const int32_t end = std::min((sourceY + 1) * Scale, dest.Bottom);
    for (++y; y < end; ++y) std::memcpy(Dest.WritableScanLine(y) + dest.Left * 4, first + dest.Left, rowBytes);
  }
  return dest;
}
