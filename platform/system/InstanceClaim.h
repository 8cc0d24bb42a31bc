#pragma once
// The top-level window search of a desktop, reduced to what the program needs: is a program
// of this title running for this user on this display? A running program holds a claim on its
// title; the system drops the claim when the process ends in any way, a kill included, so
// there is never a stale entry to clean up.
//
// On Linux a claim is a listening Unix socket in Linux's abstract namespace, named from the
// user id, the display ($WAYLAND_DISPLAY, else $DISPLAY, else "none") and a hash of the exact
// title. The namespace is shared by every user of the machine (per network namespace), so a
// search only counts a holder that runs as the same user.
//
// On Windows a claim is a named mutex in the session's own namespace ("Local\"), named from a
// hash of the exact title: a session is one user on one desktop, as the display is on Linux.

#include <cstdint>
#include <memory>
#include <string>

class TInstanceClaim {
 public:
  // The claim, or null when the title is already claimed (by this process too) or the system
  // object cannot be made.
  static std::unique_ptr<TInstanceClaim> Claim(const std::string& title);

  ~TInstanceClaim();
  TInstanceClaim(const TInstanceClaim&) = delete;
  TInstanceClaim& operator=(const TInstanceClaim&) = delete;

  const std::string& Title() const { return Title_; }

 private:
  struct THold;  // the system's object, which is the claim
  TInstanceClaim(std::string title, std::unique_ptr<THold> hold);

  std::string Title_;
  std::unique_ptr<THold> Hold_;
};

// True when a process of this user holds a claim on exactly this title on this display.
bool InstanceExists(const std::string& title);

// The system object's name (for a socket without its leading NUL), for diagnostics and tests.
std::string InstanceClaimName(const std::string& title);

// FNV-1a, for the names: they must stay short and stable across builds, which std::hash does
// not promise.
std::uint64_t TitleHash(const std::string& text, std::uint64_t hash = 0xcbf29ce484222325ull);
