#pragma once
// The rule-lines file, Living.txt beside the program: its first line is the helpdesk
// banner, every further line a rule line to engrave. The saver shows no errors, so a file
// that cannot be read gives texts that say so on the board itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kRuleLinesFileName = "Living.txt";
inline constexpr const char* kMissingBannerText = "Living rules not found    Reinstall screen saver";
inline constexpr const char* kMissingRuleLines[] = {"living rules not found!", "Reinstall screen saver"};

// A rule-lines file larger than this, or holding more lines, counts as unreadable: the saver
// must not spend its memory on a file that is not a list of rules (an editor accident, a log
// written to the wrong place). Below both caps the lines take at most some 40 MB.
inline constexpr size_t kRuleLinesMaxBytes = size_t(8) << 20;
inline constexpr size_t kRuleLinesMaxLines = 200000;

struct TRuleLines {
  std::string BannerText;
  std::vector<std::string> Lines;  // the rule lines, in file order; empty lines included
  bool FileRead = false;           // false: the fall-back texts are in use
};

// Reads the file at path. Only a regular file is read, and it is opened without blocking, so
// a directory, a FIFO or a device of that name counts as unreadable. Lines are UTF-8, a line
// that is not valid UTF-8 is read as Windows-1252; CR LF, LF and a lone CR end a line, and a
// last line without a line end is a line. When the file cannot be read (missing, refused, a
// read error, over a cap), the banner is the fall-back text and the two fall-back lines
// follow the complete lines read until then.
TRuleLines ReadRuleLinesFile(const std::string& path);

// The same for bytes already read: no fall-back unless they exceed the line cap.
TRuleLines ParseRuleLines(std::string_view bytes);

// The longest start of text that ends where a glyph cluster starts (clusterStarts: byte
// offsets, ascending, as the font's layout gives them) and whose width as measured stays
// within maxWidth pixels: a letter is never parted from its accents, nor a ligature cut in
// two. A frame's width is held in 16 bits, so a text must be cut before it becomes a bitmap
// wider than 32767 pixels. Widths are taken to grow with the text, as they do for every
// font; the measure is called some log2(clusters) + 1 times.
using TTextMeasure = std::function<int32_t(const std::string& text)>;
std::string CutTextToWidth(const std::string& text, int32_t maxWidth, const TTextMeasure& measure,
                           const std::vector<size_t>& clusterStarts);

inline constexpr int32_t kMaxFrameWidth = 32767;
