#pragma once
// Windows only: a key of the test's own below HKEY_CURRENT_USER\Software, reached with the
// system's calls as another program would, and deleted with all below it at the end. Kept
// apart from <windows.h>, whose HKEY the registry class's own header also names.

#include <optional>
#include <string>

// The system's value types that the tests use.
enum class TRawType : unsigned long { String = 1, ExpandString = 2, Binary = 3, Dword = 4 };

struct TRawValue {
  TRawType Type;
  std::string Bytes;
  bool operator==(const TRawValue&) const = default;
};

class TTestRegistryKey {
 public:
  // HKEY_CURRENT_USER\Software\Tolvan test <label> <process id>; the label is ASCII.
  explicit TTestRegistryKey(const std::string& label);
  ~TTestRegistryKey();
  TTestRegistryKey(const TTestRegistryKey&) = delete;
  TTestRegistryKey& operator=(const TTestRegistryKey&) = delete;

  // Below HKEY_CURRENT_USER.
  const std::string& Path() const { return Path_; }
  bool Put(const std::wstring& name, TRawType type, const std::string& bytes);
  std::optional<TRawValue> Get(const std::wstring& name) const;
  bool SubkeyExists(const std::wstring& path) const;

 private:
  std::string Path_;
  void* Key_ = nullptr;
};

// Text as the registry stores it: UTF-16 code units, with the closing NUL when asked.
inline std::string RegistryText(const std::wstring& text, bool withNul = true) {
  return std::string(reinterpret_cast<const char*>(text.c_str()),
                     (text.size() + (withNul ? 1 : 0)) * sizeof(wchar_t));
}
