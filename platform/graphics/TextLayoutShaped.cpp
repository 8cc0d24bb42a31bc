// Runs shaped by HarfBuzz and ordered by FriBidi's levels: the layout where the text renderer
// is FreeType.

#include "platform/graphics/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <climits>
#include <memory>

#include "platform/graphics/FontShaping.h"

namespace {

hb_unicode_funcs_t* Unicode() { return hb_unicode_funcs_get_default(); }

bool IsRealScript(hb_script_t script) {
  return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
}

// Whether any character can give a line other than plain left-to-right order.
bool NeedsBidi(const std::u32string& text) {
  for (char32_t ch : text) {
    if (ch < 0x0590) continue;
    const FriBidiCharType type = fribidi_get_bidi_type(FriBidiChar(ch));
    if (FRIBIDI_IS_RTL(type) || FRIBIDI_IS_ARABIC(type) || FRIBIDI_IS_EXPLICIT(type) ||
        FRIBIDI_IS_ISOLATE(type))
      return true;
  }
  return false;
}

struct TBufferFree {
  void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

int64_t PixelsOf(int64_t sixtyFourths) { return (sixtyFourths + 32) >> 6; }

// The resolved level of each character, the paragraph's direction taken from its first
// strong character; empty when the whole line is left to right.
std::vector<uint8_t> LevelsOf(const std::u32string& line) {
  if (!NeedsBidi(line) || line.size() > size_t(INT_MAX)) return {};
  const auto n = FriBidiStrIndex(line.size());
  const auto* text = reinterpret_cast<const FriBidiChar*>(line.data());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  fribidi_get_bidi_types(text, n, types.data());
  fribidi_get_bracket_types(text, n, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
    return {};
  // Only for its last step: white space at the end of the line goes back to the paragraph's
  // level. The order itself is made per run below.
  if (fribidi_reorder_line(0, types.data(), n, 0, direction, levels.data(), nullptr, nullptr) == 0) return {};
  return std::vector<uint8_t>(levels.begin(), levels.end());
}

}  // namespace

bool TLineLayout::MarkLike(char32_t character) {
  switch (hb_unicode_general_category(Unicode(), character)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
    default: break;
  }
  // Joiners and variation selectors, too.
  return character == 0x200C || character == 0x200D || (character >= 0xFE00 && character <= 0xFE0F) ||
         (character >= 0xE0100 && character <= 0xE01EF);
}

// Characters whose glyphs need no shaping: laid out one by one with the face's own advances,
// exactly as left-to-right text of the font's face always was.
bool TLineLayout::Plain(char32_t character, const TSizedFont* face) const {
  if (face != &Font_) return false;
  if (character < 0x0300) return true;
  switch (hb_unicode_general_category(Unicode(), character)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
    case HB_UNICODE_GENERAL_CATEGORY_UNASSIGNED:
    case HB_UNICODE_GENERAL_CATEGORY_PRIVATE_USE:
    case HB_UNICODE_GENERAL_CATEGORY_SURROGATE: return false;
    default: break;
  }
  const hb_script_t script = hb_unicode_script(Unicode(), character);
  return (script == HB_SCRIPT_LATIN || script == HB_SCRIPT_GREEK || script == HB_SCRIPT_CYRILLIC ||
          script == HB_SCRIPT_COMMON) &&
         Font_.Covers(character);
}

void TLineLayout::Itemise() {
  const std::vector<uint8_t> levels = LevelsOf(Text_);
  TSizedFont* previous = nullptr;
  for (size_t i = 0; i < Text_.size(); ++i) {
    const char32_t ch = Text_[i];
    TSizedFont* face = FaceFor(ch, previous);
    previous = face;
    const uint8_t level = levels.empty() ? 0 : levels[i];
    const hb_script_t script = hb_unicode_script(Unicode(), ch);
    const bool real = IsRealScript(script);
    TRun* run = Runs_.empty() ? nullptr : &Runs_.back();
    if (run == nullptr || run->Level != level || run->Font != face ||
        (real && run->Script != 0 && run->Script != uint32_t(script))) {
      Runs_.push_back(TRun{i, i, level, face, 0, false});
      run = &Runs_.back();
    }
    run->End = i + 1;
    if (real && run->Script == 0) run->Script = uint32_t(script);
    // Right-to-left runs are shaped, which also mirrors their brackets.
    if ((level & 1) != 0 || !Plain(ch, face)) run->Shaped = true;
  }
}

int64_t TLineLayout::Shape(const TRun& run, int64_t penX, const TGlyphVisitor* visit,
                           std::vector<size_t>* clusters) {
  std::unique_ptr<hb_buffer_t, TBufferFree> buffer(hb_buffer_create());
  // The whole line goes in as context, so that joining sees the letters beyond the run.
  hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t*>(Text_.data()), int(Text_.size()),
                      unsigned(run.Start), int(run.End - run.Start));
  hb_buffer_set_direction(buffer.get(), (run.Level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  if (run.Script != 0) hb_buffer_set_script(buffer.get(), hb_script_t(run.Script));
  hb_buffer_guess_segment_properties(buffer.get());
  hb_shape(ShaperOf(*run.Font), buffer.get(), nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
  int64_t pen = 0;
  for (unsigned i = 0; i < count; ++i) {
    if (visit != nullptr)
      (*visit)(run.Font->GlyphAt(infos[i].codepoint), penX + PixelsOf(pen + positions[i].x_offset),
               int32_t(PixelsOf(positions[i].y_offset)));
    if (clusters != nullptr) clusters->push_back(infos[i].cluster);
    pen += positions[i].x_advance;
  }
  return PixelsOf(pen);
}
