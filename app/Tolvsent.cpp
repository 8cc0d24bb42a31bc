#include "app/Tolvsent.h"

TSentence::TSentence(TComponent* AOwner, TSpriteBox* Box, int32_t Depth) : TSprite(AOwner) {
  SetSpriteBox(Box);
  SetZ(Depth);
}
