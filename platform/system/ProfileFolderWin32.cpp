/*
 * Windows counterpart of ProfileFolderPosix.cpp. The folder comes from TOLVAN_CONFIG_DIR or else
 * the roaming application data folder. MakeFolderPrivate creates missing folders parents first,
 * each with the owner-only access list from OwnerOnlySecurity. Paths are kept as UTF-8 and turned
 * into wide text for each system call.
 */
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/system/OwnerOnlySecurity.h"
#include "platform/system/ProfileFolder.h"
#include "platform/system/WideText.h"

namespace {

std::string RoamingAppDataFolder() {
  wchar_t* folder = nullptr;
  std::string result;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK)
    result = Utf8FromWide(folder);
  // Freed whether or not the call succeeded; CoTaskMemFree accepts null.
  CoTaskMemFree(folder);
  // Without a shell (a service, a bare environment) the variable may still say where it is.
  return result.empty() ? EnvironmentText(L"APPDATA") : result;
}

bool IsFolder(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

const char* const kPathSeparators = "\\/";

std::string ProfileFolder() {
  std::string own = EnvironmentText(L"TOLVAN_CONFIG_DIR");
  if (!own.empty()) return own;
  std::string roaming = RoamingAppDataFolder();
  if (roaming.empty()) return {};
  return roaming + "\\tolvan-saver";
}

bool MakeFolderPrivate(const std::string& folder) {
  std::optional<std::wstring> wide = WideFromUtf8(folder);
  if (!wide || wide->empty()) return false;
  if (IsFolder(*wide)) return true;
  std::string parent = FolderOfPath(folder);
  // The recursion stops at a bare name (".") and at a root: FolderOfPath("C:\") is "C:\" itself.
  if (parent != "." && parent != folder && !MakeFolderPrivate(parent)) return false;
  // Each level created gets its own descriptor, made with the inheritable entry for folders.
  TSecurityDescriptor security = OwnerOnlySecurity(true);
  if (!security) return false;
  SECURITY_ATTRIBUTES attributes{sizeof attributes, security.get(), FALSE};
  if (CreateDirectoryW(wide->c_str(), &attributes)) return true;
  // As on Linux, a folder that appeared meanwhile counts as made.
  return GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(*wide);
}
