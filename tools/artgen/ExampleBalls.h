#pragma once
// The artwork of the sprite toolkit's example program (examples/): four glossy balls, each
// rolling through eight frames and lighting up in two more when it is hit, and the shadow
// each casts on the floor.

#include <string>
#include <vector>

#include "tools/artgen/Image.h"

struct TBallDesign {
  const char* Name;   // file stem: ball-<name>-01.bmp ...
  int Diameter;       // pixels; the frame adds a clear rim of FrameRim all round
  TVec3 Colour;       // the band's colour, linear light
};

// Red, blue, gold and green, from the largest ball to the smallest.
const std::vector<TBallDesign>& BallDesigns();

// The example's box draws its sprites scaled down, and the areas it redraws can come out a
// pixel short of a scaled image's right or bottom edge; a transparent rim this wide keeps
// every picture pixel inside them at the smallest scale the example uses (0.4).
constexpr int FrameRim = 3;

constexpr int BallRollFrames = 8;
constexpr int BallFlashFrames = 2;

// Frame Index of a ball: 0 .. BallRollFrames-1 roll it by equal steps of one turn, the
// next BallFlashFrames show it lit up, brighter with each.
TArtImage RenderBall(const TBallDesign& Design, int Index);

// The dark, soft-edged oval a ball of that design casts on the floor below it.
TArtImage RenderShadow(const TBallDesign& Design);

// Writes every ball frame as an 8-bit BMP (black transparent, each ball its own colour
// table), the four shadows (one colour table for all) and a contact sheet, into Dir.
void GenerateExampleArt(const std::string& Dir);
