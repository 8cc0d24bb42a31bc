#pragma once
// The sentence: the sprite that shows the rule line being engraved.

#include <cstdint>

#include "toolkit/Spriteob.h"

class TSpriteBox;

class TSentence : public TSprite {
 public:
  // Joins Box at depth Depth; freed with its owner.
  TSentence(TComponent* AOwner, TSpriteBox* Box, int32_t Depth);

  const char* ClassName() const override { return "TSentence"; }

  // Shows the canvas where the cover (the mask strip) is white and the face (the image
  // strip) where it is black, with the top-left at X, Y from Origin's corner (the box's on
  // its form). The cover is read at every draw, so each blow shows as soon as the box
  // recomposes that area.
  void DrawTo(TCanvas& Canvas, int32_t X, int32_t Y, const TRect& Origin) override;
};
