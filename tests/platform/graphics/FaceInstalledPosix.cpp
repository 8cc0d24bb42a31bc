/*
 * Answers through fontconfig: it lists the installed fonts whose character set includes the
 * character and reports whether that list has any entry, destroying every object it created before
 * returning.
 */
#include "tests/platform/graphics/FaceInstalled.h"

#include <fontconfig/fontconfig.h>

bool FaceInstalledFor(char32_t character) {
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* charset = FcCharSetCreate();
  FcCharSetAddChar(charset, FcChar32(character));
  FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  const bool found = fonts != nullptr && fonts->nfont > 0;
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcCharSetDestroy(charset);
  FcPatternDestroy(pattern);
  return found;
}
