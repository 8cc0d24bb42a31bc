/*
 * Answers through GDI: it collects every font family name, then creates each family at a fixed
 * size and asks for the character's glyph index, stopping after the first family that has it.
 */
#include "tests/platform/graphics/FaceInstalled.h"

#include <string>
#include <vector>

#include <windows.h>

namespace {

int CALLBACK CollectFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM names) {
  reinterpret_cast<std::vector<std::wstring>*>(names)->push_back(font->lfFaceName);
  return 1;
}

}  // namespace

// Every family GDI lists, each asked for the character's glyph.
bool FaceInstalledFor(char32_t character) {
  // The glyph lookup below takes one UTF-16 unit, so characters beyond the basic plane are
  // reported as absent.
  if (character > 0xFFFF) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  LOGFONTW all{};
  all.lfCharSet = DEFAULT_CHARSET;
  std::vector<std::wstring> names;
  EnumFontFamiliesExW(dc, &all, CollectFamily, reinterpret_cast<LPARAM>(&names), 0);
  bool found = false;
  for (const std::wstring& name : names) {
    if (found) break;
    LOGFONTW request{};
    request.lfHeight = -20;
    request.lfCharSet = DEFAULT_CHARSET;
    // At most LF_FACESIZE - 1 characters are copied, so the zeroed last slot keeps the name
    // terminated.
    name.copy(request.lfFaceName, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&request);
    if (font == nullptr) continue;
    HGDIOBJ previous = SelectObject(dc, font);
    const wchar_t unit = wchar_t(character);
    WORD index = 0xFFFF;
    // With GGI_MARK_NONEXISTING_GLYPHS a missing glyph comes back as 0xFFFF, the same value the
    // index starts with.
    found = GetGlyphIndicesW(dc, &unit, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR && index != 0xFFFF;
    SelectObject(dc, previous);
    DeleteObject(font);
  }
  DeleteDC(dc);
  return found;
}
