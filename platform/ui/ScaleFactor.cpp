/*
 * Picks the program's scale factor from text sources in a fixed order, and for embedded previews
 * caps it so the layout keeps a minimum size. ParseNumber trims blanks and one leading plus sign,
 * then accepts only a complete fixed-notation number. FactorOf rounds to a whole factor and
 * rejects values out of range. ChooseScaleFactor takes the first source that both accept.
 */
#include "platform/ui/ScaleFactor.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr double kDpiOfFactorOne = 96.0;
constexpr int32_t kSmallestWidth = 320;
constexpr int32_t kSmallestHeight = 240;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal number and nothing else around it but blanks.
std::optional<double> ParseNumber(std::string_view text) {
  text = Trimmed(text);
  // std::from_chars does not accept a leading '+', so it is dropped here first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // Trailing text fails the end check: "2x" parses 2 but is rejected, as is exponent notation
  // under chars_format::fixed.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Whole factors only; a half goes down, so 1.5 keeps a desktop at its native size.
std::optional<int32_t> FactorOf(std::optional<double> value) {
  if (!value || *value <= 0 || *value > kMaxScaleFactor) return std::nullopt;
  // Rounds halves down: 1.5 gives ceil(1.0) = 1, and 1.6 gives ceil(1.1) = 2. A value such as 0.3
  // gives 0 and is rejected on the next line.
  const auto rounded = int32_t(std::ceil(*value - 0.5));
  if (rounded < 1) return std::nullopt;
  return rounded;
}

}  // namespace

int32_t ChooseScaleFactor(const TScaleSources& Sources) {
  std::optional<double> setting = ParseNumber(Sources.Setting);
  // A setting of 0 falls through to the desktop's sources, and so does any setting that FactorOf
  // rejects.
  if (setting && *setting != 0) {
    if (auto factor = FactorOf(setting)) return *factor;
  }
  if (auto factor = FactorOf(ParseNumber(Sources.GdkScale))) return *factor;
  if (auto factor = FactorOf(ParseNumber(Sources.QtScaleFactor))) return *factor;
  if (auto dpi = ParseNumber(Sources.XftDpi)) {
    // The dpi is divided by 96 before rounding: 192 gives 2, and 144 gives 1.5 and so 1.
    if (auto factor = FactorOf(*dpi / kDpiOfFactorOne)) return *factor;
  }
  return 1;
}

int32_t EmbeddedScaleFactor(int32_t Scale, TScreenSize Size) {
  // Tries factors from Scale down to 2, dividing the screen with rounding up. For example, at 1024
  // x 600 a factor of 3 gives 342 x 200, which is too small, and 2 gives 512 x 300, so 2 is
  // returned.
  for (int32_t factor = Scale; factor > 1; --factor) {
    const int32_t width = (Size.Width + factor - 1) / factor;
    const int32_t height = (Size.Height + factor - 1) / factor;
    if (width >= kSmallestWidth && height >= kSmallestHeight) return factor;
  }
  return 1;
}
