#pragma once
// The stonemason's lump hammer driving a chisel into the stone: three poses of one swing.
// The chisel stands still in every pose with its cutting edge on the block being cut; only
// the hammer moves.

#include "tools/artgen/Image.h"

enum class THammerPose { Raised, HalfWay, Striking };

struct THammerFrame {
  int Width = 0;
  int Height = 0;
  int EdgeX = 0;  // the pixel under the chisel's cutting edge
  int EdgeY = 0;
};

THammerFrame HammerFrameOf(THammerPose pose);

// Renders a pose; the outline is smoothed against `edgeTone` (linear).
TArtImage RenderHammer(THammerPose pose, TVec3 edgeTone);
