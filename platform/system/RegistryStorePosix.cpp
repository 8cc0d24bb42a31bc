/*
 * Serves the registry calls from the registry file in the profile folder, prefixing every key path
 * with HKEY_CURRENT_USER. Reads parse the file afresh on each call; edits run inside
 * UpdateSettingsFile, so a refused edit leaves the file unwritten.
 */
#include "platform/system/Registry.h"
#include "platform/system/RegistryStore.h"

#include "platform/system/ProfileFolder.h"
#include "platform/system/SettingsFile.h"

namespace {

constexpr const char* kRootName = "HKEY_CURRENT_USER";

std::string FullPath(const std::string& keyPath) {
  // Example: "" gives HKEY_CURRENT_USER, and Control Panel\desktop gives HKEY_CURRENT_USER\Control
  // Panel\desktop.
  return keyPath.empty() ? std::string(kRootName) : kRootName + ("\\" + keyPath);
}

TRegistryDocument ReadDocument() {
  return TRegistryDocument(ReadSettingsFile(ResolveProfilePath(kRegistryFileName).Path).Text);
}

bool EditDocument(const std::function<bool(TRegistryDocument&)>& edit) {
  TProfilePath file = ResolveProfilePath(kRegistryFileName);
  return UpdateSettingsFile(file.Path, file.InProfileFolder, [&](std::string& text) {
    TRegistryDocument document(text);
    // A false edit returns before text is assigned, so nothing is written.
    if (!edit(document)) return false;
    text = document.Text();
    return true;
  });
}

}  // namespace

bool RegistryKeyExists(const std::string& keyPath) {
  return ReadDocument().KeyExists(FullPath(keyPath));
}

bool CreateRegistryKey(const std::string& keyPath) {
  return EditDocument([&](TRegistryDocument& document) { return document.AddKey(FullPath(keyPath)); });
}

std::optional<TRegValue> FindRegistryValue(const std::string& keyPath, const std::string& name) {
  return ReadDocument().Find(FullPath(keyPath), name);
}

bool StoreRegistryValue(const std::string& keyPath, const std::string& name, const TRegValue& value) {
  return EditDocument(
      [&](TRegistryDocument& document) { return document.Set(FullPath(keyPath), name, value); });
}
