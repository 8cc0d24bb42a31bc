#pragma once
// Where the current user's keys and values live: on Linux the registry file in the profile
// folder (read afresh on every call), on Windows the system's registry. Key paths are below
// HKEY_CURRENT_USER ("Control Panel\desktop"), "" being that root itself; names and key paths
// compare without case.

#include <optional>
#include <string>

#include "platform/system/RegistryDocument.h"

bool RegistryKeyExists(const std::string& keyPath);
// Makes the key unless it exists; false when it cannot be made.
bool CreateRegistryKey(const std::string& keyPath);
// Nothing when the key or the value is missing.
std::optional<TRegValue> FindRegistryValue(const std::string& keyPath, const std::string& name);
// Makes the key when missing. False, changing nothing, when the value cannot be stored.
bool StoreRegistryValue(const std::string& keyPath, const std::string& name, const TRegValue& value);
