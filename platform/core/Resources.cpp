/*
 * Keeps one process-wide table from base file name to embedded bytes. Lookups match the name
 * exactly, and registering a name again replaces its bytes.
 */
#include "platform/core/Resources.h"

#include <map>
#include <string>

namespace {

// A function-local static is built on first use, so a registration made from another file's static
// initialiser still finds the map.
std::map<std::string, std::string_view, std::less<>>& Embedded() {
  static std::map<std::string, std::string_view, std::less<>> files;
  return files;
}

}  // namespace

std::optional<std::string_view> FindResource(std::string_view Name) {
  auto it = Embedded().find(Name);
  if (it == Embedded().end()) return std::nullopt;
  return it->second;
}

void RegisterResource(std::string_view Name, std::string_view Bytes) {
  Embedded()[std::string(Name)] = Bytes;
}
