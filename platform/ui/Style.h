#pragma once
// The classic light-grey look: bevels, focus rectangles and captions with accelerators,
// pixel-exact at 1:1. For the controls' Paint; not part of the public interface.

#include <cstdint>
#include <string>

#include "platform/core/Types.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsObjects.h"

void FillSolid(TCanvas& Canvas, const TRect& Area, TColor Color);
// A one-pixel frame: top and left lines in TopLeft, bottom and right lines in BottomRight
// (the two far corners go to BottomRight).
void DrawBevel(TCanvas& Canvas, const TRect& Area, TColor TopLeft, TColor BottomRight);
void DrawFrame(TCanvas& Canvas, const TRect& Area, TColor Color);
// Two-pixel edges: a raised button face and a sunken text box.
void DrawRaisedEdge(TCanvas& Canvas, const TRect& Area);
void DrawSunkenEdge(TCanvas& Canvas, const TRect& Area);
// Every other pixel of the rectangle's outline, starting at its top-left corner.
void DrawFocusRect(TCanvas& Canvas, const TRect& Area, TColor Color = clBlack);
TRect Inset(const TRect& Area, int32_t By);

// Text with its accelerator ("&x") underlined; Y is the top of the text cell.
void DrawCaption(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Caption, bool ShowAccel);
// As DrawCaption, the way disabled text looks: white below right, grey on top.
void DrawDisabledCaption(TCanvas& Canvas, int32_t X, int32_t Y, const std::string& Caption, bool ShowAccel);
// The width of a caption as drawn (accelerator marks removed when ShowAccel).
int32_t CaptionWidth(const TFont& Font, const std::string& Caption, bool ShowAccel);
int32_t LineHeight(const TFont& Font);
