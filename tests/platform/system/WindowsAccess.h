#pragma once
// The access list of a file or folder as SDDL text ("D:P(A;;FA;;;S-1-5-21-...)"), and the
// list our settings files and folders should have, for the Windows settings tests.

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <filesystem>
#include <string>
#include <vector>

inline std::wstring AccessListOf(const std::filesystem::path& path) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
    return L"(no access list)";
  wchar_t* text = nullptr;
  std::wstring result = L"(not convertible)";
  if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1,
                                                           DACL_SECURITY_INFORMATION, &text, nullptr)) {
    result = text;
    LocalFree(text);
  }
  LocalFree(descriptor);
  return result;
}

inline std::wstring CurrentUserSidText() {
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
  CloseHandle(token);
  wchar_t* text = nullptr;
  ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text);
  std::wstring sid = text;
  LocalFree(text);
  return sid;
}

// Protected, one entry: full control for the current user; a folder's entry is inherited by
// what is made inside it.
inline std::wstring OwnerOnlyAccessList(bool folder) {
  return std::wstring(L"D:P(A;") + (folder ? L"OICI" : L"") + L";FA;;;" + CurrentUserSidText() + L")";
}

// Whom an access list lets in: the last field of each entry, "SY", "WD", "S-1-5-...".
inline std::vector<std::wstring> TrusteesOf(const std::wstring& accessList) {
  std::vector<std::wstring> trustees;
  for (std::size_t end = accessList.find(L')'); end != std::wstring::npos; end = accessList.find(L')', end + 1))
    trustees.push_back(accessList.substr(accessList.rfind(L';', end) + 1, end - accessList.rfind(L';', end) - 1));
  return trustees;
}
