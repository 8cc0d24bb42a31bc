// Fonts through GDI: the system's font mapper picks the face, GetGlyphOutline gives each
// glyph of an outline face as a two-level bitmap (bitmap faces, which it does not serve, have
// each character drawn by GDI and read back), and our raster engine draws the glyphs as it
// does everywhere else.

#include "platform/graphics/FontCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/graphics/FaceMetrics.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/Text.h"
// Last: it brings windows.h, whose macros (RGB, BLACKNESS, TextOut, ...) share names with our
// own declarations.
#include "platform/graphics/FontShapingUniscribe.h"

struct TFaceEntry {
  LOGFONTW Request{};  // everything but the height
  // Outline faces get their cell from their tables, as on every other system; bitmap faces
  // come in a few fixed sizes whose cells GDI reports.
  bool Outline = false;
  TFaceUnits Units;
  int32_t UnderlinePosition = 0;  // font units, negative below the baseline
  int32_t UnderlineThickness = 0;
  int32_t AverageWidth = 0;
  std::map<int32_t, std::unique_ptr<TSizedFont>> Sizes;
};

struct TSizeEntry {
  HFONT Font = nullptr;
  // Bitmap faces only: GetGlyphIndices does not serve them, so what they cover comes from
  // their character ranges (first and last of each), and the others get DefaultCharacter.
  std::vector<std::pair<char32_t, char32_t>> Characters;
  wchar_t DefaultCharacter = L'?';
  // What Uniscribe keeps for the font between calls.
  SCRIPT_CACHE Shaping = nullptr;
  // The face each character the font lacks was found in (null: none has it).
  std::unordered_map<char32_t, TSizedFont*> Fallbacks;
  explicit TSizeEntry(HFONT font) : Font(font) {}
  TSizeEntry(const TSizeEntry&) = delete;
  TSizeEntry& operator=(const TSizeEntry&) = delete;
  ~TSizeEntry() {
    ScriptFreeCache(&Shaping);
    DeleteObject(Font);
  }
};

namespace {

constexpr DWORD Tag(char a, char b, char c, char d) {
  return DWORD(uint8_t(a)) | DWORD(uint8_t(b)) << 8 | DWORD(uint8_t(c)) << 16 | DWORD(uint8_t(d)) << 24;
}

// One big-endian 16-bit field of a table of the face selected into dc.
bool ReadField(HDC dc, DWORD table, DWORD offset, int32_t& value, bool isSigned) {
  uint8_t bytes[2];
  if (GetFontData(dc, table, offset, bytes, 2) != 2) return false;
  const uint16_t raw = uint16_t(bytes[0] << 8 | bytes[1]);
  value = isSigned ? int32_t(int16_t(raw)) : int32_t(raw);
  return true;
}

class TGdiLibrary {
 public:
  TGdiLibrary() : Dc_(CreateCompatibleDC(nullptr)) {
    if (Dc_ == nullptr) throw EFontError("The font renderer cannot start");
    Original_ = GetCurrentObject(Dc_, OBJ_FONT);
  }
  ~TGdiLibrary() {
    // A font still selected into the DC cannot be deleted.
    SelectObject(Dc_, Original_);
    Faces_.clear();
    DeleteDC(Dc_);
  }
  TGdiLibrary(const TGdiLibrary&) = delete;
  TGdiLibrary& operator=(const TGdiLibrary&) = delete;

  HDC Dc() const { return Dc_; }

  void Use(HFONT font) {
    if (Selected_ == font) return;
    SelectObject(Dc_, font);
    Selected_ = font;
  }

  TFaceEntry& Face(const std::string& name, bool bold, bool italic) {
    std::string key = LowerCase(name) + (bold ? "|b" : "|") + (italic ? "i" : "");
    auto found = Faces_.find(key);
    if (found != Faces_.end()) return *found->second;
    auto entry = std::make_unique<TFaceEntry>();
    LOGFONTW& request = entry->Request;
    request.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    request.lfItalic = italic ? TRUE : FALSE;
    request.lfCharSet = DEFAULT_CHARSET;
    request.lfOutPrecision = OUT_DEFAULT_PRECIS;
    request.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    // Masks are later built by exact colour compare, so no pixel may be a blend of text and
    // background.
    request.lfQuality = NONANTIALIASED_QUALITY;
    // A name the system does not have gets its plain sans face.
    request.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    const std::wstring face = Wide(FaceNameFor(name));
    std::copy_n(face.c_str(), std::min<size_t>(face.size(), LF_FACESIZE - 1), request.lfFaceName);
    Measure(*entry, name);
    return *Faces_.emplace(key, std::move(entry)).first->second;
  }

 private:
  static std::string LowerCase(std::string text) {
    for (auto& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return text;
  }

  // The old interface names that are not fonts of their own become the interface font.
  static std::string FaceNameFor(const std::string& name) {
    const std::string lower = LowerCase(name);
    if (lower.empty() || lower == "system" || lower == "default") return "MS Sans Serif";
    return name;
  }

  static std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(std::max(length, 0)), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
  }

  // Reads what the face's sizes are worked out from, with the face at the interface size.
  void Measure(TFaceEntry& entry, const std::string& name) {
    LOGFONTW request = entry.Request;
    request.lfHeight = -11;
    HFONT probe = CreateFontIndirectW(&request);
    if (probe == nullptr) throw EFontError("No font can be found for \"" + name + "\"");
    HGDIOBJ previous = SelectObject(Dc_, probe);
    TEXTMETRICW metric{};
    GetTextMetricsW(Dc_, &metric);
    int32_t unitsPerEm = 0, winAscent = 0, winDescent = 0, ascender = 0, descender = 0, lineGap = 0;
    entry.Outline = (metric.tmPitchAndFamily & TMPF_TRUETYPE) != 0 &&
                    ReadField(Dc_, Tag('h', 'e', 'a', 'd'), 18, unitsPerEm, false) && unitsPerEm > 0 &&
                    ReadField(Dc_, Tag('h', 'h', 'e', 'a'), 4, ascender, true) &&
                    ReadField(Dc_, Tag('h', 'h', 'e', 'a'), 6, descender, true) &&
                    ReadField(Dc_, Tag('h', 'h', 'e', 'a'), 8, lineGap, true);
    if (entry.Outline) {
      entry.Units.UnitsPerEm = unitsPerEm;
      if (ReadField(Dc_, Tag('O', 'S', '/', '2'), 74, winAscent, false) &&
          ReadField(Dc_, Tag('O', 'S', '/', '2'), 76, winDescent, false)) {
        entry.Units.Ascent = winAscent;
        entry.Units.Descent = winDescent;
        ReadField(Dc_, Tag('O', 'S', '/', '2'), 2, entry.AverageWidth, true);
      } else {
        entry.Units.Ascent = ascender;
        entry.Units.Descent = -descender;
      }
      entry.Units.LineGap = std::max(0, lineGap);
      ReadField(Dc_, Tag('p', 'o', 's', 't'), 8, entry.UnderlinePosition, true);
      ReadField(Dc_, Tag('p', 'o', 's', 't'), 10, entry.UnderlineThickness, true);
    } else {
      entry.Units.UnitsPerEm = std::max<LONG>(1, metric.tmHeight - metric.tmInternalLeading);
      entry.Units.Ascent = metric.tmAscent;
      entry.Units.Descent = metric.tmDescent;
      entry.Units.LineGap = metric.tmExternalLeading;
    }
    SelectObject(Dc_, previous);
    Selected_ = nullptr;
    DeleteObject(probe);
  }

  HDC Dc_;
  HGDIOBJ Original_ = nullptr;
  HFONT Selected_ = nullptr;
  std::map<std::string, std::unique_ptr<TFaceEntry>> Faces_;
};

TGdiLibrary& Library() {
  static TGdiLibrary library;
  return library;
}

int32_t Round(double v) { return int32_t(std::lround(v)); }

// Each character its own glyph: characters beyond the first 64K and those the face lacks
// get glyph 0, the face's missing-glyph box.
constexpr WORD kMissing = 0xFFFF;

WORD GlyphIndexOf(char32_t character) {
  if (character > 0xFFFF) return kMissing;
  const wchar_t unit = wchar_t(character);
  WORD index = kMissing;
  if (GetGlyphIndicesW(Library().Dc(), &unit, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
    return kMissing;
  return index;
}

// The characters a bitmap face has, from its Unicode ranges where GDI gives them, else from
// the first and last character its metrics name.
std::vector<std::pair<char32_t, char32_t>> CharacterRanges(HDC dc, const TEXTMETRICW& metric) {
  std::vector<std::pair<char32_t, char32_t>> ranges;
  const DWORD size = GetFontUnicodeRanges(dc, nullptr);
  if (size >= sizeof(GLYPHSET)) {
    std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
    auto* set = reinterpret_cast<GLYPHSET*>(buffer.data());
    if (GetFontUnicodeRanges(dc, set) != 0) {
      for (DWORD i = 0; i < set->cRanges; ++i) {
        const WCRANGE& range = set->ranges[i];
        if (range.cGlyphs > 0) ranges.emplace_back(range.wcLow, char32_t(range.wcLow) + range.cGlyphs - 1);
      }
    }
  }
  if (ranges.empty() && metric.tmFirstChar <= metric.tmLastChar)
    ranges.emplace_back(metric.tmFirstChar, metric.tmLastChar);
  return ranges;
}

// A two-colour top-down bitmap selected into dc for as long as it lives: background white
// (colour 0), ink black (colour 1).
class TInkBitmap {
 public:
  TInkBitmap(HDC dc, int32_t width, int32_t rows) : Dc_(dc), Width_(width), Rows_(rows) {
    struct {
      BITMAPINFOHEADER Header;
      RGBQUAD Colors[2];
    } info{};
    info.Header.biSize = sizeof(BITMAPINFOHEADER);
    info.Header.biWidth = width;
    info.Header.biHeight = -rows;
    info.Header.biPlanes = 1;
    info.Header.biBitCount = 1;
    info.Header.biCompression = BI_RGB;
    info.Colors[0] = RGBQUAD{255, 255, 255, 0};
    info.Colors[1] = RGBQUAD{0, 0, 0, 0};
    Bitmap_ = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &Bits_, nullptr, 0);
    if (Bitmap_ == nullptr || Bits_ == nullptr) throw EFontError("A glyph cannot be drawn");
    Previous_ = SelectObject(dc, Bitmap_);
  }
  ~TInkBitmap() {
    SelectObject(Dc_, Previous_);
    DeleteObject(Bitmap_);
  }
  TInkBitmap(const TInkBitmap&) = delete;
  TInkBitmap& operator=(const TInkBitmap&) = delete;

  int32_t Width() const { return Width_; }
  int32_t Rows() const { return Rows_; }
  bool Ink(int32_t x, int32_t y) const {
    const size_t pitch = (size_t(Width_) + 31) / 32 * 4;  // rows start on 32-bit boundaries
    const uint8_t* row = static_cast<const uint8_t*>(Bits_) + size_t(y) * pitch;
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
  }

 private:
  HDC Dc_;
  int32_t Width_, Rows_;
  HBITMAP Bitmap_ = nullptr;
  void* Bits_ = nullptr;
  HGDIOBJ Previous_ = nullptr;
};

// One character of the bitmap face selected into dc, drawn by GDI with its cell's top-left
// at the pen, and cut to its ink. The cell has room on both sides for ink beyond the advance
// (slanted and emboldened faces).
TGlyph DrawnGlyph(HDC dc, wchar_t character) {
  TEXTMETRICW metric{};
  GetTextMetricsW(dc, &metric);
  TGlyph glyph;
  INT advance = 0;
  if (!GetCharWidth32W(dc, character, character, &advance)) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, &character, 1, &extent);
    advance = extent.cx;
  }
  glyph.Advance = advance;
  const int32_t margin = std::max<int32_t>(1, metric.tmHeight);
  const int32_t rows = std::max<int32_t>(1, metric.tmHeight);
  const int32_t width =
      2 * margin + std::max<int32_t>(advance, metric.tmMaxCharWidth) + std::max<int32_t>(0, metric.tmOverhang);
  TInkBitmap cell(dc, width, rows);
  SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, OPAQUE);
  const RECT all{0, 0, width, rows};
  ExtTextOutW(dc, margin, 0, ETO_OPAQUE, &all, &character, 1, nullptr);
  GdiFlush();
  int32_t left = width, right = -1, top = rows, bottom = -1;
  for (int32_t y = 0; y < rows; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (cell.Ink(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return glyph;  // blank: only the advance
  glyph.Left = left - margin;
  glyph.Top = metric.tmAscent - top;
  glyph.Width = right - left + 1;
  glyph.Rows = bottom - top + 1;
  glyph.Bits.resize(size_t(glyph.Width) * size_t(glyph.Rows));
  for (int32_t y = 0; y < glyph.Rows; ++y)
    for (int32_t x = 0; x < glyph.Width; ++x)
      glyph.Bits[size_t(y) * glyph.Width + x] = cell.Ink(left + x, top + y) ? 1 : 0;
  return glyph;
}

}  // namespace

TSizedFont::TSizedFont(TFaceEntry& face, int32_t emPixels) : Face_(face), Em_(emPixels) {
  LOGFONTW request = face.Request;
  request.lfHeight = -emPixels;
  HFONT font = CreateFontIndirectW(&request);
  if (font == nullptr) throw EFontError("A font cannot be made at " + std::to_string(emPixels) + " pixels");
  Size_ = std::make_unique<TSizeEntry>(font);
  Select();
  TEXTMETRICW metric{};
  GetTextMetricsW(Library().Dc(), &metric);
  if (face.Outline) {
    const double scale = double(emPixels) / face.Units.UnitsPerEm;
    const TCellMetrics cell = CellFor(face.Units, emPixels);
    Height = cell.Height;
    Ascent = cell.Ascent;
    Descent = cell.Descent;
    UnderlineOffset = std::max(1, Round(-face.UnderlinePosition * scale));
    LineThickness = std::max(1, Round(face.UnderlineThickness * scale));
    AveCharWidth = face.AverageWidth > 0 ? Round(face.AverageWidth * scale) : int32_t(metric.tmAveCharWidth);
  } else {
    Height = metric.tmHeight;
    Ascent = metric.tmAscent;
    Descent = metric.tmDescent;
    UnderlineOffset = std::max<int32_t>(1, metric.tmDescent / 2);
    AveCharWidth = metric.tmAveCharWidth;
    Size_->Characters = CharacterRanges(Library().Dc(), metric);
    Size_->DefaultCharacter = metric.tmDefaultChar;
  }
}

TSizedFont::~TSizedFont() = default;

void TSizedFont::Select() const { Library().Use(Size_->Font); }

bool TSizedFont::Covers(char32_t character) const {
  if (!Face_.Outline) {
    const auto& ranges = Size_->Characters;
    return std::any_of(ranges.begin(), ranges.end(),
                       [&](const auto& range) { return range.first <= character && character <= range.second; });
  }
  Select();
  return GlyphIndexOf(character) != kMissing;
}

const TGlyph& TSizedFont::Glyph(char32_t character) {
  if (!Face_.Outline) return GlyphAt(Covers(character) ? character : char32_t(Size_->DefaultCharacter));
  Select();
  const WORD index = GlyphIndexOf(character);
  return GlyphAt(index == kMissing ? 0 : index);
}

// A bitmap face's glyphs are numbered by their characters.
const TGlyph& TSizedFont::GlyphAt(uint32_t glyphIndex) {
  if (auto found = Glyphs_.find(glyphIndex); found != Glyphs_.end()) return found->second;
  Select();
  const HDC dc = Library().Dc();
  if (!Face_.Outline) {
    const wchar_t character = glyphIndex <= 0xFFFF ? wchar_t(glyphIndex) : Size_->DefaultCharacter;
    return Glyphs_.emplace(glyphIndex, DrawnGlyph(dc, character)).first->second;
  }
  TGlyph glyph;
  glyph.Missing = glyphIndex == 0;
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  const UINT format = GGO_BITMAP | GGO_GLYPH_INDEX;
  GLYPHMETRICS metrics{};
  const DWORD size = GetGlyphOutlineW(dc, glyphIndex, format, &metrics, 0, nullptr, &identity);
  if (size != GDI_ERROR) {
    glyph.Advance = metrics.gmCellIncX;
    glyph.Left = metrics.gmptGlyphOrigin.x;
    glyph.Top = metrics.gmptGlyphOrigin.y;
    // Blank glyphs (the space) have no bitmap, only their advance.
    const int32_t width = int32_t(metrics.gmBlackBoxX);
    const int32_t rows = int32_t(metrics.gmBlackBoxY);
    const size_t pitch = (size_t(width) + 31) / 32 * 4;  // rows start on 32-bit boundaries
    std::vector<uint8_t> bitmap(size);
    if (size > 0 && size >= pitch * size_t(rows) &&
        GetGlyphOutlineW(dc, glyphIndex, format, &metrics, size, bitmap.data(), &identity) != GDI_ERROR) {
      glyph.Width = width;
      glyph.Rows = rows;
      glyph.Bits.resize(size_t(width) * size_t(rows));
      for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* row = bitmap.data() + size_t(y) * pitch;
        for (int32_t x = 0; x < width; ++x)
          glyph.Bits[size_t(y) * width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
      }
    }
  }
  return Glyphs_.emplace(glyphIndex, std::move(glyph)).first->second;
}

// The faces a Windows desktop has for the scripts Arial and MS Sans Serif lack, the broadest
// first. GDI's own font linking applies to text GDI draws, not to the glyphs Uniscribe shapes,
// and DirectWrite's system fallback is not to be had everywhere this runs (Wine's names no
// face), so the faces are asked in turn whether they have the character.
constexpr const char* kFallbackFaces[] = {
    "Segoe UI",         // Latin, Greek, Cyrillic, Hebrew, Arabic, Armenian, Georgian
    "Tahoma",           // Hebrew, Arabic, Thai on older systems
    "Segoe UI Symbol",  // symbols, arrows, dingbats
    "Nirmala UI",       // the scripts of India
    "Mangal",           // Devanagari on older systems
    "Leelawadee UI",    // Thai, Lao, Khmer
    "Ebrima",           // African scripts
    "Microsoft YaHei",  // Chinese
    "Yu Gothic",        // Japanese
    "Malgun Gothic",    // Korean
    "SimSun",           // Chinese on older systems
    "MS Gothic",        // Japanese on older systems
    "Segoe UI Emoji",
    "Segoe UI Historic",
};

TSizedFont* TSizedFont::FallbackFor(char32_t character) {
  auto& known = Size_->Fallbacks;
  if (auto found = known.find(character); found != known.end()) return found->second;
  TSizedFont* chosen = nullptr;
  const bool bold = Face_.Request.lfWeight >= FW_BOLD;
  const bool italic = Face_.Request.lfItalic != FALSE;
  for (const char* name : kFallbackFaces) {
    TFaceEntry& face = Library().Face(name, bold, italic);
    // A name the system lacks gets its plain sans face, which may be this very face; bitmap
    // faces have no glyph numbers for Uniscribe.
    if (&face == &Face_ || !face.Outline) continue;
    auto& sized = face.Sizes[Em_];
    if (!sized) sized = std::make_unique<TSizedFont>(face, Em_);
    if (sized->Covers(character)) {
      chosen = sized.get();
      break;
    }
  }
  known.emplace(character, chosen);
  return chosen;
}

TUniscribeFont UniscribeOf(TSizedFont& font) {
  font.Select();
  return {Library().Dc(), &font.Size().Shaping, font.Face().Outline};
}

TSizedFont& FindSizedFont(const TFont& font) {
  TFaceEntry& face = Library().Face(font.Name(), font.HasStyle(fsBold), font.HasStyle(fsItalic));
  const int32_t em = EmForHeight(font.Height(), face.Units);
  auto& sized = face.Sizes[em];
  if (!sized) sized = std::make_unique<TSizedFont>(face, em);
  return *sized;
}
