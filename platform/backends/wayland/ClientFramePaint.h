#pragma once
// How the plain frame of ClientFrame.h looks, in the dialogs' colours: a dark grey border,
// the title in white bold on the selection's navy, and a white "x" that lights up (the
// dialogs' face behind it) while the pointer is over it.

#include <string>

class TBitmap;
class TClientFrame;

// Paints the frame's strips of Target, which has the frame's outer size; its content part is
// left as it was.
void PaintClientFrame(TBitmap& Target, const TClientFrame& Frame, const std::string& Title);
