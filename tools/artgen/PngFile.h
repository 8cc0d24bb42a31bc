#pragma once
// PNG output for the contact sheet and the previews.

#include <string>

#include "tools/artgen/Image.h"

// Writes an RGB PNG; transparent pixels show `backdrop`.
void SavePng(const TArtImage& image, TRgb8 backdrop, const std::string& path);
