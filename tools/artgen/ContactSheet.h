#pragma once
// One picture with all the artwork, for reviewing it at a glance: the marble tiled 3 x 2, a
// mock-up of the sprites over marble as the saver shows them, the 24 logo frames in a row,
// the three hammer poses, the about logo on the dialog's white, the icon and the palette.

#include <vector>

#include "tools/artgen/ArtSet.h"

TArtImage MakeContactSheet(const TArtSet& art, const std::vector<TRgb8>& palette);
