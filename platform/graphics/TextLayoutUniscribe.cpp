// Runs itemised, ordered and shaped by Uniscribe: the layout where the text renderer is GDI.
// Each run is shaped in the face that draws it, and its glyphs are drawn by their numbers in
// that face. A run's glyph clusters are also cut where Uniscribe's character stops say a
// letter goes on (a vowel sign after its consonant), so that text in a script no face has
// is cut as it is where HarfBuzz shapes it.

#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <climits>

// Last: it brings windows.h, whose macros share names with our own declarations.
#include "platform/graphics/FontShapingUniscribe.h"

namespace {

// A stretch of the line in UTF-16, as Uniscribe takes it, with the character each unit
// belongs to.
struct TUtf16 {
  std::wstring Units;
  std::vector<size_t> CharacterOf;

  TUtf16(const std::u32string& text, size_t start, size_t end) {
    Units.reserve(end - start);
    CharacterOf.reserve(end - start);
    for (size_t i = start; i < end; ++i) {
      char32_t ch = text[i];
      if (ch > 0x10FFFF) ch = 0xFFFD;
      if (ch > 0xFFFF) {
        Units.push_back(wchar_t(0xD800 + ((ch - 0x10000) >> 10)));
        Units.push_back(wchar_t(0xDC00 + ((ch - 0x10000) & 0x3FF)));
        CharacterOf.insert(CharacterOf.end(), 2, i);
      } else {
        Units.push_back(wchar_t(ch));
        CharacterOf.push_back(i);
      }
    }
  }
  int Length() const { return int(Units.size()); }
};

WORD TypeOf(DWORD kind, char32_t character) {
  WORD type = 0;
  if (character > 0xFFFF) return 0;
  const wchar_t unit = wchar_t(character);
  if (!GetStringTypeW(kind, &unit, 1, &type)) return 0;
  return type;
}

// The paragraph's level: that of its first strong character, left to right when it has none.
uint8_t ParagraphLevel(const std::u32string& text) {
  for (char32_t ch : text) {
    const WORD type = TypeOf(CT_CTYPE2, ch);
    if (type == C2_LEFTTORIGHT) return 0;
    if (type == C2_RIGHTTOLEFT) return 1;
  }
  return 0;
}

// Uniscribe's items of the whole line: the level and script of each character.
void ItemsOf(const std::u32string& text, std::vector<uint8_t>& levels, std::vector<uint32_t>& scripts) {
  levels.assign(text.size(), 0);
  scripts.assign(text.size(), SCRIPT_UNDEFINED);
  const TUtf16 line(text, 0, text.size());
  if (line.Units.empty() || line.Units.size() > size_t(INT_MAX / 2)) return;
  const uint8_t paragraph = ParagraphLevel(text);
  SCRIPT_CONTROL control{};
  SCRIPT_STATE state{};
  state.uBidiLevel = paragraph;
  std::vector<SCRIPT_ITEM> items(size_t(line.Length()) + 1);
  int count = 0;
  for (;;) {
    const HRESULT result =
        ScriptItemize(line.Units.c_str(), line.Length(), int(items.size()) - 1, &control, &state, items.data(), &count);
    if (result == E_OUTOFMEMORY && items.size() < size_t(INT_MAX / 2)) {
      items.resize(items.size() * 2);
      continue;
    }
    if (FAILED(result)) return;
    break;
  }
  for (int item = 0; item < count; ++item) {
    const int end = items[size_t(item) + 1].iCharPos;
    for (int unit = items[size_t(item)].iCharPos; unit < end; ++unit) {
      const size_t character = line.CharacterOf[size_t(unit)];
      levels[character] = uint8_t(items[size_t(item)].a.s.uBidiLevel);
      scripts[character] = items[size_t(item)].a.eScript;
    }
  }
  // White space at the end of the line goes back to the paragraph's level.
  for (size_t i = text.size(); i > 0 && TypeOf(CT_CTYPE2, text[i - 1]) == C2_WHITESPACE; --i)
    levels[i - 1] = paragraph;
}

bool IsFormatOrPrivate(char32_t ch) {
  return (ch >= 0x200B && ch <= 0x200F) || (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2060 && ch <= 0x206F) ||
         ch == 0xFEFF || (ch >= 0xFFF9 && ch <= 0xFFFB) || (ch >= 0xE000 && ch <= 0xF8FF) ||
         (ch >= 0xD800 && ch <= 0xDFFF);
}

bool IsComplex(char32_t ch) {
  const wchar_t unit = wchar_t(ch);
  return ScriptIsComplex(&unit, 1, SIC_COMPLEX) == S_OK;
}

// Whether some glyph cluster of the run holds two letters or more (a ligature) and a mark.
template <typename TMarkLike>
bool MarkOnLigature(const std::u32string& line, const TUtf16& text, const std::vector<WORD>& logical,
                    TMarkLike markLike) {
  size_t unit = 0;
  while (unit < logical.size()) {
    int letters = 0;
    bool mark = false;
    const WORD cluster = logical[unit];
    for (; unit < logical.size() && logical[unit] == cluster; ++unit) {
      if (unit > 0 && text.CharacterOf[unit] == text.CharacterOf[unit - 1]) continue;
      if (markLike(line[text.CharacterOf[unit]])) {
        mark = true;
      } else {
        ++letters;
      }
    }
    if (mark && letters > 1) return true;
  }
  return false;
}

}  // namespace

bool TLineLayout::MarkLike(char32_t character) {
  if (character == 0x200C || character == 0x200D || (character >= 0xFE00 && character <= 0xFE0F) ||
      (character >= 0xE0100 && character <= 0xE01EF))
    return true;
  return (TypeOf(CT_CTYPE3, character) & (C3_NONSPACING | C3_VOWELMARK)) != 0;
}

// Characters whose glyphs need no shaping: laid out one by one with the face's own advances,
// exactly as left-to-right text of the font's face always was.
bool TLineLayout::Plain(char32_t character, const TSizedFont* face) const {
  if (face != &Font_) return false;
  if (character < 0x0300) return true;
  if (character > 0xFFFF || IsFormatOrPrivate(character) || MarkLike(character)) return false;
  if ((TypeOf(CT_CTYPE1, character) & C1_DEFINED) == 0) return false;
  return !IsComplex(character) && Font_.Covers(character);
}

void TLineLayout::Itemise() {
  std::vector<uint8_t> levels;
  std::vector<uint32_t> scripts;
  ItemsOf(Text_, levels, scripts);
  TSizedFont* previous = nullptr;
  for (size_t i = 0; i < Text_.size(); ++i) {
    const char32_t ch = Text_[i];
    TSizedFont* face = FaceFor(ch, previous);
    previous = face;
    TRun* run = Runs_.empty() ? nullptr : &Runs_.back();
    if (run == nullptr || run->Level != levels[i] || run->Font != face || run->Script != scripts[i]) {
      Runs_.push_back(TRun{i, i, levels[i], face, scripts[i], false});
      run = &Runs_.back();
    }
    run->End = i + 1;
    // Right-to-left runs are shaped, which also mirrors their brackets.
    if ((levels[i] & 1) != 0 || !Plain(ch, face)) run->Shaped = true;
  }
}

int64_t TLineLayout::Shape(const TRun& run, int64_t penX, const TGlyphVisitor* visit,
                           std::vector<size_t>* clusters) {
  const TUniscribeFont font = UniscribeOf(*run.Font);
  const TUtf16 text(Text_, run.Start, run.End);
  const int length = text.Length();
  SCRIPT_ANALYSIS analysis{};
  analysis.eScript = WORD(run.Script);
  analysis.fRTL = (run.Level & 1) != 0;
  analysis.fLayoutRTL = analysis.fRTL;
  analysis.s.uBidiLevel = run.Level;

  std::vector<WORD> glyphs;
  std::vector<WORD> logical(static_cast<size_t>(length));
  std::vector<SCRIPT_VISATTR> attributes;
  std::vector<int> advances;
  std::vector<GOFFSET> offsets;
  int count = 0;
  bool shaped = font.ByGlyphIndex && length > 0 && length < INT_MAX / 4;
  if (shaped) {
    size_t room = size_t(length) * 3 / 2 + 16;
    for (;;) {
      glyphs.resize(room);
      attributes.resize(room);
      HRESULT result = ScriptShape(font.Dc, font.Cache, text.Units.c_str(), length, int(room), &analysis,
                                   glyphs.data(), logical.data(), attributes.data(), &count);
      if (result == USP_E_SCRIPT_NOT_IN_FONT && analysis.eScript != SCRIPT_UNDEFINED) {
        // The face has no shaping data for the script: its glyphs as they are, one for each
        // character.
        analysis.eScript = SCRIPT_UNDEFINED;
        continue;
      }
      if (result == E_OUTOFMEMORY && room < size_t(INT_MAX / 8)) {
        room *= 2;
        continue;
      }
      shaped = SUCCEEDED(result);
      break;
    }
  }
  if (shaped) {
    advances.resize(size_t(count));
    offsets.resize(size_t(count));
    if (MarkOnLigature(Text_, text, logical, MarkLike)) {
      // Wine's Uniscribe (8.0) reads past its memory when it places a mark on a ligature
      // (fatḥatān on lam-alef): such a run keeps each glyph's own advance, marks none, and
      // the marks sit where their outlines put them.
      for (int k = 0; k < count; ++k)
        advances[size_t(k)] = attributes[size_t(k)].fZeroWidth ? 0 : run.Font->GlyphAt(glyphs[size_t(k)]).Advance;
    } else {
      ABC whole{};
      shaped = SUCCEEDED(ScriptPlace(font.Dc, font.Cache, glyphs.data(), count, attributes.data(), &analysis,
                                     advances.data(), offsets.data(), &whole));
    }
  }

  int64_t pen = 0;
  if (!shaped) {
    // Bitmap faces have no glyph numbers to shape with: each character's own glyph, in the
    // run's direction.
    const bool rightToLeft = (run.Level & 1) != 0;
    for (size_t k = 0; k < run.End - run.Start; ++k) {
      const size_t i = rightToLeft ? run.End - 1 - k : run.Start + k;
      const TGlyph& glyph = run.Font->Glyph(Text_[i]);
      if (visit != nullptr) (*visit)(glyph, penX + pen, 0);
      pen += glyph.Advance;
    }
    if (clusters != nullptr)
      for (size_t i = run.Start; i < run.End; ++i) clusters->push_back(i);
    return pen;
  }

  for (int k = 0; k < count; ++k) {
    if (visit != nullptr)
      (*visit)(run.Font->GlyphAt(glyphs[size_t(k)]), penX + pen + offsets[size_t(k)].du, offsets[size_t(k)].dv);
    pen += advances[size_t(k)];
  }
  if (clusters != nullptr) {
    // A cluster starts at a character whose first unit starts a new glyph cluster, unless the
    // character goes on the letter before it.
    std::vector<SCRIPT_LOGATTR> stops(static_cast<size_t>(length));
    SCRIPT_ANALYSIS breaking = analysis;
    breaking.eScript = WORD(run.Script);
    const bool haveStops = SUCCEEDED(ScriptBreak(text.Units.c_str(), length, &breaking, stops.data()));
    for (int unit = 0; unit < length; ++unit) {
      if (unit > 0 && text.CharacterOf[size_t(unit)] == text.CharacterOf[size_t(unit) - 1]) continue;
      const bool first = unit == 0;
      const bool newCluster = first || logical[size_t(unit)] != logical[size_t(unit) - 1];
      const bool stop = first || !haveStops || stops[size_t(unit)].fCharStop;
      if (newCluster && stop) clusters->push_back(text.CharacterOf[size_t(unit)]);
    }
  }
  return pen;
}
