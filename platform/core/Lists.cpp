#include "platform/core/Lists.h"

#include "platform/core/Streams.h"
#include "platform/core/TextCodec.h"

int TStringList::IndexOf(std::string_view text) const {
  for (int i = 0; i < Count(); ++i) {
    if (Lines_[i] == text) return i;
  }
  return -1;
}

std::string TStringList::Text() const {
  std::string text;
  for (const std::string& line : Lines_) {
    text += line;
    text += '\n';
  }
  return text;
}

void TStringList::SetText(std::string_view text) {
  Clear();
  for (std::string_view line : SplitTextLines(text)) Add(std::string(line));
}

void TStringList::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, TFileMode::OpenRead);
  // Read to the end rather than trust the reported size, which is meaningless for a
  // directory or a pipe.
  std::string bytes;
  char chunk[65536];
  for (int64_t n; (n = file.Read(chunk, sizeof chunk)) > 0;) bytes.append(chunk, size_t(n));
  Clear();
  for (std::string& line : ReadTextLines(bytes)) Add(std::move(line));
}
