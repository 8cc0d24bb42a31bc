#include "platform/graphics/FontCache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>

#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/Text.h"

struct TFaceEntry {
  FT_Face Face = nullptr;
  std::map<int32_t, std::unique_ptr<TSizedFont>> Sizes;
};

namespace {

class TFontLibrary {
 public:
  TFontLibrary() {
    if (FT_Init_FreeType(&Library_) != 0) throw EFontError("The font renderer cannot start");
  }
  ~TFontLibrary() {
    Faces_.clear();
    for (auto& [path, face] : Loaded_) FT_Done_Face(face);
    FT_Done_FreeType(Library_);
    // Gives back fontconfig's configuration so leak checkers see a clean exit.
    FcFini();
  }
  TFontLibrary(const TFontLibrary&) = delete;
  TFontLibrary& operator=(const TFontLibrary&) = delete;

  TFaceEntry& Face(const std::string& name, bool bold, bool italic) {
    std::string key = LowerCase(name) + (bold ? "|b" : "|") + (italic ? "i" : "");
    auto found = Faces_.find(key);
    if (found != Faces_.end()) return *found->second;
    auto entry = std::make_unique<TFaceEntry>();
    entry->Face = Resolve(FamilyFor(name), bold, italic);
    if (entry->Face == nullptr) entry->Face = Resolve("sans-serif", bold, italic);
    if (entry->Face == nullptr) entry->Face = Resolve("sans-serif", false, false);
    if (entry->Face == nullptr) throw EFontError("No font can be found for \"" + name + "\"");
    return *Faces_.emplace(key, std::move(entry)).first->second;
  }

 private:
  static std::string LowerCase(std::string text) {
    for (auto& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return text;
  }

  // The old bitmap interface fonts become a plain Helvetica-like face, close to their width;
  // where it is missing fontconfig picks the system's sans face. Fontconfig itself maps the
  // metric-compatible names (Arial and the like) to their replacements.
  static std::string FamilyFor(const std::string& name) {
    const std::string lower = LowerCase(name);
    if (lower.empty() || lower == "ms sans serif" || lower == "system" || lower == "default")
      return "Liberation Sans";
    return name;
  }

  FT_Face Resolve(const std::string& family, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    FT_Face face = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      face = Load(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return face;
  }

  FT_Face Load(const std::string& path, int index) {
    const std::string key = path + "#" + std::to_string(index);
    if (auto found = Loaded_.find(key); found != Loaded_.end()) return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(Library_, path.c_str(), index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      return nullptr;
    }
    Loaded_.emplace(key, face);
    return face;
  }

  FT_Library Library_ = nullptr;
  std::map<std::string, FT_Face> Loaded_;
  std::map<std::string, std::unique_ptr<TFaceEntry>> Faces_;
};

TFontLibrary& Library() {
  static TFontLibrary library;
  return library;
}

int32_t Ceil(double v) { return int32_t(std::ceil(v - 1e-9)); }
int32_t Round(double v) { return int32_t(std::lround(v)); }

// The em size for a font height: negative heights are the character height itself;
// positive ones are the whole cell, so the em is scaled down by the face's cell ratio.
int32_t EmFor(const TFont& font, FT_Face face) {
  int32_t height = font.Height();
  if (height == 0) height = -11;
  if (height < 0) return std::min(-height, 4096);
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const double cellUnits = os2 ? double(os2->usWinAscent) + os2->usWinDescent
                               : double(face->ascender) - face->descender;
  const double em = double(height) * face->units_per_EM / std::max(cellUnits, 1.0);
  return std::clamp(Round(em), 1, 4096);
}

}  // namespace

TSizedFont::TSizedFont(TFaceEntry& face, int32_t emPixels) : Face_(face), Em_(emPixels) {
  FT_Face f = face.Face;
  const double scale = double(emPixels) / f->units_per_EM;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  const double ascent = os2 ? os2->usWinAscent : f->ascender;
  const double descent = os2 ? os2->usWinDescent : -f->descender;
  const double lineGap = std::max(0.0, double(f->height) - (double(f->ascender) - f->descender));
  // The cell is what the classic renderer reported, the rounded-up extent of the face, plus
  // its line gap: with it, labels come out at the heights the screen layout was drawn for.
  Ascent = Ceil(ascent * scale);
  Height = Ceil((ascent + descent) * scale) + Round(lineGap * scale);
  Height = std::max(Height, Ascent);
  Descent = Height - Ascent;
  UnderlineOffset = std::max(1, Round(-f->underline_position * scale));
  LineThickness = std::max(1, Round(f->underline_thickness * scale));
  AveCharWidth = os2 && os2->xAvgCharWidth > 0 ? Round(os2->xAvgCharWidth * scale)
                                               : std::max(1, emPixels / 2);
}

void TSizedFont::Select() {
  // One loaded face serves every name that resolves to its file (MS Sans Serif and Arial
  // both do), each at its own sizes, so only the face itself knows the size it is set to.
  const FT_Size_Metrics& current = Face_.Face->size->metrics;
  if (current.x_ppem == Em_ && current.y_ppem == Em_) return;
  FT_Set_Pixel_Sizes(Face_.Face, 0, FT_UInt(Em_));
}

const TGlyph& TSizedFont::Glyph(char32_t character) {
  if (auto found = Glyphs_.find(character); found != Glyphs_.end()) return found->second;
  Select();
  TGlyph glyph;
  FT_Face f = Face_.Face;
  const FT_UInt index = FT_Get_Char_Index(f, FT_ULong(character));
  // Two-level rendering: masks are later built by exact colour compare, so no pixel may be
  // a blend of text and background.
  if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) == 0) {
    const FT_GlyphSlot slot = f->glyph;
    glyph.Advance = int32_t((slot->advance.x + 32) >> 6);
    glyph.Left = slot->bitmap_left;
    glyph.Top = slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      glyph.Width = int32_t(bitmap.width);
      glyph.Rows = int32_t(bitmap.rows);
      glyph.Bits.resize(size_t(glyph.Width) * size_t(glyph.Rows));
      for (int32_t y = 0; y < glyph.Rows; ++y) {
        const uint8_t* row = bitmap.buffer + y * bitmap.pitch;
        for (int32_t x = 0; x < glyph.Width; ++x)
          glyph.Bits[size_t(y) * glyph.Width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
      }
    }
  }
  return Glyphs_.emplace(character, std::move(glyph)).first->second;
}

TSizedFont& FindSizedFont(const TFont& font) {
  TFaceEntry& face =
      Library().Face(font.Name(), font.HasStyle(fsBold), font.HasStyle(fsItalic));
  const int32_t em = EmFor(font, face.Face);
  auto& sized = face.Sizes[em];
  if (!sized) sized = std::make_unique<TSizedFont>(face, em);
  return *sized;
}

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = length != 0 && i + length <= n;
    for (size_t k = 1; ok && k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(b);
      ++i;
    } else {
      out.push_back(cp);
      i += length;
    }
  }
  return out;
}
