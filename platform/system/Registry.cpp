/*
 * Implements TRegistry over the store functions, keeping only the open key's path. OpenKey joins
 * and checks a path and moves CurrentPath_ only on success. Each read or write passes CurrentPath_
 * and the value's name to the store, and failures become ERegistryException. Integers are stored
 * as dwords and strings as string values; a value of the other type raises instead of being
 * converted.
 */
#include "platform/system/Registry.h"

#include <optional>

#include "platform/core/Exceptions.h"
#include "platform/system/RegistryStore.h"

namespace {

ERegistryException GetDataFailed(const std::string& name) {
  return ERegistryException("Failed to get data for '" + name + "'");
}
ERegistryException InvalidDataType(const std::string& name) {
  return ERegistryException("Invalid data type for '" + name + "'");
}
ERegistryException SetDataFailed(const std::string& name) {
  return ERegistryException("Failed to set data for '" + name + "'");
}

// "a\\b\" and "\a\b" both name a\b: empty parts carry no meaning.
std::string JoinKeyParts(const std::string& first, const std::string& second) {
  std::string joined;
  for (const std::string* part : {&first, &second}) {
    std::size_t start = 0;
    // The <= takes the last part when no backslash follows it. When start reaches the size, the
    // empty part is skipped.
    while (start <= part->size()) {
      std::size_t end = part->find('\\', start);
      if (end == std::string::npos) end = part->size();
      // For "a\b\" and "\c", the parts a, b and c join as "a\b\c".
      if (end > start) joined += (joined.empty() ? "" : "\\") + part->substr(start, end - start);
      start = end + 1;
    }
  }
  return joined;
}

}  // namespace

TRegistry::TRegistry(HKEY rootKey) {
  // The only accepted root is also the only one RootKey reports.
  if (rootKey != HKEY_CURRENT_USER) throw ERegistryException("Only HKEY_CURRENT_USER is supported");
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  bool fromRoot = !key.empty() && key.front() == '\\';
  std::string relative = JoinKeyParts(fromRoot ? std::string() : CurrentPath_, key);
  // An empty path is the root itself, which always exists and is never created.
  bool exists = relative.empty() || RegistryKeyExists(relative);
  if (!exists && canCreate) exists = CreateRegistryKey(relative);
  if (exists) CurrentPath_ = relative;
  return exists;
}

bool TRegistry::ValueExists(const std::string& name) const {
  return FindRegistryValue(CurrentPath_, name).has_value();
}

std::int32_t TRegistry::ReadInteger(const std::string& name) const {
  std::optional<TRegValue> value = FindRegistryValue(CurrentPath_, name);
  if (!value) throw GetDataFailed(name);
  if (value->Type != TRegDataType::Dword) throw InvalidDataType(name);
  // The stored bits are read as signed: 0xFFFFFFFF gives -1.
  return static_cast<std::int32_t>(value->Dword);
}

std::string TRegistry::ReadString(const std::string& name) const {
  std::optional<TRegValue> value = FindRegistryValue(CurrentPath_, name);
  // Unlike ReadInteger, a missing value gives "" rather than raising.
  if (!value) return {};
  if (value->Type != TRegDataType::String) throw InvalidDataType(name);
  return value->Text;
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
  // Negative numbers keep their bits: -1 is stored as 0xFFFFFFFF, and ReadInteger turns it back
  // into -1.
  WriteValue(name, {TRegDataType::Dword, static_cast<std::uint32_t>(value), {}});
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  WriteValue(name, {TRegDataType::String, 0, value});
}

void TRegistry::WriteValue(const std::string& name, const TRegValue& value) {
  if (!StoreRegistryValue(CurrentPath_, name, value)) throw SetDataFailed(name);
}
