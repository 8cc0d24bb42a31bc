// Text in a bitmap face (MS Sans Serif is one, on Windows and under Wine alike) drawn through
// our text path lands on the same pixels as GDI's own drawing of the whole string in that font.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics_test_util.h"
#include "platform/graphics/FontCache.h"
#include "platform/graphics/Text.h"

// Last: its macros share names with our own declarations, and TCanvas::TextOut is one.
#include <windows.h>
#undef TextOut

using namespace gfxtest;

namespace {

// Both drawings use this bitmap size and origin, so their rows can be compared whole.
constexpr int32_t kWidth = 160, kHeight = 40;
constexpr int32_t kX = 5, kY = 3;

// The first call asks for the UTF-16 length and the second fills the string, since GDI's wide
// functions take UTF-16.
std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

// A negative height asks for a character height in pixels. Non-antialiased quality leaves each
// pixel either ink or paper, so the two drawings can be compared exactly.
LOGFONTW Request(int32_t height, bool bold) {
  LOGFONTW request{};
  request.lfHeight = height;
  request.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  request.lfCharSet = DEFAULT_CHARSET;
  request.lfQuality = NONANTIALIASED_QUALITY;
  request.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
  wcscpy(request.lfFaceName, L"MS Sans Serif");
  return request;
}

// GDI's drawing of the string, black on white with the cell's top-left at (kX, kY), as rows
// of '#' (ink) and '.'.
std::vector<std::string> GdiInk(const std::wstring& text, int32_t height, bool bold) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kWidth;
  // A negative height makes the DIB top-down, so the first row in memory is the top of the
  // picture.
  info.bmiHeader.biHeight = -kHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const LOGFONTW request = Request(height, bold);
  HFONT font = CreateFontIndirectW(&request);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, font);
  const RECT all{0, 0, kWidth, kHeight};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextAlign(dc, TA_TOP | TA_LEFT);
  SetTextColor(dc, RGB(0, 0, 0));
  // Transparent mode leaves the white fill under the glyphs, as the clear brush does on our side.
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, kX, kY, 0, nullptr, text.data(), UINT(text.size()), nullptr);
  // GDI may batch drawing, so flushing puts the pixels into the section before they are read.
  GdiFlush();
  std::vector<std::string> rows;
  const auto* pixels = static_cast<const uint32_t*>(bits);
  for (int32_t y = 0; y < kHeight; ++y) {
    std::string row;
    // Any pixel that is not pure white counts as ink, and the top byte is ignored.
    for (int32_t x = 0; x < kWidth; ++x) row += (pixels[y * kWidth + x] & 0xFFFFFF) == 0xFFFFFF ? '.' : '#';
    rows.push_back(row);
  }
  // The original objects go back into the DC before the font and bitmap are deleted.
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(font);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return rows;
}

std::vector<std::string> OurInk(const std::string& text, int32_t height, bool bold) {
  auto bitmap = MakeBitmap(kWidth, kHeight, pf32bit);
  TCanvas& canvas = bitmap->Canvas();
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(TRect{0, 0, kWidth, kHeight});
  // A clear brush keeps TextOut from painting a background behind the text.
  canvas.Brush().SetStyle(bsClear);
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(height);
  font.SetStyle(bold ? TFontStyles(fsBold) : TFontStyles(0));
  font.SetColor(clBlack);
  canvas.Font().Assign(&font);
  canvas.TextOut(kX, kY, text);
  return Ink(*bitmap);
}

bool IsBitmapFace(int32_t height) {
  HDC dc = CreateCompatibleDC(nullptr);
  const LOGFONTW request = Request(height, false);
  HFONT font = CreateFontIndirectW(&request);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metric{};
  GetTextMetricsW(dc, &metric);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  // A face flagged neither TrueType nor vector is a raster face.
  return (metric.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR)) == 0;
}

}  // namespace

TEST(BitmapFace, TextLandsWhereGdiDrawsIt) {
  // If the name maps to a scalable face, the comparisons would not reach the bitmap path, so the
  // test stops here.
  ASSERT_TRUE(IsBitmapFace(-11)) << "MS Sans Serif is not a bitmap face here: this test checks nothing";
  struct {
    const char* Text;
    int32_t Height;
    bool Bold;
  } cases[] = {
      {"Jagged pyq gj", -11, false},
      {"\xC3\x85sa \xC3\xA5t 0123456789", -11, false},
      {"Hi, (ok)! [a/b] {x}; \"q\"?", -11, false},
      {"  two  spaces ", -11, false},
      {"Password: pyjq", -13, false},
      {"Bold Jpq \xC3\x85 42!", -11, true},
      {"a\xE2\xBF\xA0 b", -11, false},  // unassigned, so no face has it: the default character
  };
  for (const auto& c : cases) {
    // GDI draws the whole string in one call, so the spacing between glyphs counts as much as
    // their shapes.
    EXPECT_EQ(OurInk(c.Text, c.Height, c.Bold), GdiInk(Wide(c.Text), c.Height, c.Bold))
        << '"' << c.Text << "\" at " << c.Height << (c.Bold ? " bold" : "");
  }
}

TEST(BitmapFace, CoversOnlyTheCharactersItHas) {
  ASSERT_TRUE(IsBitmapFace(-11));
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  // FindSizedFont gives the cache's entry for this name and height, by reference.
  TSizedFont& sized = FindSizedFont(font);
  struct {
    char32_t Character;
    bool Covered;
  } cases[] = {{U'A', true}, {U'~', true}, {U'\u00C5', true}, {U'\u4E2D', false}, {U'\U0001F600', false}};
  for (const auto& c : cases) EXPECT_EQ(sized.Covers(c.Character), c.Covered) << uint32_t(c.Character);
  EXPECT_GT(sized.Glyph(U'\U0001F600').Advance, 0) << "a character beyond the face still moves the pen";
}
