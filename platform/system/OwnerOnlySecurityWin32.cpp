#include "platform/system/OwnerOnlySecurity.h"

#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

namespace {

// The user this process runs as, as a SID string ("S-1-5-21-...").
std::wstring CurrentUserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  std::wstring result;
  if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    wchar_t* text = nullptr;
    if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
      result = text;
      LocalFree(text);
    }
  }
  CloseHandle(token);
  return result;
}

}  // namespace

void TLocalMemoryFree::operator()(void* memory) const { LocalFree(memory); }

TSecurityDescriptor OwnerOnlySecurity(bool forFolder) {
  std::wstring sid = CurrentUserSid();
  if (sid.empty()) return nullptr;
  // D:P is a protected access list; FA is full access; OICI passes the entry on to the files
  // and folders made inside.
  std::wstring sddl = L"D:P(A;" + std::wstring(forFolder ? L"OICI" : L"") + L";FA;;;" + sid + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr))
    return nullptr;
  return TSecurityDescriptor(descriptor);
}
