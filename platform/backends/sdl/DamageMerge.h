#pragma once
// Damaged rectangles often overlap (a sprite's old and new places); each pixel handed to
// the display costs, so overlapping or touching rectangles are joined when their union
// holds no more pixels than the two did separately.

#include <vector>

#include "platform/core/Types.h"

// Joins rectangles pairwise until no join pays; empty rectangles are dropped. The result
// covers every pixel the input covered.
void MergeDamage(std::vector<TRect>& rects);
