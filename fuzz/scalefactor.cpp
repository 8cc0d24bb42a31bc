// fuzz-link: tolvan_ui
// The scale factor's sources from arbitrary bytes: the control.ini setting, GDK_SCALE,
// QT_SCALE_FACTOR and Xft.dpi, one per line. Nothing may crash; the factor is always one of
// 1..kMaxScaleFactor, a plain whole setting in that range always wins, and a preview's factor
// never exceeds the one asked for and leaves at least 320 x 240 unless it is 1.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/ui/ScaleFactor.h"

namespace {

// The next line of text, taken off its front.
std::string_view Line(std::string_view& text) {
  const size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  TScaleSources sources;
  sources.Setting = Line(text);
  sources.GdkScale = Line(text);
  sources.QtScaleFactor = Line(text);
  sources.XftDpi = Line(text);
  const int32_t factor = ChooseScaleFactor(sources);
  if (factor < 1 || factor > kMaxScaleFactor) std::abort();
  if (sources.Setting.size() == 1 && sources.Setting[0] >= '1' && sources.Setting[0] <= '8' &&
      factor != sources.Setting[0] - '0')
    std::abort();

  // The rest of the input, if any, is a preview's size.
  if (text.size() >= 4) {
    const TScreenSize preview{int32_t(uint8_t(text[0]) | uint8_t(text[1]) << 8),
                              int32_t(uint8_t(text[2]) | uint8_t(text[3]) << 8)};
    const int32_t embedded = EmbeddedScaleFactor(factor, preview);
    if (embedded < 1 || embedded > factor) std::abort();
    if (embedded > 1 && ((preview.Width + embedded - 1) / embedded < 320 ||
                         (preview.Height + embedded - 1) / embedded < 240))
      std::abort();
  }
  return 0;
}
