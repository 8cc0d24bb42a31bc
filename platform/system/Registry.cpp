#include "platform/system/Registry.h"

#include <optional>

#include "platform/core/Exceptions.h"
#include "platform/system/ProfileFolder.h"
#include "platform/system/SettingsFile.h"

namespace {

constexpr const char* kRootName = "HKEY_CURRENT_USER";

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
    while (start <= part->size()) {
      std::size_t end = part->find('\\', start);
      if (end == std::string::npos) end = part->size();
      if (end > start) joined += (joined.empty() ? "" : "\\") + part->substr(start, end - start);
      start = end + 1;
    }
  }
  return joined;
}

}  // namespace

TRegistry::TRegistry(HKEY rootKey) {
  if (rootKey != HKEY_CURRENT_USER) throw ERegistryException("Only HKEY_CURRENT_USER is supported");
  TProfilePath resolved = ResolveProfilePath(kRegistryFileName);
  Path_ = std::move(resolved.Path);
  InProfileFolder_ = resolved.InProfileFolder;
}

std::string TRegistry::FullPath(const std::string& relative) const {
  return relative.empty() ? std::string(kRootName) : kRootName + ("\\" + relative);
}

TRegistryDocument TRegistry::ReadDocument() const {
  return TRegistryDocument(ReadSettingsFile(Path_).Text);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  bool fromRoot = !key.empty() && key.front() == '\\';
  std::string relative = JoinKeyParts(fromRoot ? std::string() : CurrentPath_, key);
  std::string path = FullPath(relative);
  bool exists = relative.empty() || ReadDocument().KeyExists(path);
  if (!exists && canCreate)
    exists = UpdateSettingsFile(Path_, InProfileFolder_, [&](std::string& text) {
      TRegistryDocument document(text);
      if (!document.AddKey(path)) return false;
      text = document.Text();
      return true;
    });
  if (exists) CurrentPath_ = relative;
  return exists;
}

bool TRegistry::ValueExists(const std::string& name) const {
  return ReadDocument().Find(FullPath(CurrentPath_), name).has_value();
}

std::int32_t TRegistry::ReadInteger(const std::string& name) const {
  std::optional<TRegValue> value = ReadDocument().Find(FullPath(CurrentPath_), name);
  if (!value) throw GetDataFailed(name);
  if (value->Type != TRegDataType::Dword) throw InvalidDataType(name);
  return static_cast<std::int32_t>(value->Dword);
}

std::string TRegistry::ReadString(const std::string& name) const {
  std::optional<TRegValue> value = ReadDocument().Find(FullPath(CurrentPath_), name);
  if (!value) return {};
  if (value->Type != TRegDataType::String) throw InvalidDataType(name);
  return value->Text;
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value) {
  WriteValue(name, {TRegDataType::Dword, static_cast<std::uint32_t>(value), {}});
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
  WriteValue(name, {TRegDataType::String, 0, value});
}

void TRegistry::WriteValue(const std::string& name, const TRegValue& value) {
  std::string path = FullPath(CurrentPath_);
  bool written = UpdateSettingsFile(Path_, InProfileFolder_, [&](std::string& text) {
    TRegistryDocument document(text);
    if (!document.Set(path, name, value)) return false;
    text = document.Text();
    return true;
  });
  if (!written) throw SetDataFailed(name);
}
