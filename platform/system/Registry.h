#pragma once
// The registry class. Only the current user's root exists: on Linux it is a registry file in
// the profile folder, read afresh on every call; on Windows it is the system's registry.
// Values keep their type: a dword 0, a string "0", a missing value and a missing key are four
// different answers.

#include <cstdint>
#include <string>

#include "platform/system/RegistryDocument.h"

using HKEY = std::uint32_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;

// The file that holds HKEY_CURRENT_USER on Linux, a bare name resolved like every profile file.
inline constexpr const char* kRegistryFileName = "registry.reg";

class TRegistry {
 public:
  // Raises ERegistryException for any root but HKEY_CURRENT_USER.
  explicit TRegistry(HKEY rootKey = HKEY_CURRENT_USER);

  HKEY RootKey() const { return HKEY_CURRENT_USER; }
  // The open key below the root ("Control Panel\desktop"); empty when none is open, in which
  // case values are those of the root itself.
  const std::string& CurrentPath() const { return CurrentPath_; }

  // A key starting with '\' is taken from the root, any other from the open key. Without
  // canCreate a missing key gives false; with it the key is made, and false means it could
  // not be. The open key changes only on success.
  bool OpenKey(const std::string& key, bool canCreate);
  void CloseKey() { CurrentPath_.clear(); }

  bool ValueExists(const std::string& name) const;
  // Raise ERegistryException: "Failed to get data for 'X'" when the value is missing,
  // "Invalid data type for 'X'" when it has another type.
  std::int32_t ReadInteger(const std::string& name) const;
  // A missing value reads as "", as the classic class does; another type raises as above.
  std::string ReadString(const std::string& name) const;
  // Raise ERegistryException "Failed to set data for 'X'" when the value cannot be stored:
  // the file or key cannot be written, or the name or text holds a NUL (or, in the file on
  // Linux, a line break).
  void WriteInteger(const std::string& name, std::int32_t value);
  void WriteString(const std::string& name, const std::string& value);

 private:
  void WriteValue(const std::string& name, const TRegValue& value);

  std::string CurrentPath_;
};
