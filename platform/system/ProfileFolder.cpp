#include "platform/system/ProfileFolder.h"

TProfilePath ResolveProfilePath(const std::string& fileName) {
  if (fileName.find_first_of(kPathSeparators) != std::string::npos) return {fileName, false};
  if (fileName.empty()) return {};
  std::string folder = ProfileFolder();
  if (folder.empty()) return {};
  return {folder + kPathSeparators[0] + fileName, true};
}

std::string FolderOfPath(const std::string& path) {
  std::string::size_type separator = path.find_last_of(kPathSeparators);
  if (separator == std::string::npos) return ".";
  // "/x" and "C:\x" lie in the root, which keeps its separator ("C:" alone would be the
  // drive's current folder).
  bool inRoot = separator == 0 || (separator == 2 && path[1] == ':');
  return path.substr(0, inRoot ? separator + 1 : separator);
}
