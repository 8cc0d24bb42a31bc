// The helpdesk banner: the first line of the rule-lines file, black letters that cross the
// bottom of the screen from right to left at random times.

#include "app/Tolvmain.h"
#include "platform/ui/Runtime.h"

namespace {

constexpr const char* kBannerFrameName = "Orvikel";
constexpr int32_t kBannerBottomGap = 8;
constexpr int32_t kBannerStep = 3;
// One crossing in ten seconds, in the mean, at one try a second.
constexpr int32_t kBannerChance = 10;

}  // namespace

int32_t TfrmScreensaver::BannerWaitingX() const { return SceneArea.Right; }

int32_t TfrmScreensaver::BannerWaitingY() const {
  return SceneArea.Bottom - spriteHelpdesk->GetHeight() - kBannerBottomGap;
}

void TfrmScreensaver::PrepareBanner() {
  lblStaticFont->SetCaption(BannerText);
  std::unique_ptr<TBitmap> letters = NewPaletteBitmap(lblStaticFont->Width(), lblStaticFont->Height());
  TCanvas& canvas = letters->Canvas();
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(&lblStaticFont->Font());
  canvas.Font().SetColor(clBlack);
  canvas.TextOut(0, 0, BannerText);
  canvas.Brush().SetStyle(bsSolid);
  spriteHelpdesk->FrameList().AddFrame(kBannerFrameName, *letters);
  spriteHelpdesk->SetCurrentFrame(kBannerFrameName);
  PlaceBanner();
}

void TfrmScreensaver::PlaceBanner() {
  // The banner crosses the scene's monitor only: it comes in at that monitor's right edge
  // and goes out at its left, never over a neighbour.
  spriteHelpdesk->SetClipArea(SceneArea);
  spriteHelpdesk->MoveTo(BannerWaitingX(), BannerWaitingY());
  // The rule area ends half a label above the banner's waiting place.
  RuleBottom = spriteHelpdesk->GetY() - 8 - (lblFont->Height() / 2);
}

void TfrmScreensaver::StartBannerByChance() {
  if (spriteHelpdesk->Visible() || Random(kBannerChance) != 0) return;
  spriteHelpdesk->MoveTo(BannerWaitingX(), BannerWaitingY());
  spriteHelpdesk->Show(spriteHelpdesk->GetCurrentFrame());
  timerHelpdesk->SetEnabled(true);
}

void TfrmScreensaver::timerHelpdeskTimer(TObject* /*Sender*/) {
  if (spriteHelpdesk->GetX() + spriteHelpdesk->GetWidth() < SceneArea.Left) {
    spriteHelpdesk->Hide();
    timerHelpdesk->SetEnabled(false);
    return;
  }
  spriteHelpdesk->MoveBy(-kBannerStep, 0);
}
