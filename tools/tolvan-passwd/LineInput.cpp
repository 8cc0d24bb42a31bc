#include "tools/tolvan-passwd/LineInput.h"

#include <cstdio>

#include "platform/system/Crypto.h"

std::optional<std::string> ReadPlainLine() {
  std::string line;
  // Room for any sensible password up front, so the buffer is not reallocated (leaving
  // copies behind) while it is read.
  line.reserve(1024);
  bool any = false;
  for (int c; (c = std::getchar()) != EOF;) {
    any = true;
    if (c == '\n') break;
    if (line.size() == line.capacity()) {
      std::string bigger;
      bigger.reserve(2 * line.capacity());
      bigger = line;
      WipeSecret(line.data(), line.size());
      line.swap(bigger);
    }
    line.push_back(char(c));
  }
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

