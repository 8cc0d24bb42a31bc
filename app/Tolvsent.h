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
};
