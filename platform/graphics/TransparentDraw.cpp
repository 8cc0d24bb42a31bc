#include "platform/graphics/TransparentDraw.h"

#include "platform/graphics/Blit.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/RasterOps.h"

namespace {

bool Inside(const TRect& part, const TRect& whole) {
  return part.Left >= whole.Left && part.Top >= whole.Top && part.Right <= whole.Right &&
         part.Bottom <= whole.Bottom;
}

uint32_t TableEntry(const TBitmap& bitmap, size_t index) {
  const auto& table = bitmap.ColorTable();
  return index < table.size() ? table[index] : PixelBlack;
}

// Whether ANDing an index with the mask as this bitmap expands it (white: the nearest entry
// to white; black: index 0) keeps it or makes it black: black first, white last in its table.
bool IndicesMask(const TBitmap& bitmap) {
  return TableEntry(bitmap, 0) == PixelBlack && bitmap.NearestIndex(clWhite) == 0xFF;
}

// Whether cutting the image along the mask, then ORing it on, gives exactly the image's
// pixel converted as a plain copy converts it: for palette images and canvases, when their
// indices mask.
bool CutIsMaskedCopy(const TBitmap& target, const TBitmap& image) {
  const TPixelFormat format = image.PixelFormat();
  if (format == pf8bit && !IndicesMask(image)) return false;
  if (target.PixelFormat() == pf32bit) return format == pf8bit || format == pf24bit || format == pf32bit;
  return target.PixelFormat() == pf8bit && format == pf8bit && IndicesMask(target);
}

}  // namespace

void TTransparentDraw::Draw(TCanvas& Canvas, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                            TBitmap& Image, const TRect& Source, TBitmap& Mask, int32_t MaskX,
                            int32_t MaskY, TMaskClear Clear) {
  if (Width == 0 || Height == 0 || Source.IsEmpty()) return;
  if (DrawRuns(Canvas, X, Y, Width, Height, Image, Source, Mask, MaskX, MaskY, Clear)) return;
  DrawWithCopies(Canvas, X, Y, Width, Height, Image, Source, Mask, MaskX, MaskY, Clear);
}

bool TTransparentDraw::DrawRuns(TCanvas& Canvas, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                                TBitmap& Image, const TRect& Source, TBitmap& Mask, int32_t MaskX,
                                int32_t MaskY, TMaskClear Clear) {
  TBitmap& target = Canvas.Bitmap();
  const bool mirrorX = Width < 0, mirrorY = Height < 0;
  const int32_t width = mirrorX ? -Width : Width, height = mirrorY ? -Height : Height;
  if (width != Source.Width() || height != Source.Height()) return false;
  // The mask expands to all ones and all zeros only through white and black; an image or
  // mask that is the canvas itself is read while it is written.
  if (Mask.PixelFormat() != pf1bit || &target == &Image || &target == &Mask) return false;
  if (ColorToPixel(Canvas.BkColor()) != PixelWhite || ColorToPixel(Canvas.TextColor()) != PixelBlack) {
    return false;
  }
  if (!Inside(Source, Image.BoundsRect()) ||
      !Inside(Bounds(MaskX, MaskY, width, height), Mask.BoundsRect())) {
    return false;
  }
  const TPixelFormat format = Image.PixelFormat();
  if (Clear == TMaskClear::OrImage) {
    if (target.PixelFormat() != pf32bit || !(format == pf8bit || format == pf24bit || format == pf32bit) ||
        MaskX != Source.Left || MaskY != Source.Top || Image.Width() != Mask.Width() ||
        Image.Height() != Mask.Height()) {
      return false;
    }
  } else if (!CutIsMaskedCopy(target, Image)) {
    return false;
  }
  Runs_.Refresh(Mask);
  if (!Runs_.TwoLevel(MaskY, MaskY + height)) return false;

  const TMaskedPlace place{mirrorX ? X + Width : X, mirrorY ? Y + Height : Y, MaskX, MaskY, mirrorX, mirrorY};
  const TRect clip = Canvas.EffectiveClip();
  if (Clear == TMaskClear::KeepCanvas) {
    if (target.PixelFormat() == pf32bit && TConvertedCopy::Converts(Image)) {
      // Opaque runs are short (a letter block is a few pixels wide): copying them from the
      // image kept in the device format costs a fraction of converting each pixel at every
      // draw. Only the rows drawn are kept converted.
      const TBitmap& device = DeviceImage_.Pixels(Image, Source.Top, Source.Bottom);
      Canvas.NotifyDamage(MaskedCopy(target, place, clip, device, Source, Runs_, nullptr));
      return true;
    }
    const Converter* palette =
        format == pf8bit ? &Converters_.Get(Image, target, clWhite, clWhite, clBlack) : nullptr;
    Canvas.NotifyDamage(MaskedCopy(target, place, clip, Image, Source, Runs_, palette));
    return true;
  }
  RefreshColoured(Image, Mask);
  TRect drawn = MaskedCopy(target, place, clip, *Device_, Source, Runs_, nullptr);
  // The image's OR covers the whole row. Under black mask pixels it ORs the image's pixel
  // onto itself, so ORing the whole row after the masked copy gives its pixels.
  if (ColouredAbove_[size_t(Source.Bottom)] != ColouredAbove_[size_t(Source.Top)]) {
    const TRect ored = OrRows(target, place, clip, *Device_, Source, Coloured_.data());
    if (!ored.IsEmpty()) drawn = ored;
  }
  Canvas.NotifyDamage(drawn);
  return true;
}

void TTransparentDraw::DrawWithCopies(TCanvas& Canvas, int32_t X, int32_t Y, int32_t Width,
                                      int32_t Height, TBitmap& Image, const TRect& Source,
                                      TBitmap& Mask, int32_t MaskX, int32_t MaskY, TMaskClear Clear) {
  const int32_t width = Source.Width(), height = Source.Height();
  BlitBitmap(Canvas, X, Y, Width, Height, &Mask, Mask.Canvas().BkColor(), MaskX, MaskY, width, height,
             SRCAND);
  if (Clear == TMaskClear::OrImage) {
    BlitBitmap(Canvas, X, Y, Width, Height, &Image, Image.Canvas().BkColor(), Source.Left, Source.Top,
               width, height, SRCPAINT);
    return;
  }
  // Only the part of the image under the mask is cut out, in scratch of its own: the image
  // and the mask stay as they are (inverting the mask in place would throw its runs away).
  TRect part;
  if (!IntersectRect(part, Source, Image.BoundsRect())) return;
  const bool natural = Width == width && Height == height;
  if (!natural && part != Source) return;
  const int32_t dx = part.Left - Source.Left, dy = part.Top - Source.Top;
  TBitmap inverse(part.Width(), part.Height(), pf1bit);
  BitBlt(inverse.Canvas(), 0, 0, part.Width(), part.Height(), &Mask.Canvas(), MaskX + dx, MaskY + dy,
         SRCCOPY);
  BitBlt(inverse.Canvas(), 0, 0, part.Width(), part.Height(), nullptr, 0, 0, DSTINVERT);
  TBitmap cut;
  cut.SetPixelFormat(Image.PixelFormat());
  cut.SetColorTable(Image.ColorTable());
  cut.SetSizeForOverwrite(part.Width(), part.Height());
  cut.Canvas().Draw(-part.Left, -part.Top, Image);
  BitBlt(cut.Canvas(), 0, 0, part.Width(), part.Height(), &inverse.Canvas(), 0, 0, SRCAND);
  if (natural) {
    BitBlt(Canvas, X + dx, Y + dy, part.Width(), part.Height(), &cut.Canvas(), 0, 0, SRCPAINT);
  } else {
    StretchBlt(Canvas, X, Y, Width, Height, &cut.Canvas(), 0, 0, width, height, SRCPAINT);
  }
}

void TTransparentDraw::RefreshColoured(TBitmap& Image, const TBitmap& Mask) {
  Device_ = &DeviceImage_.Pixels(Image);
  if (CheckedImage_.Current(Image) && CheckedMask_.Current(Mask)) return;
  if (Coloured_.size() != size_t(Mask.Height())) Coloured_.assign(size_t(Mask.Height()), 0);
  const auto check = [&](int32_t Top, int32_t Bottom) { CheckRows(Mask, Top, Bottom); };
  CheckedImage_.Update(Image, check);
  CheckedMask_.Update(Mask, check);
  ColouredAbove_.assign(1, 0);
  for (uint8_t coloured : Coloured_) ColouredAbove_.push_back(ColouredAbove_.back() + coloured);
}

void TTransparentDraw::CheckRows(const TBitmap& Mask, int32_t Top, int32_t Bottom) {
  const int32_t width = Mask.Width();
  for (int32_t y = Top; y < Bottom; ++y) {
    const uint8_t* m = Mask.ScanLine(y);
    const auto* image = reinterpret_cast<const uint32_t*>(Device_->ScanLine(y));
    uint32_t shown = 0;
    for (int32_t x = 0; x < width; ++x) shown |= m[x] == 0xFF ? image[x] : 0u;
    Coloured_[size_t(y)] = shown != 0;
  }
}
