#pragma once
// A 5 x 7 block font with the capitals of the company's name, for the contact sheet's mock-up
// of titles and carved lines (the real scene draws its texts with the system's fonts).

#include <string>
#include <vector>

// The pixels of `text`, each font pixel drawn as scale x scale, one font pixel between
// letters; rows top-down, true where a letter is.
std::vector<std::vector<bool>> RenderBlockText(const std::string& text, int scale);
