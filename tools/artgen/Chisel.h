#pragma once
// The mason's chisel, seen from the side, drawn relative to its cutting edge.

#include "tools/artgen/Shading2D.h"

constexpr double ChiselLean = 20;  // degrees from upright, top to the right
constexpr double ChiselLength = 72;
inline const TP2 ChiselAxis = Direction(-90 + ChiselLean);  // from the edge to the top
inline const TP2 ChiselSide = Perpendicular(ChiselAxis);    // points right and down

// The chisel's colour at `p`, relative to the cutting edge; nothing off the chisel.
std::optional<TVec3> ShadeChisel(TP2 p);
