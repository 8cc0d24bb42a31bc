/*
 * Trims control characters and spaces from both ends of text, reads forgiving decimal numbers
 * through that trim, and joins a file name onto the folder of a program path.
 */
#include "toolkit/Texttools.h"

namespace {

bool IsTrimmed(char c) {
  return c == 8 || c == 9 || c == 10 || c == 13 || c == 32 || c == 127;
}

}  // namespace

std::string_view TrimControl(std::string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

int32_t LenientNumber(std::string_view text) {
  text = TrimControl(text);
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  text = TrimControl(text.substr(0, digits));
  int64_t value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    // The sum is 64-bit, so one more digit cannot overflow it; "2147483648" passes INT32_MAX on
    // its last digit and gives 0.
    if (value > INT32_MAX) return 0;
  }
  return int32_t(value);
}

std::string FileBesideProgram(std::string_view programPath, std::string_view fileName, char separator) {
  size_t cut = programPath.rfind(separator);
  std::string folder = cut == std::string_view::npos ? std::string() : std::string(programPath.substr(0, cut + 1));
  // A trailing separator goes, unless the folder is the root itself.
  if (folder.size() > 1 && folder.back() == separator) folder.pop_back();
  if (folder.empty() || folder.back() != separator) folder.push_back(separator);
  // With no separator, "saver" first gets "/" as its folder, and this clears it so only the file
  // name comes back.
  if (cut == std::string_view::npos) folder.clear();  // a bare program name: the current folder
  return folder + std::string(fileName);
}
