#pragma once
// Uniscribe's view of a sized font, for the layout that shapes runs. Internal to the graphics
// layer, and only where the text renderer is GDI.

#include "platform/graphics/FontCache.h"

// Last: its macros (RGB, TextOut, ...) share names with our own declarations.
#include <windows.h>
#include <usp10.h>

struct TUniscribeFont {
  HDC Dc = nullptr;                // with the font selected into it
  SCRIPT_CACHE* Cache = nullptr;   // kept with the font
  bool ByGlyphIndex = false;       // false: a bitmap face, whose glyphs are numbered by character
};

// Selects the font into the renderer's device context, as Uniscribe reads it from there.
TUniscribeFont UniscribeOf(TSizedFont& font);
