#pragma once
// The top-level window search of a desktop, reduced to what the program needs: is a program
// of this title running for this user on this display? A running program holds a claim on its
// title; the kernel drops the claim when the process ends in any way, kill -9 included, so
// there is never a stale entry to clean up.
//
// A claim is a listening Unix socket in Linux's abstract namespace, named from the user id,
// the display ($WAYLAND_DISPLAY, else $DISPLAY, else "none") and a hash of the exact title.
// The namespace is shared by every user of the machine (per network namespace), so a search
// only counts a holder that runs as the same user.

#include <memory>
#include <string>

class TInstanceClaim {
 public:
  // The claim, or null when the title is already claimed (by this process too) or no socket
  // can be made.
  static std::unique_ptr<TInstanceClaim> Claim(const std::string& title);

  ~TInstanceClaim();
  TInstanceClaim(const TInstanceClaim&) = delete;
  TInstanceClaim& operator=(const TInstanceClaim&) = delete;

  const std::string& Title() const { return Title_; }

 private:
  TInstanceClaim(std::string title, int socket) : Title_(std::move(title)), Socket_(socket) {}

  std::string Title_;
  int Socket_;
};

// True when a process of this user holds a claim on exactly this title on this display.
bool InstanceExists(const std::string& title);

// The abstract socket name (without its leading NUL), for diagnostics and tests.
std::string InstanceClaimName(const std::string& title);
