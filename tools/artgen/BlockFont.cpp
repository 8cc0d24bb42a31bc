/*
 * Rasterises text in a 5 x 7 block font into rows of booleans, each font pixel scaled to a square.
 * RenderBlockText looks each character up in the glyph table built once by Glyphs and copies its
 * set cells into rows sized for the whole text.
 */
#include "tools/artgen/BlockFont.h"

#include <array>
#include <map>

namespace {

using TGlyph = std::array<const char*, 7>;

// Seven rows of five characters per glyph, '#' for a set pixel; characters missing here stay
// blank.
const std::map<char, TGlyph>& Glyphs() {
  static const std::map<char, TGlyph> glyphs{
      {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
      {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
      {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
      {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
      {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
      {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
      {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
      {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
      {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
      {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
      {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
  };
  return glyphs;
}

}  // namespace

std::vector<std::vector<bool>> RenderBlockText(const std::string& text, int scale) {
  // Five glyph columns plus one empty one; the last letter keeps its gap, so "TO" at scale 2 is 24
  // wide and 14 tall.
  const int advance = 6;
  std::vector<std::vector<bool>> rows(size_t(7 * scale),
                                      std::vector<bool>(text.size() * advance * scale, false));
  for (size_t i = 0; i < text.size(); ++i) {
    auto found = Glyphs().find(text[i]);
    if (found == Glyphs().end()) continue;
    for (int gy = 0; gy < 7; ++gy) {
      for (int gx = 0; gx < 5; ++gx) {
        if (found->second[size_t(gy)][gx] != '#') continue;
        for (int sy = 0; sy < scale; ++sy) {
          for (int sx = 0; sx < scale; ++sx) {
            // Letter 1, gx 4, scale 2, sx 1 lands in column (6 + 4) * 2 + 1 = 21.
            rows[size_t(gy * scale + sy)][(i * advance + size_t(gx)) * scale + size_t(sx)] = true;
          }
        }
      }
    }
  }
  return rows;
}
