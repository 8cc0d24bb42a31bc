/*
 * Backs TTestRegistryKey with the raw Win32 registry calls. The constructor creates a key per
 * process below HKEY_CURRENT_USER\Software and keeps its handle. Put, Get and SubkeyExists work
 * through that handle. The destructor closes the handle and deletes the key with everything below
 * it.
 */
#include "tests/platform/system/TestRegistryKey.h"

#include <windows.h>

namespace {

// Widens each byte into one wchar_t, which gives the right text only for ASCII, as the header
// requires of the label.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

}  // namespace

TTestRegistryKey::TTestRegistryKey(const std::string& label)
    : Path_("Software\\Tolvan test " + label + " " + std::to_string(GetCurrentProcessId())) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, Wide(Path_).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &key, nullptr);
  // The handle is held as void* so that the header need not include windows.h.
  Key_ = key;
}

TTestRegistryKey::~TTestRegistryKey() {
  RegCloseKey(static_cast<HKEY>(Key_));
  // Deletes the key with all its subkeys and values, after its own handle is closed.
  RegDeleteTreeW(HKEY_CURRENT_USER, Wide(Path_).c_str());
}

bool TTestRegistryKey::Put(const std::wstring& name, TRawType type, const std::string& bytes) {
  return RegSetValueExW(static_cast<HKEY>(Key_), name.c_str(), 0, DWORD(type),
                        reinterpret_cast<const BYTE*>(bytes.data()), DWORD(bytes.size())) == ERROR_SUCCESS;
}

std::optional<TRawValue> TTestRegistryKey::Get(const std::wstring& name) const {
  HKEY key = static_cast<HKEY>(Key_);
  DWORD type = 0, size = 0;
  // The first query only asks for the size; a missing value gives nullopt.
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  std::string bytes(size, '\0');
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  // The second query sets size to the bytes it wrote, so the buffer is trimmed to them.
  bytes.resize(size);
  return TRawValue{TRawType(type), bytes};
}

bool TTestRegistryKey::SubkeyExists(const std::wstring& path) const {
  HKEY sub = nullptr;
  if (RegOpenKeyExW(static_cast<HKEY>(Key_), path.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) return false;
  RegCloseKey(sub);
  return true;
}
