#include <windows.h>

#include <cstdio>

#include "platform/system/ClaimMutexWin32.h"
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

void* NewClaimMutex(const std::string& name) {
  std::optional<std::wstring> wide = WideFromUtf8(name);
  // A name that cannot be said to the system must not become some other name.
  if (!wide) return nullptr;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, wide->c_str());
  if (mutex == nullptr) return nullptr;
  // Another holder, this process included: the handle opened its mutex rather than a new one.
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  return mutex;
}

std::unique_ptr<TInstanceClaim> TInstanceClaim::Claim(const std::string& title) {
  HANDLE mutex = NewClaimMutex(InstanceClaimName(title));
  if (mutex == nullptr) return nullptr;
  return std::unique_ptr<TInstanceClaim>(new TInstanceClaim(title, std::make_unique<THold>(mutex)));
}

TInstanceClaim::TInstanceClaim(std::string title, std::unique_ptr<THold> hold)
    : Title_(std::move(title)), Hold_(std::move(hold)) {}

TInstanceClaim::~TInstanceClaim() = default;

bool ClaimMutexExists(const std::string& name) {
  std::optional<std::wstring> wide = WideFromUtf8(name);
  if (!wide) return false;
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, wide->c_str());
  if (mutex != nullptr) {
    CloseHandle(mutex);
    return true;
  }
  // A mutex we may not open is still somebody's.
  return GetLastError() == ERROR_ACCESS_DENIED;
}

bool InstanceExists(const std::string& title) { return ClaimMutexExists(InstanceClaimName(title)); }
