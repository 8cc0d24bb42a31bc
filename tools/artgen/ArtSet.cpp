#include "tools/artgen/ArtSet.h"

#include "tools/artgen/Emblem.h"
#include "tools/artgen/Hammer.h"
#include "tools/artgen/Marble.h"

TRgb8 AverageColour(const TArtImage& image) {
  TVec3 sum;
  for (TRgb8 c : image.Pixels) sum += ToLinear(c);
  return ToRgb8(sum * (1.0 / double(image.Pixels.size())));
}

TArtSet RenderArtSet() {
  TArtSet art;
  art.Marble = MakeMarbleTiles(MarbleTileSize);
  // The logo and the hammer are always shown over the marble.
  TVec3 stone = ToLinear(AverageColour(art.Marble));

  TEmblem emblem;
  for (int frame = 0; frame < LogoFrames; ++frame) {
    TEmblemView view{
        LogoWidth, LogoHeight, LogoWidth / 2.0, LogoHeight / 2.0, 26, 2 * Pi * frame / LogoFrames,
        stone};
    art.Logo.push_back(emblem.Render(view));
  }
  // The about dialog is white; turned a little, the still medallion shows its thickness.
  art.About = emblem.Render(
      {AboutWidth, AboutHeight, AboutWidth / 2.0, AboutHeight / 2.0, 36.5, -0.30, {1, 1, 1}});
  // Window icons are shown on title bars of any colour: smooth against a middle grey.
  art.Icon = emblem.Render({IconSize, IconSize, IconSize / 2.0, IconSize / 2.0, 15.2, -0.25,
                            LinearFromSrgb(160, 160, 160)});

  art.Hammer = {RenderHammer(THammerPose::Raised, stone), RenderHammer(THammerPose::HalfWay, stone),
                RenderHammer(THammerPose::Striking, stone)};
  return art;
}
