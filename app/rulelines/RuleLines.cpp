#include "app/rulelines/RuleLines.h"

#include <algorithm>

#include "app/rulelines/RuleLinesFile.h"
#include "platform/core/TextCodec.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The raw lines of text as the platform's text files split them (CR LF, LF or a lone CR),
// at most maxLines of them. complete tells whether a last line without a line end counts:
// after a failed read it is a line cut short and is dropped.
struct TSplit {
  std::vector<std::string_view> Lines;
  bool OverLineCap = false;
};

TSplit SplitCapped(std::string_view text, bool complete, size_t maxLines) {
  TSplit split;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      ++i;
      continue;
    }
    if (split.Lines.size() == maxLines) {
      split.OverLineCap = true;
      return split;
    }
    split.Lines.push_back(text.substr(start, i - start));
    i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (complete && start < text.size()) {
    if (split.Lines.size() == maxLines) {
      split.OverLineCap = true;
    } else {
      split.Lines.push_back(text.substr(start));
    }
  }
  return split;
}

void UseFallBack(TRuleLines& result) {
  result.FileRead = false;
  result.BannerText = kMissingBannerText;
  for (const char* line : kMissingRuleLines) result.Lines.emplace_back(line);
}

// The lines of bytes; readFailed means the bytes end where reading broke off.
TRuleLines LinesOf(std::string_view bytes, bool readFailed) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  // The banner is one line more than the rule lines.
  TSplit split = SplitCapped(bytes, !readFailed, kRuleLinesMaxLines + 1);
  TRuleLines result;
  result.FileRead = true;
  if (!split.Lines.empty()) result.BannerText = DecodeTextLine(split.Lines.front());
  const size_t count = split.Lines.empty() ? 0 : split.Lines.size() - 1;
  result.Lines.reserve(count + std::size(kMissingRuleLines));
  for (size_t i = 1; i < split.Lines.size(); ++i) result.Lines.push_back(DecodeTextLine(split.Lines[i]));
  if (readFailed || split.OverLineCap) UseFallBack(result);
  return result;
}

}  // namespace

TRuleLines ParseRuleLines(std::string_view bytes) { return LinesOf(bytes, false); }

TRuleLines ReadRuleLinesFile(const std::string& path) {
  std::string bytes;
  const TFileRead read = ReadFileAtMost(path, kRuleLinesMaxBytes, bytes);
  if (read == TFileRead::Unusable) {
    TRuleLines result;
    UseFallBack(result);
    return result;
  }
  return LinesOf(bytes, read == TFileRead::CutShort);
}

std::string CutTextToWidth(const std::string& text, int32_t maxWidth, const TTextMeasure& measure,
                           const std::vector<size_t>& clusterStarts) {
  if (measure(text) <= maxWidth) return text;
  // The places strictly inside the text where it may be cut.
  const auto first = std::upper_bound(clusterStarts.begin(), clusterStarts.end(), size_t(0));
  const auto last = std::lower_bound(first, clusterStarts.end(), text.size());
  // The longest start that fits ends at cut low: -1 stands for the empty start, which fits,
  // and the whole text, which does not, lies past the last cut.
  std::ptrdiff_t low = -1;
  std::ptrdiff_t high = last - first;
  while (high - low > 1) {
    const std::ptrdiff_t middle = low + (high - low) / 2;
    if (measure(text.substr(0, first[middle])) <= maxWidth) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return low < 0 ? std::string() : text.substr(0, first[low]);
}
