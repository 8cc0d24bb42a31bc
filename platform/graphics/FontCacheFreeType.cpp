// Fonts through fontconfig and FreeType.

#include "platform/graphics/FontCache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>

#include "platform/graphics/FaceMetrics.h"
#include "platform/graphics/FontShaping.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/Text.h"

// A face file, loaded once whichever names and sizes use it. FreeType holds one selected
// size per face, so which one is selected is kept here, beside the face.
struct TLoadedFace {
  FT_Face Face = nullptr;
  int32_t SelectedEm = 0;
};

struct TFontSetFree {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

struct TFaceEntry {
  TLoadedFace* Loaded = nullptr;
  // What fontconfig was asked for: faces to fall back to are ranked by the same request.
  std::string Family;
  bool Bold = false;
  bool Italic = false;
  bool FallbacksListed = false;
  std::unique_ptr<FcFontSet, TFontSetFree> Fallbacks;
  std::unordered_map<char32_t, TFaceEntry*> FallbackChoice;
  std::map<int32_t, std::unique_ptr<TSizedFont>> Sizes;
};

struct TSizeEntry {
  hb_font_t* Shaper = nullptr;
  TSizeEntry() = default;
  TSizeEntry(const TSizeEntry&) = delete;
  TSizeEntry& operator=(const TSizeEntry&) = delete;
  ~TSizeEntry() {
    if (Shaper != nullptr) hb_font_destroy(Shaper);
  }
};

namespace {

class TFontLibrary {
 public:
  TFontLibrary() {
    if (FT_Init_FreeType(&Library_) != 0) throw EFontError("The font renderer cannot start");
  }
  ~TFontLibrary() {
    // Sized fonts hold shaping fonts made from the FreeType faces: they go first.
    Faces_.clear();
    FileFaces_.clear();
    for (auto& [path, loaded] : Loaded_) FT_Done_Face(loaded->Face);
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
    entry->Family = FamilyFor(name);
    entry->Bold = bold;
    entry->Italic = italic;
    entry->Loaded = Resolve(entry->Family, bold, italic);
    if (entry->Loaded == nullptr) entry->Loaded = Resolve("sans-serif", bold, italic);
    if (entry->Loaded == nullptr) entry->Loaded = Resolve("sans-serif", false, false);
    if (entry->Loaded == nullptr) throw EFontError("No font can be found for \"" + name + "\"");
    return *Faces_.emplace(key, std::move(entry)).first->second;
  }

  // The first face in fontconfig's ranking for the entry's request that has a glyph for the
  // character, or null. Each character is looked up once per entry.
  TFaceEntry* Fallback(TFaceEntry& entry, char32_t character) {
    auto [choice, isNew] = entry.FallbackChoice.emplace(character, nullptr);
    if (!isNew) return choice->second;
    if (!entry.FallbacksListed) {
      entry.Fallbacks.reset(Ranking(entry.Family, entry.Bold, entry.Italic));
      entry.FallbacksListed = true;
    }
    if (!entry.Fallbacks) return nullptr;
    for (int i = 0; i < entry.Fallbacks->nfont; ++i) {
      FcPattern* font = entry.Fallbacks->fonts[i];
      FcCharSet* charset = nullptr;
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch ||
          !FcCharSetHasChar(charset, FcChar32(character)) ||
          FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        continue;
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      TLoadedFace* loaded = Load(reinterpret_cast<const char*>(file), index);
      if (loaded == nullptr || loaded == entry.Loaded ||
          FT_Get_Char_Index(loaded->Face, FT_ULong(character)) == 0)
        continue;
      auto& fileFace = FileFaces_[loaded];
      if (!fileFace) {
        fileFace = std::make_unique<TFaceEntry>();
        fileFace->Loaded = loaded;
      }
      choice->second = fileFace.get();
      break;
    }
    return choice->second;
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

  static FcPattern* Request(const std::string& family, bool bold, bool italic) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
  }

  // Every installed face in the order fontconfig prefers them for the request, less those
  // that add no characters to the ones before them.
  static FcFontSet* Ranking(const std::string& family, bool bold, bool italic) {
    FcPattern* pattern = Request(family, bold, italic);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    return set;
  }

  TLoadedFace* Resolve(const std::string& family, bool bold, bool italic) {
    FcPattern* pattern = Request(family, bold, italic);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    TLoadedFace* face = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      face = Load(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return face;
  }

  TLoadedFace* Load(const std::string& path, int index) {
    const std::string key = path + "#" + std::to_string(index);
    if (auto found = Loaded_.find(key); found != Loaded_.end()) return found->second.get();
    FT_Face face = nullptr;
    if (FT_New_Face(Library_, path.c_str(), index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      return nullptr;
    }
    auto loaded = std::make_unique<TLoadedFace>();
    loaded->Face = face;
    return Loaded_.emplace(key, std::move(loaded)).first->second.get();
  }

  FT_Library Library_ = nullptr;
  std::map<std::string, std::unique_ptr<TLoadedFace>> Loaded_;
  std::map<std::string, std::unique_ptr<TFaceEntry>> Faces_;
  // Faces used only to fall back to, one entry per face file.
  std::map<TLoadedFace*, std::unique_ptr<TFaceEntry>> FileFaces_;
};

TFontLibrary& Library() {
  static TFontLibrary library;
  return library;
}

int32_t Round(double v) { return int32_t(std::lround(v)); }

// The face's design metrics as the cell is worked out from them: its Windows ascent and
// descent where it has them, and the line gap FreeType reports.
TFaceUnits UnitsOf(FT_Face face) {
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  TFaceUnits units;
  units.UnitsPerEm = face->units_per_EM;
  units.Ascent = os2 ? os2->usWinAscent : face->ascender;
  units.Descent = os2 ? os2->usWinDescent : -face->descender;
  units.LineGap = std::max(0.0, double(face->height) - (double(face->ascender) - face->descender));
  return units;
}

}  // namespace

TSizedFont::TSizedFont(TFaceEntry& face, int32_t emPixels)
    : Face_(face), Em_(emPixels), Size_(std::make_unique<TSizeEntry>()) {
  FT_Face f = face.Loaded->Face;
  const double scale = double(emPixels) / f->units_per_EM;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  const TCellMetrics cell = CellFor(UnitsOf(f), emPixels);
  Height = cell.Height;
  Ascent = cell.Ascent;
  Descent = cell.Descent;
  UnderlineOffset = std::max(1, Round(-f->underline_position * scale));
  LineThickness = std::max(1, Round(f->underline_thickness * scale));
  AveCharWidth = os2 && os2->xAvgCharWidth > 0 ? Round(os2->xAvgCharWidth * scale)
                                               : std::max(1, emPixels / 2);
}

TSizedFont::~TSizedFont() = default;

void TSizedFont::Select() const {
  TLoadedFace& loaded = *Face_.Loaded;
  if (loaded.SelectedEm == Em_) return;
  FT_Set_Pixel_Sizes(loaded.Face, 0, FT_UInt(Em_));
  loaded.SelectedEm = Em_;
}

bool TSizedFont::Covers(char32_t character) const {
  return FT_Get_Char_Index(Face_.Loaded->Face, FT_ULong(character)) != 0;
}

const TGlyph& TSizedFont::Glyph(char32_t character) {
  return GlyphAt(FT_Get_Char_Index(Face_.Loaded->Face, FT_ULong(character)));
}

// Two-level rendering: masks are later built by exact colour compare, so no pixel may be a
// blend of text and background. Shaping measures with the same hinting.
constexpr FT_Int32 kGlyphLoad = FT_LOAD_TARGET_MONO;

const TGlyph& TSizedFont::GlyphAt(uint32_t glyphIndex) {
  if (auto found = Glyphs_.find(glyphIndex); found != Glyphs_.end()) return found->second;
  Select();
  TGlyph glyph;
  glyph.Missing = glyphIndex == 0;
  FT_Face f = Face_.Loaded->Face;
  if (FT_Load_Glyph(f, glyphIndex, kGlyphLoad | FT_LOAD_RENDER | FT_LOAD_MONOCHROME) == 0) {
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
  return Glyphs_.emplace(glyphIndex, std::move(glyph)).first->second;
}

TSizedFont* TSizedFont::FallbackFor(char32_t character) {
  TFaceEntry* face = Library().Fallback(Face_, character);
  if (face == nullptr) return nullptr;
  auto& sized = face->Sizes[Em_];
  if (!sized) sized = std::make_unique<TSizedFont>(*face, Em_);
  return sized.get();
}

hb_font_t* ShaperOf(TSizedFont& font) {
  // The shaping font reads the FreeType face at its selected size, so that size is selected
  // before every use, not only when it is made.
  font.Select();
  hb_font_t*& shaper = font.Size().Shaper;
  if (shaper == nullptr) {
    shaper = hb_ft_font_create(font.Face().Loaded->Face, nullptr);
    hb_ft_font_set_load_flags(shaper, kGlyphLoad);
  }
  return shaper;
}

TSizedFont& FindSizedFont(const TFont& font) {
  TFaceEntry& face =
      Library().Face(font.Name(), font.HasStyle(fsBold), font.HasStyle(fsItalic));
  const int32_t em = EmForHeight(font.Height(), UnitsOf(face.Loaded->Face));
  auto& sized = face.Sizes[em];
  if (!sized) sized = std::make_unique<TSizedFont>(face, em);
  return *sized;
}
