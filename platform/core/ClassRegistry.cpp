/*
 * Keeps one map from class name to factory. Because it is a function-local static, the map exists
 * on first use even from another static initialiser.
 */
#include "platform/core/ClassRegistry.h"

#include <map>

namespace {

std::map<std::string, TComponentFactory, TTextLess>& Registry() {
  static std::map<std::string, TComponentFactory, TTextLess> classes;
  return classes;
}

}  // namespace

void RegisterComponentClass(const std::string& ClassName, TComponentFactory Factory) {
  // Registering a name again replaces its factory.
  Registry()[ClassName] = std::move(Factory);
}

const TComponentFactory* FindComponentClass(std::string_view ClassName) {
  // Looks up by the map's TTextLess ordering, the same one used when names are inserted.
  auto it = Registry().find(ClassName);
  return it == Registry().end() ? nullptr : &it->second;
}
