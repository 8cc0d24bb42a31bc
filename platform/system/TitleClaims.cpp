/*
 * Keeps each window's title and the application title in step with the instance claims that let
 * other instances find them. Every change drops the affected claims and retakes them through
 * Reclaim. Find looks first at windows here, then at the application title, then at other
 * instances.
 */
#include "platform/system/TitleClaims.h"

#include "platform/system/InstanceClaim.h"

TTitleClaims::TTitleClaims() = default;
TTitleClaims::~TTitleClaims() = default;

void TTitleClaims::Reclaim(TWindowTitle& Window) {
  // The old claim goes before a new one is taken, so a window can retake its own title; a window
  // showing the application's title holds none.
  Window.Claim.reset();
  if (Window.Claimed && !Window.Title.empty() && Window.Title != ApplicationTitle_)
    Window.Claim = TInstanceClaim::Claim(Window.Title);
}

void TTitleClaims::SetWindowTitle(TWindowId Window, const std::string& Title, bool Claimed) {
  auto [it, added] = Windows_.try_emplace(Window);
  TWindowTitle& window = it->second;
  // An unchanged title and flag keep the existing claim rather than releasing and retaking it.
  if (!added && window.Title == Title && window.Claimed == Claimed) return;
  window.Title = Title;
  window.Claimed = Claimed;
  Reclaim(window);
}

void TTitleClaims::ForgetWindow(TWindowId Window) { Windows_.erase(Window); }

TTitleClaims::TWindowId TTitleClaims::Find(const std::string& Title) const {
  for (const auto& [id, window] : Windows_)
    if (window.Title == Title) return id;
  if (!ApplicationTitle_.empty() && ApplicationTitle_ == Title) return kOtherProcess;
  return InstanceExists(Title) ? kOtherProcess : 0;
}

void TTitleClaims::SetApplicationTitle(const std::string& Title) {
  if (Title == ApplicationTitle_) return;
  ApplicationTitle_ = Title;
  ApplicationClaim_.reset();
  // Windows are reclaimed after the old application claim is released but before the new one is
  // taken. A window on the old title then gets that claim, and one on the new title drops its own.
  for (auto& [id, window] : Windows_) Reclaim(window);
  if (!Title.empty()) ApplicationClaim_ = TInstanceClaim::Claim(Title);
}

bool TTitleClaims::ClaimApplicationTitle(const std::string& Title) {
  // Already the application title: true when this program holds the claim, or when no other
  // instance does.
  if (Title == ApplicationTitle_) return ApplicationClaim_ != nullptr || !InstanceExists(Title);
  for (const auto& [id, window] : Windows_)
    if (window.Title == Title) return false;
  // The kernel lets only one socket have the name, so taking it is the test.
  std::unique_ptr<TInstanceClaim> claim = TInstanceClaim::Claim(Title);
  // A failed claim with no holder still lets the title be taken, keeping a null claim.
  if (claim == nullptr && InstanceExists(Title)) return false;
  ApplicationTitle_ = Title;
  ApplicationClaim_ = std::move(claim);
  for (auto& [id, window] : Windows_) Reclaim(window);
  return true;
}
