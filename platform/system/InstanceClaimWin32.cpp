#include <windows.h>

#include <cstdio>

#include "platform/system/InstanceClaim.h"
#include "platform/system/WideText.h"

// The mutex is never waited for: its existence is the claim. Closing the last handle, which
// the system does when the process ends in any way, deletes it.
struct TInstanceClaim::THold {
  explicit THold(HANDLE mutex) : Mutex(mutex) {}
  ~THold() { CloseHandle(Mutex); }
  THold(const THold&) = delete;
  THold& operator=(const THold&) = delete;
  HANDLE Mutex;
};

std::string InstanceClaimName(const std::string& title) {
  char name[64];
  std::snprintf(name, sizeof name, "Local\\tolvan-saver-%016llx",
                static_cast<unsigned long long>(TitleHash(title)));
  return name;
}

std::unique_ptr<TInstanceClaim> TInstanceClaim::Claim(const std::string& title) {
  std::optional<std::wstring> name = WideFromUtf8(InstanceClaimName(title));
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name->c_str());
  if (mutex == nullptr) return nullptr;
  // Another holder, this process included: the handle opened its mutex rather than a new one.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  return std::unique_ptr<TInstanceClaim>(new TInstanceClaim(title, std::make_unique<THold>(mutex)));
}

TInstanceClaim::TInstanceClaim(std::string title, std::unique_ptr<THold> hold)
    : Title_(std::move(title)), Hold_(std::move(hold)) {}

TInstanceClaim::~TInstanceClaim() = default;

bool InstanceExists(const std::string& title) {
  std::optional<std::wstring> name = WideFromUtf8(InstanceClaimName(title));
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name->c_str());
  if (mutex != nullptr) {
    CloseHandle(mutex);
    return true;
  }
  // A mutex we may not open is still somebody's.
  return GetLastError() == ERROR_ACCESS_DENIED;
}
