#pragma once
// PNG output for the contact sheet, the previews and the desktop's icons.

#include <string>

#include "tools/artgen/Image.h"

// Writes an RGB PNG; transparent pixels show `backdrop`.
void SavePng(const TArtImage& image, TRgb8 backdrop, const std::string& path);

// Writes an RGBA PNG: transparent pixels have alpha 0, the others 255.
void SavePngWithAlpha(const TArtImage& image, const std::string& path);
