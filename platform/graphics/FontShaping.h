#pragma once
// The shaping engine's view of a sized font, for the layout that shapes runs. Internal to the
// graphics layer, and only where the text renderer is FreeType.

#include "platform/graphics/FontCache.h"

struct hb_font_t;

// Made with the font and kept with it; the font's size is selected before each use.
hb_font_t* ShaperOf(TSizedFont& font);
