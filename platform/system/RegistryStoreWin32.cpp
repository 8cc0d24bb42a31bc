/*
 * Serves the registry calls from the system registry under HKEY_CURRENT_USER, converting every key
 * path and name from UTF-8 to UTF-16 first and failing when that conversion fails. TKey owns one
 * opened key handle and closes it when it goes out of scope; QueryValue reads a value's type and
 * bytes and turns them into a TRegValue.
 */
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/system/RegistryStore.h"
#include "platform/system/WideText.h"

namespace {

class TKey {
 public:
  TKey() = default;
  ~TKey() {
    if (Key_ != nullptr) RegCloseKey(Key_);
  }
  TKey(const TKey&) = delete;
  TKey& operator=(const TKey&) = delete;

  bool Open(const std::string& keyPath, REGSAM access) {
    std::optional<std::wstring> path = WideFromUtf8(keyPath);
    return path && RegOpenKeyExW(HKEY_CURRENT_USER, path->c_str(), 0, access, &Key_) == ERROR_SUCCESS;
  }
  bool Create(const std::string& keyPath, REGSAM access) {
    std::optional<std::wstring> path = WideFromUtf8(keyPath);
    return path && RegCreateKeyExW(HKEY_CURRENT_USER, path->c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   access, nullptr, &Key_, nullptr) == ERROR_SUCCESS;
  }
  HKEY Get() const { return Key_; }

 private:
  HKEY Key_ = nullptr;
};

// The value's type and bytes; the size is asked again when the value grew in between.
std::optional<TRegValue> QueryValue(HKEY key, const std::wstring& name) {
  std::vector<BYTE> data(256);
  DWORD type = 0;
  LSTATUS status;
  for (;;) {
    DWORD size = DWORD(data.size());
    status = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
    if (status == ERROR_MORE_DATA) {
      // size now holds the byte count needed; one wchar_t of extra room is added before the next
      // try.
      data.resize(std::size_t(size) + sizeof(wchar_t));
      continue;
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    data.resize(size);
    break;
  }
  TRegValue value;
  // Only a 4-byte REG_DWORD is a dword, its bytes joined little-endian, so 01 00 00 00 gives 1.
  // Any other type comes back as Other with no data.
  if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
    value.Type = TRegDataType::Dword;
    value.Dword = DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
  } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
    // The stored text need not end in a NUL, and may hold several when written carelessly:
    // it ends at the first.
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
    // When no NUL is found, find gives npos and min keeps the full length.
    text.resize(std::min(text.size(), text.find(L'\0')));
    value.Type = TRegDataType::String;
    value.Text = Utf8FromWide(text);
  }
  return value;
}

}  // namespace

bool RegistryKeyExists(const std::string& keyPath) {
  TKey key;
  return key.Open(keyPath, KEY_QUERY_VALUE);
}

bool CreateRegistryKey(const std::string& keyPath) {
  TKey key;
  // Creating opens the key when it already exists, so an existing key also returns true.
  return key.Create(keyPath, KEY_QUERY_VALUE);
}

std::optional<TRegValue> FindRegistryValue(const std::string& keyPath, const std::string& name) {
  std::optional<std::wstring> wideName = WideFromUtf8(name);
  TKey key;
  if (!wideName || !key.Open(keyPath, KEY_QUERY_VALUE)) return std::nullopt;
  return QueryValue(key.Get(), *wideName);
}

bool StoreRegistryValue(const std::string& keyPath, const std::string& name, const TRegValue& value) {
  std::optional<std::wstring> wideName = WideFromUtf8(name);
  TKey key;
  if (!wideName || !key.Create(keyPath, KEY_SET_VALUE)) return false;
  // The dword is passed as its 4 bytes in the machine's own order.
  if (value.Type == TRegDataType::Dword) {
    DWORD dword = value.Dword;
    return RegSetValueExW(key.Get(), wideName->c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword),
                          sizeof dword) == ERROR_SUCCESS;
  }
  if (value.Type != TRegDataType::String) return false;
  // A NUL would cut the text short where the next reader looks.
  std::optional<std::wstring> text = WideFromUtf8(value.Text);
  if (!text) return false;
  // The size counts the terminating NUL that c_str provides, so the stored text ends in one.
  return RegSetValueExW(key.Get(), wideName->c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text->c_str()),
                        DWORD((text->size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}
