#pragma once
// The saver started beside rule-lines files that are not what they should be, with what must
// hold after every tick of its first minute.

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/Tolvsent.h"
#include "app/rulelines/RuleLines.h"
#include "tests/app/SaverTestSupport.h"

class BadLivingTest : public SaverTest {
 protected:
  std::filesystem::path LivingPath() const { return Root / "Living.txt"; }

  // A minute of virtual time, with what must hold checked after every tick.
  void RunAMinuteChecked() {
    const int64_t end = World->Now() + 60000;
    while (World->Now() < end) {
      ASSERT_TRUE(World->AdvanceToNextTimer());
      ASSERT_FALSE(Ended()) << "at " << World->Now() << " ms";
      const TfrmScreensaver& saver = Saver();
      ASSERT_GE(saver.LineIndex, -1);
      ASSERT_LT(saver.LineIndex, saver.RuleLines->Count());
      ASSERT_GE(saver.SlotIndex, -1);
      ASSERT_LT(saver.SlotIndex, std::max(SlotCount, 0));
      ASSERT_LE(saver.Sentence->FrameList().Count(), 1);
    }
  }

  // The saver started beside what Make puts at the file's place, then a minute of it.
  // RuleLines: how many it reads; -1: the fall-back texts.
  void ExpectRunsWith(const std::function<void(const std::filesystem::path&)>& Make, int RuleLines) {
    std::filesystem::remove_all(LivingPath());
    Make(LivingPath());
    StartSaver();
    if (RuleLines < 0) {
      EXPECT_EQ(Saver().BannerText, kMissingBannerText);
      ASSERT_EQ(Saver().RuleLines->Count(), 2);
      EXPECT_EQ(Saver().RuleLines->Strings(0), kMissingRuleLines[0]);
    } else {
      EXPECT_EQ(Saver().RuleLines->Count(), RuleLines);
    }
    RunAMinuteChecked();
    if (RuleLines == 0) {
      EXPECT_EQ(Saver().LineIndex, -1) << "a line was taken from an empty list";
    }
    std::filesystem::remove_all(LivingPath());
  }

  static int32_t WidestFrame(const TSprite& Sprite) {
    int32_t widest = 0;
    for (int i = 0; i < Sprite.FrameList().Count(); ++i)
      widest = std::max(widest, Sprite.FrameList().Frames(i)->FrameWidth());
    return widest;
  }
};
