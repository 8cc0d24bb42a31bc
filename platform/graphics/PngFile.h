#pragma once
// PNG output of bitmaps, for looking at frames a test or the headless backend made.

#include <cstdint>
#include <string>
#include <vector>

class TBitmap;

// Any pixel format, written as 8-bit RGB. Raises EWriteError when the file cannot be made.
std::vector<uint8_t> EncodePng(const TBitmap& Bitmap);
void SavePngFile(const TBitmap& Bitmap, const std::string& FileName);
