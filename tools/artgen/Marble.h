#pragma once
// The polished stone that covers the whole saver screen, tile by tile.

#include "tools/artgen/Image.h"

// A size x size stone tile that repeats without a seam in both directions.
TArtImage MakeMarble(int size);
