#pragma once
// The titles a desktop program answers to, and the claims that let other instances find them:
// the application's title, and the title of each of its windows. Two rules hold them together:
//   - a window of the application's own title takes no claim of its own, so the application's
//     claim outlives the window;
//   - the claim is the test: two instances started together cannot both look, find nothing
//     and go on, because only one of them gets the claim.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class TInstanceClaim;

class TTitleClaims {
 public:
  // A window of the program, by the caller's handle; 0 is none.
  using TWindowId = uint32_t;
  // Find's answer when the title belongs to a program rather than to a window here: another
  // running instance, or this program's own application title.
  static constexpr TWindowId kOtherProcess = 0xFFFFFFFFu;

  TTitleClaims();
  ~TTitleClaims();
  TTitleClaims(const TTitleClaims&) = delete;
  TTitleClaims& operator=(const TTitleClaims&) = delete;

  // The window shows Title; with Claimed false other instances do not find it (a window
  // drawn into another program's window belongs to that program).
  void SetWindowTitle(TWindowId Window, const std::string& Title, bool Claimed = true);
  void ForgetWindow(TWindowId Window);

  // A window here of exactly this title; else kOtherProcess for the application's title or
  // a title another instance holds; else 0.
  TWindowId Find(const std::string& Title) const;

  const std::string& ApplicationTitle() const { return ApplicationTitle_; }
  // Takes the title whether or not another instance has it; the windows give up a claim on
  // the new title and take one on the old.
  void SetApplicationTitle(const std::string& Title);
  // Takes the title only when no other instance holds it and no window here shows it. A
  // claim that fails while nobody holds the title (no socket to be had) does not keep the
  // program out. False, with nothing changed, otherwise.
  bool ClaimApplicationTitle(const std::string& Title);

 private:
  struct TWindowTitle {
    std::string Title;
    bool Claimed = true;
    std::unique_ptr<TInstanceClaim> Claim;
  };
  void Reclaim(TWindowTitle& Window);

  std::map<TWindowId, TWindowTitle> Windows_;
  std::string ApplicationTitle_;
  std::unique_ptr<TInstanceClaim> ApplicationClaim_;
};
