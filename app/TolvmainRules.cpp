// The rule lines: read once from Living.txt beside the program, engraved one by one into the
// line slots between the red line and the banner, round and round.

#include <exception>

#include "app/Tolvmain.h"
#include "app/Tolvsent.h"
#include "platform/ui/Runtime.h"
#include "toolkit/Texttools.h"

namespace {

constexpr const char* kRuleLinesFileName = "Living.txt";
constexpr const char* kMissingBannerText = "Living rules not found    Reinstall screen saver";
constexpr const char* kMissingRuleLines[] = {"living rules not found!", "Reinstall screen saver"};
constexpr int32_t kSlotLeft = 32;

}  // namespace

void TfrmScreensaver::ReadRuleLines() {
  RuleLines = std::make_unique<TStringList>();
  try {
    TStringList file;
    file.LoadFromFile(FileBesideProgram(ParamStr(0), kRuleLinesFileName));
    BannerText = file.Count() > 0 ? file.Strings(0) : std::string();
    for (int index = 1; index < file.Count(); ++index) RuleLines->Add(file.Strings(index));
  } catch (const std::exception&) {
    // The saver shows no errors: it tells on the board itself that its texts are missing.
    BannerText = kMissingBannerText;
    for (const char* line : kMissingRuleLines) RuleLines->Add(line);
  }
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
  X = kSlotLeft;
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
