#pragma once
// Flakes of stone thrown out around the chisel's edge by a blow.

#include "tools/artgen/Shading2D.h"

// The chips' colour at `p`, relative to the cutting edge; nothing off the chips.
std::optional<TVec3> ShadeChips(TP2 p);
