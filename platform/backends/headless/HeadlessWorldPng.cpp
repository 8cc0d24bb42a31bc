// The world's pixels as PNG files, where PNG writing is built (not on Windows).

#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/graphics/PngFile.h"

void THeadlessWorld::SaveScreenPng(const std::string& FileName) const { SavePngFile(*ScreenPixels(), FileName); }

void THeadlessWorld::SaveWindowPng(const TForm& Form, const std::string& FileName) const {
  SavePngFile(WindowPixels(Form), FileName);
}
