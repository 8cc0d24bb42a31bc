// The engraving on the virtual clock: which line goes into which slot, how the hammer walks
// a line, what the screen shows at each stage, and the pause and wipe of a full board.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/EngraveBlocks.h"
#include "app/Tolvsent.h"
#include "platform/graphics/RasterOps.h"
#include "tests/app/SaverTestSupport.h"

namespace {

constexpr int32_t kSentenceHeight = 40;  // the design font's label height and 2

// Pixels of a and b that differ within r (clipped to both).
int Differences(const TBitmap& a, const TBitmap& b, const TRect& r, const TRect& skip = TRect{}) {
  int count = 0;
  for (int32_t y = std::max(r.Top, 0); y < std::min({r.Bottom, a.Height(), b.Height()}); ++y) {
    for (int32_t x = std::max(r.Left, 0); x < std::min({r.Right, a.Width(), b.Width()}); ++x) {
      if (skip.Contains(x, y)) continue;
      count += a.PixelColor(x, y) != b.PixelColor(x, y);
    }
  }
  return count;
}

std::unique_ptr<TBitmap> CopyOf(const TBitmap& bitmap) {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(&bitmap);
  return copy;
}

std::string LivingWith(const std::vector<std::string>& rules) {
  std::string text = "Helpdesk 555 0100\n";
  for (const std::string& rule : rules) text += rule + "\n";
  return text;
}

class SaverEngraveTest : public SaverTest {
 protected:
  struct TLineStart {
    std::string Text;
    int32_t Slot;
    int32_t X, Y;
    bool HammerShown;
    int64_t Time;
  };

  TSentence& Sentence() { return *Saver().Sentence; }
  TSprite& Hammer() { return *Saver().spriteHamer; }
  const TBitmap& Screen() { return World->WindowPixels(Saver()); }
  const TBitmap& Clean() { return *Saver().CleanBackground; }
  const TBitmap& Background() { return Saver().sbBackground->Picture().Bitmap(); }
  TRect RuleArea() { return TRect{0, RuleTop, Saver().sbBackground->Width(), RuleBottom}; }
  // The band a line in that slot lies in, as wide as the screen.
  TRect Band(const TLineStart& start) { return TRect{0, start.Y, Saver().sbBackground->Width(), start.Y + kSentenceHeight}; }

  // What the window holds after a call made outside the message loop.
  void Present() {
    World->ProcessMessages();
    Saver().Present();
  }

  // Starts the saver and records, from then on, every line the cycle starts, every moment the
  // board is full and every wipe.
  void StartWatched(int32_t Width = 640, int32_t Height = 480) {
    StartSaver(Width, Height);
    Starts.clear();
    Fulls.clear();
    Wipes.clear();
    Paused = false;
    BannerSeen = false;
    Engraving = false;
    TTimer& cycle = *Saver().timerScreensaver;
    cycle.OnTimer = [this, original = cycle.OnTimer](TObject* Sender) {
      const int32_t slot = Saver().SlotIndex;
      original(Sender);
      if (Saver().SlotIndex == slot) return;
      Starts.push_back({Saver().RuleLines->Strings(Saver().LineIndex), Saver().SlotIndex, Sentence().GetX(),
                        Sentence().GetY(), Hammer().Visible(), World->Now()});
    };
    TTimer& pause = *Saver().timerPause;
    pause.OnTimer = [this, original = pause.OnTimer](TObject* Sender) {
      original(Sender);
      if (!Saver().timerPause->Enabled()) Wipes.push_back(World->Now());
    };
  }

  // Serves the timers until Done holds; false when it did not within Limit milliseconds.
  bool Serve(const std::function<bool()>& Done, int64_t Limit = 600000) {
    const int64_t end = World->Now() + Limit;
    while (!Done()) {
      if (World->Now() > end || !World->AdvanceToNextTimer()) return false;
      const bool paused = Saver().timerPause->Enabled();
      if (paused && !Paused) Fulls.push_back(World->Now());
      Paused = paused;
      EXPECT_LE(Sentence().FrameList().Count(), 1);
      if (Saver().spriteHelpdesk->Visible()) BannerSeen = true;
      if (Sentence().Visible() || Hammer().Visible()) Engraving = true;
      if (OnTick) OnTick();
    }
    return true;
  }

  std::vector<TLineStart> Starts;
  std::vector<int64_t> Fulls;
  std::vector<int64_t> Wipes;
  std::function<void()> OnTick;
  bool Paused = false;
  bool BannerSeen = false;
  bool Engraving = false;
};

TEST_F(SaverEngraveTest, LinesTakeTheSlotsOfTheScreenOneAfterAnother) {
  struct Case {
    int32_t Width, Height;
    int32_t Slots;
    std::vector<int32_t> Tops;
  };
  const Case cases[] = {
      {640, 480, 6, {90, 148, 206, 264, 322, 380}},
      {800, 600, 7, {122, 184, 246, 308, 370, 432, 494}},
  };
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.Width) + "x" + std::to_string(c.Height);
    StartWatched(c.Width, c.Height);
    EXPECT_EQ(SlotCount, c.Slots) << size;
    ASSERT_TRUE(Serve([&] { return Starts.size() == c.Tops.size(); })) << size;
    for (size_t k = 0; k < c.Tops.size(); ++k) {
      EXPECT_EQ(Starts[k].Slot, int32_t(k)) << size;
      EXPECT_EQ(Starts[k].X, 32) << size << " slot " << k;
      EXPECT_EQ(Starts[k].Y, c.Tops[k]) << size << " slot " << k;
    }
  }
}

TEST_F(SaverEngraveTest, AFullBoardWaitsThirtyOneTicksIsWipedAndFillsOnWithTheNextLines) {
  struct Case {
    const char* Name;
    const char* File;  // nullptr: no Living.txt
    int32_t Slots;
    std::vector<std::string> Started;  // the lines, in the order they were started
  };
  const Case cases[] = {
      {"three lines, three slots", "Helpdesk\nBe safe\nStay alert\nWork well\n", 3,
       {"Be safe", "Stay alert", "Work well", "Be safe"}},
      {"ten lines, six slots", "Helpdesk\nR1\nR2\nR3\nR4\nR5\nR6\nR7\nR8\nR9\nR10\n", 6,
       {"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R1", "R2", "R3"}},
      {"no file", nullptr, 2,
       {"living rules not found!", "Reinstall screen saver", "living rules not found!", "Reinstall screen saver",
        "living rules not found!"}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Root / "Living.txt");
    if (c.File != nullptr) WriteLiving(c.File);
    StartWatched();
    ASSERT_EQ(SlotCount, c.Slots) << c.Name;
    if (c.File == nullptr) {
      EXPECT_EQ(Saver().BannerText, "Living rules not found    Reinstall screen saver");
    }
    // The engraved board just before the wipe, and the rule area just after it.
    std::vector<std::string> problems;
    OnTick = [&] {
      if (Fulls.size() > Wipes.size() && World->Now() == Fulls.back()) {
        EXPECT_FALSE(Hammer().Visible()) << c.Name;
        EXPECT_FALSE(Sentence().Visible()) << c.Name;
        for (size_t k = Starts.size() - size_t(c.Slots); k < Starts.size(); ++k) {
          if (Differences(Screen(), Clean(), Band(Starts[k])) < 100) problems.push_back("slot empty at full board");
        }
      }
      if (!Wipes.empty() && World->Now() == Wipes.back()) {
        if (Differences(Background(), Clean(), RuleArea()) != 0) problems.push_back("background not wiped");
        // A new line may have started in the same moment; its hammer is all it shows.
        const TRect hammer = Hammer().Visible() ? Hammer().GetBounds() : TRect{};
        if (Differences(Screen(), Clean(), RuleArea(), hammer) != 0) problems.push_back("screen not wiped");
      }
    };
    ASSERT_TRUE(Serve([&] { return Starts.size() == c.Started.size(); })) << c.Name;
    OnTick = nullptr;
    EXPECT_EQ(problems, std::vector<std::string>{}) << c.Name;

    std::vector<std::string> started;
    for (size_t k = 0; k < Starts.size(); ++k) {
      started.push_back(Starts[k].Text);
      EXPECT_EQ(Starts[k].Slot, int32_t(k % size_t(c.Slots))) << c.Name << " line " << k;
    }
    EXPECT_EQ(started, c.Started) << c.Name;
    // One pause per full board, 31 ticks of the pause timer long, and no line during it.
    const size_t boards = (c.Started.size() - 1) / size_t(c.Slots);
    ASSERT_EQ(Fulls.size(), boards) << c.Name;
    ASSERT_EQ(Wipes.size(), boards) << c.Name;
    for (size_t b = 0; b < boards; ++b) {
      EXPECT_EQ(Wipes[b] - Fulls[b], 31000) << c.Name;
      const TLineStart& next = Starts[(b + 1) * size_t(c.Slots)];
      EXPECT_GE(next.Time, Wipes[b]) << c.Name;
      EXPECT_LE(next.Time, Wipes[b] + 1000) << c.Name;
      EXPECT_LT(Starts[(b + 1) * size_t(c.Slots) - 1].Time, Fulls[b]) << c.Name;
    }
  }
}

TEST_F(SaverEngraveTest, ANewSentenceShowsNothingUntilTheHammerStrikes) {
  StartWatched();
  auto before = CopyOf(Screen());
  Saver().PrepareSentence("Engraved");
  Present();
  ASSERT_TRUE(Sentence().Visible());
  ASSERT_EQ(Sentence().FrameList().Count(), 1);
  EXPECT_EQ(Sentence().GetCurrentFrame(), "VEMO");
  EXPECT_EQ(Sentence().GetX(), 32);
  EXPECT_EQ(Sentence().GetY(), 90);
  EXPECT_EQ(Sentence().GetHeight(), kSentenceHeight);
  EXPECT_EQ(Sentence().GetZ(), 1);
  // Both strips are the sentence's size: its frame sits at their left edge.
  TBitmap& face = Sentence().FrameList().ImageStrip();
  const TBitmap& cover = Sentence().FrameList().MaskStrip();
  EXPECT_EQ(face.Width(), Sentence().GetWidth());
  EXPECT_EQ(cover.Width(), Sentence().GetWidth());
  EXPECT_EQ(cover.Height(), kSentenceHeight);

  EXPECT_EQ(Differences(Screen(), *before, Saver().ClientRect()), 0);
  // Not for want of something to show: the face holds the cut letters, all under cover.
  const TRect sentence = Sentence().GetBounds();
  auto faceOnBoard = CopyOf(Clean());
  BitBlt(faceOnBoard->Canvas(), sentence.Left, sentence.Top, sentence.Width(), sentence.Height(), &face.Canvas(), 0, 0,
         SRCCOPY);
  EXPECT_GT(Differences(*faceOnBoard, Clean(), sentence), 300);
  int covered = 0;
  int uncoveredCut = 0;
  for (int32_t y = 0; y < cover.Height(); ++y)
    for (int32_t x = 0; x < cover.Width(); ++x) {
      const bool white = cover.PixelColor(x, y) == clWhite;
      covered += white;
      // Outside the cover the face is the marble itself.
      uncoveredCut += !white && face.PixelColor(x, y) != Clean().PixelColor(sentence.Left + x, sentence.Top + y);
    }
  EXPECT_GT(covered, 300);
  EXPECT_EQ(uncoveredCut, 0);

  // The first blow shows its block.
  int64_t blowAt = -1;
  Hammer().OnMove = [&, original = Hammer().OnMove](TObject* Sender, int32_t& X, int32_t& Y) {
    if (blowAt < 0 && Hammer().GetCurrentFrame() == "SLAG-W3") blowAt = World->Now();
    original(Sender, X, Y);
  };
  Saver().StartHammer();
  ASSERT_TRUE(Serve([&] { return blowAt >= 0; }));
  EXPECT_GT(Differences(Screen(), *before, sentence, Hammer().GetBounds()), 0);
}

TEST_F(SaverEngraveTest, TheHammerWalksColumnByColumnAndEachBlowFinishesItsBlock) {
  StartWatched();
  Saver().PrepareSentence("Milled");
  // Every block covered, so that the walk swings at each one it visits.
  TBitmap& cover = Sentence().FrameList().MaskStrip();
  cover.Canvas().Brush().SetColor(clWhite);
  cover.Canvas().FillRect(cover.BoundsRect());
  const int32_t width = Sentence().GetWidth();
  ASSERT_EQ(Sentence().GetHeight(), kSentenceHeight);
  ASSERT_GT(width, 60);

  std::vector<std::pair<int32_t, int32_t>> blows;
  int unfinished = 0;
  Hammer().OnMove = [&, original = Hammer().OnMove](TObject* Sender, int32_t& X, int32_t& Y) {
    const bool blow = Hammer().GetCurrentFrame() == "SLAG-W3";
    const int32_t cx = Hammer().GetX() - Sentence().GetX() + 39;
    const int32_t cy = Hammer().GetY() - Sentence().GetY() + 109;
    original(Sender, X, Y);
    if (!blow) return;
    blows.emplace_back(cx, cy);
    unfinished += !IsBlockEngraved(cover, cx, cy);
  };
  Saver().StartHammer();
  EXPECT_TRUE(Hammer().Visible());
  ASSERT_TRUE(Serve([&] { return !Sentence().Visible(); }));

  // The first column from 6,6, every further one from centre y 2, 13 apart both ways; a
  // column is entered while its centre lies inside, a block while its top row does.
  std::vector<std::pair<int32_t, int32_t>> expected;
  for (int32_t cx = 6; cx < width; cx += 13) {
    for (int32_t cy : cx == 6 ? std::vector<int32_t>{6, 19, 32, 45} : std::vector<int32_t>{2, 15, 28, 41})
      expected.emplace_back(cx, cy);
  }
  EXPECT_EQ(blows, expected);
  EXPECT_EQ(unfinished, 0);
  EXPECT_FALSE(Hammer().Visible());
  EXPECT_FALSE(Hammer().SequenceTimer().Enabled());
  EXPECT_EQ(Sentence().FrameList().Count(), 0);
}

TEST_F(SaverEngraveTest, CommittingALineChangesNothingOnScreenAndTheLineStays) {
  StartWatched();
  Saver().PrepareSentence("Kept");
  Present();
  TBitmap& cover = Sentence().FrameList().MaskStrip();
  cover.Canvas().Brush().SetColor(clBlack);
  cover.Canvas().FillRect(cover.BoundsRect());
  Sentence().Redraw();
  Present();
  const TRect sentence = Sentence().GetBounds();
  auto engraved = CopyOf(Screen());
  ASSERT_GT(Differences(*engraved, Clean(), sentence), 100);

  Saver().CommitSentence();
  Present();
  EXPECT_EQ(Differences(Screen(), *engraved, Saver().ClientRect()), 0);
  // Into the background went the face, and nothing beside it.
  const TBitmap& face = Sentence().FrameList().ImageStrip();
  int faceDifferences = 0;
  for (int32_t y = 0; y < sentence.Height(); ++y)
    for (int32_t x = 0; x < sentence.Width(); ++x)
      faceDifferences += Background().PixelColor(sentence.Left + x, sentence.Top + y) != face.PixelColor(x, y);
  EXPECT_EQ(faceDifferences, 0);
  EXPECT_EQ(Differences(Background(), Clean(), Saver().ClientRect(), sentence), 0);

  Sentence().Hide();
  Present();
  EXPECT_EQ(Differences(Screen(), *engraved, Saver().ClientRect()), 0);
}

// The committed line and the wiped board reach the screen through the picture's change
// notices alone: each costs a present of its own area and no more.
TEST_F(SaverEngraveTest, ACommittedLineAndAWipePresentNoMoreThanTheirAreas) {
  StartWatched();
  Saver().PrepareSentence("Kept");
  Present();
  const auto pixels = [](const TRect& r) { return uint64_t(r.Width()) * uint64_t(r.Height()); };
  const THeadlessBackend& backend = World->Backend();

  uint64_t before = backend.PresentedPixels();
  Saver().CommitSentence();
  Sentence().Hide();
  Present();
  EXPECT_LE(backend.PresentedPixels() - before, pixels(Sentence().GetBounds()));

  before = backend.PresentedPixels();
  Saver().ClearBoard();
  Present();
  EXPECT_LE(backend.PresentedPixels() - before, pixels(RuleArea()));
  EXPECT_EQ(Differences(Screen(), Clean(), RuleArea()), 0);
}

TEST_F(SaverEngraveTest, AnEmptyRuleLineTakesASlotWithoutTheHammer) {
  WriteLiving(LivingWith({"First", "", "   ", "Last"}));
  StartWatched();
  ASSERT_EQ(SlotCount, 4);
  std::vector<std::pair<size_t, int>> bandDifferences;
  OnTick = [&] {
    if (Fulls.size() == 1 && World->Now() == Fulls[0]) {
      for (size_t k = 0; k < 4; ++k) bandDifferences.emplace_back(k, Differences(Screen(), Clean(), Band(Starts[k])));
    }
  };
  ASSERT_TRUE(Serve([&] { return Fulls.size() == 1; }));
  ASSERT_EQ(Starts.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(Starts[k].Slot, int32_t(k));
  EXPECT_TRUE(Starts[0].HammerShown);
  EXPECT_FALSE(Starts[1].HammerShown);
  EXPECT_FALSE(Starts[2].HammerShown);
  EXPECT_TRUE(Starts[3].HammerShown);
  // The next line follows a second later, as after any finished line.
  EXPECT_EQ(Starts[2].Time - Starts[1].Time, 1000);
  ASSERT_EQ(bandDifferences.size(), 4u);
  EXPECT_GT(bandDifferences[0].second, 100);
  EXPECT_EQ(bandDifferences[1].second, 0);
  EXPECT_EQ(bandDifferences[2].second, 0);
  EXPECT_GT(bandDifferences[3].second, 100);
}

TEST_F(SaverEngraveTest, WithoutRoomOrRulesTheRestOfTheSceneRunsOn) {
  struct Case {
    const char* Name;
    std::string File;
    int32_t Width, Height;
  };
  const Case cases[] = {
      {"banner only", "Helpdesk 555 0100\n", 640, 480},
      {"empty file", "", 640, 480},
      {"screen too low for one slot", kTestLivingText, 640, 200},
  };
  for (const Case& c : cases) {
    WriteLiving(c.File);
    StartWatched(c.Width, c.Height);
    EXPECT_EQ(SlotCount, 0) << c.Name;
    Serve([] { return false; }, 60000);
    EXPECT_GE(World->Now(), 60000) << c.Name;
    EXPECT_TRUE(Starts.empty()) << c.Name;
    EXPECT_FALSE(Engraving) << c.Name;
    EXPECT_TRUE(BannerSeen) << c.Name;
    EXPECT_TRUE(Saver().spriteLogo->SequenceTimer().Enabled()) << c.Name;
    EXPECT_FALSE(Ended()) << c.Name;
  }
}

TEST_F(SaverEngraveTest, TextsAreCutToWhatASpriteCanHold) {
  const std::string wide(2000, 'W');
  WriteLiving(wide + "\r\n" + wide + "\r\nR\xE9gle\r\nLast");
  StartWatched();
  // Read as the rule-lines reader reads it: CR LF, Windows-1252, a last line without an end.
  ASSERT_EQ(Saver().RuleLines->Count(), 3);
  EXPECT_EQ(Saver().RuleLines->Strings(1), "R\xC3\xA9gle");
  EXPECT_EQ(Saver().RuleLines->Strings(2), "Last");

  EXPECT_LT(Saver().BannerText.size(), wide.size());
  EXPECT_EQ(Saver().BannerText, wide.substr(0, Saver().BannerText.size()));
  EXPECT_LE(Saver().spriteHelpdesk->GetWidth(), 32765);
  EXPECT_GT(Saver().spriteHelpdesk->GetWidth(), 32000);

  Saver().PrepareSentence(wide);
  // The hammer over the last column still has a position a sprite can hold.
  EXPECT_LE(Sentence().GetX() + Sentence().GetWidth() - 1, 32767);
  EXPECT_GT(Sentence().GetWidth(), 32000);
}

}  // namespace
