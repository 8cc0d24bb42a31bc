#pragma once
// Whether some installed face has a glyph for the character, asked of the system directly (for
// scripts a test machine may lack).

bool FaceInstalledFor(char32_t character);
