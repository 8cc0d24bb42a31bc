// The rule lines: read once from Living.txt (the user's, beside the program or the
// administrator's; app/rulelines/RuleLinesPlaces.h), engraved one by one into the
// line slots between the red line and the banner, round and round.

#include "app/Tolvmain.h"
#include "app/Tolvsent.h"
#include "app/rulelines/RuleLines.h"
#include "app/rulelines/RuleLinesPlaces.h"
#include "platform/graphics/Text.h"
#include "platform/ui/Runtime.h"

namespace {

// The banner leaves the screen in steps of 3 pixels and is hidden once its right end has
// passed x 0; its position is held in 16 bits, so it must get there above -32768.
constexpr int32_t kMaxBannerWidth = kMaxFrameWidth - 2;

}  // namespace

void TfrmScreensaver::ReadRuleLines() {
  TRuleLines file = ReadRuleLinesFile(RuleLinesFileFor(ParamStr(0)));
  BannerText = CutTextToWidth(
      file.BannerText, kMaxBannerWidth,
      [this](const std::string& Part) {
        lblStaticFont->SetCaption(Part);
        return lblStaticFont->Width();
      },
      GlyphClusterStarts(lblStaticFont->Font(), file.BannerText));
  // Rule lines are fitted when they are engraved, so a long file costs nothing at start.
  RuleLines = std::make_unique<TStringList>();
  for (std::string& line : file.Lines) RuleLines->Add(std::move(line));
}

void TfrmScreensaver::ComputeSlotCount() {
  // Slots lie at least one and a half label heights apart.
  const int32_t spacing = (lblFont->Height() / 2) * 3;
  SlotCount = spacing > 0 ? (RuleBottom - RuleTop) / spacing : 0;
  if (SlotCount < 0) SlotCount = 0;
  if (RuleLines->Count() < SlotCount) SlotCount = RuleLines->Count();
}

void TfrmScreensaver::NextSlotPosition(int32_t& X, int32_t& Y) {
  SlotIndex = SlotIndex + 1;
  X = SceneArea.Left + kSlotLeft;
  Y = ((RuleBottom - RuleTop) / SlotCount) * SlotIndex + RuleTop + (lblFont->Height() / 2);
}

void TfrmScreensaver::timerScreensaverTimer(TObject* /*Sender*/) {
  // Without a line or without room for one slot there is nothing to engrave; the banner
  // still comes by.
  const bool canEngrave = RuleLines && RuleLines->Count() > 0 && SlotCount > 0;
  if (canEngrave && !Sentence->Visible() && !timerPause->Enabled()) {
    LineIndex = LineIndex + 1;
    if (LineIndex == RuleLines->Count()) LineIndex = 0;
    PrepareSentence(RuleLines->Strings(LineIndex));
    StartHammer();
  }
  StartBannerByChance();
}
