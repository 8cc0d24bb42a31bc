/*
 * Parses tolvan-soak's arguments into TSoakOptions, checking each number with Number against
 * inclusive bounds; any bad argument raises ESoakUsage with a one-line reason.
 */
#include "tools/tolvan-soak/Options.h"

#include <charconv>

namespace {

int32_t Number(const std::string& Option, const std::string& Text, int32_t Low, int32_t High) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // The whole text must be one number inside Low..High: "24x" fails on the leftover x, "0" fails
  // on a Low of 1, and an int32 overflow fails on the range error.
  if (Text.empty() || error != std::errc() || end != Text.data() + Text.size() || value < Low || value > High)
    throw ESoakUsage(Option + " wants a whole number from " + std::to_string(Low) + " to " +
                     std::to_string(High) + ", not \"" + Text + "\"");
  return value;
}

}  // namespace

TSoakOptions ParseSoakOptions(const std::vector<std::string>& Arguments) {
  TSoakOptions options;
  for (size_t i = 0; i < Arguments.size(); ++i) {
    const std::string& option = Arguments[i];
    // Steps i onto the value so that it is not taken as the next option.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= Arguments.size()) throw ESoakUsage(option + " wants a value");
      return Arguments[++i];
    };
    if (option == "--hours") {
      // A year of virtual time is far beyond any use and keeps the milliseconds in range.
      options.Hours = Number(option, value(), 1, 24 * 365);
    } else if (option == "--size") {
      const std::string& size = value();
      // Split at the first x, so "1024x768" gives width 1024 and height 768.
      const size_t x = size.find('x');
      if (x == std::string::npos) throw ESoakUsage("--size wants WxH, not \"" + size + "\"");
      options.Width = Number(option, size.substr(0, x), 1, 16384);
      options.Height = Number(option, size.substr(x + 1), 1, 16384);
    } else if (option == "--rss") {
      options.Rss = true;
    } else {
      throw ESoakUsage("unknown argument \"" + option + "\"");
    }
  }
  return options;
}
