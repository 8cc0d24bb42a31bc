/*
 * Drives a sprite's sequence playback on a virtual clock and records its frame, position and time
 * after each timer tick. Steps count from 0. Starting or ticking applies the move of the step
 * being left, shows the next step's frame, and uses that step's duration as the timer interval.
 * Leaving the last step ends a pass: the repeat count is lowered and OnFinishSequence may change
 * it, and at zero playback stops without applying that step's move. The tests also cover
 * "name:step" start points, refused names, handlers that stop, restart or raise, missing frames
 * and copies of a playing sprite.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/toolkit/SpriteTestSupport.h"

namespace {

using namespace toolkit_test;
using Trace = std::vector<std::string>;

struct TStep {
  const char* Frame;
  int16_t DX, DY, DZ;
  double Seconds;
};

// The hammer on the box at (100, 100), showing SLAG-W1, with the sequence "Slaan".
class PlaybackTest : public SpriteScene {
 protected:
  PlaybackTest() {
    Hammer = new TSprite(Form);
    Hammer->FrameList().AddFrame("SLAG-W1", *Picture({"R"}));
    Hammer->FrameList().AddFrame("SLAG-W2", *Picture({"BB"}));
    Hammer->FrameList().AddFrame("SLAG-W3", *Picture({"G", "G"}));
    // The four moves sum to zero, so a full pass that wraps returns the hammer to its start.
    AddSequence("Slaan", {{"SLAG-W1", 0, -4, 0, 0.05},
                          {"SLAG-W2", -39, 27, 0, 0.05},
                          {"SLAG-W3", 39, -27, 0, 0.05},
                          {"SLAG-W2", 0, 4, 0, 0.05}});
    Hammer->SetSpriteBox(Box);
    Hammer->MoveTo(100, 100);
    Hammer->Show("SLAG-W1");
  }

  // Each step becomes a TFrameRef owned by Hammer, and the sequence is appended after any added
  // before it.
  void AddSequence(const std::string& name, const std::vector<TStep>& steps) {
    auto sequence = std::make_unique<TSequence>(Hammer);
    sequence->SetName(name);
    for (const TStep& s : steps) {
      auto step = std::make_unique<TFrameRef>(Hammer);
      step->SetFrameName(s.Frame);
      step->SetDX(s.DX);
      step->SetDY(s.DY);
      step->SetDZ(s.DZ);
      step->SetDuration(TReal48::FromDouble(s.Seconds));
      sequence->Add(std::move(step));
    }
    Hammer->SequenceList().Add(std::move(sequence));
  }

  // "SLAG-W2 100,96 @50": frame, place and virtual time.
  std::string State() const {
    // World.Now() is virtual milliseconds since the scene began.
    return Hammer->GetCurrentFrame() + " " + std::to_string(Hammer->GetX()) + "," +
           std::to_string(Hammer->GetY()) + " @" + std::to_string(World.Now());
  }
  // The state now and after each following tick, until playback stops or n ticks.
  Trace Run(int ticks) {
    Trace trace{State()};
    // The loop ends early when no timer is pending, which is how the end of playback shows.
    for (int i = 0; i < ticks && World.AdvanceToNextTimer(); ++i) trace.push_back(State());
    return trace;
  }
  // A timer with interval 0 is still enabled, so it counts as playing though it never fires.
  bool Playing() const { return Hammer->SequenceTimer().Enabled(); }

  TSprite* Hammer;
};

TEST_F(PlaybackTest, OneBlowOfTheHammer) {
  std::vector<int32_t> counts;
  Hammer->OnFinishSequence = [&](TObject* sender, int32_t& count) {
    EXPECT_EQ(sender, Hammer);
    counts.push_back(count);
  };
  // The start leaves step 0 (0,-4) and shows step 1 at 100,96. At 50 it leaves step 1 (-39,27) for
  // 61,123, and at 100 step 2 takes it back to 100,96. At 150, leaving the last step lowers the
  // count from 1 to 0 and stops.
  Hammer->PlaySequence("Slaan", 1);
  EXPECT_EQ(Hammer->SequenceTimer().Interval(), 50u);
  EXPECT_EQ(Run(10), (Trace{"SLAG-W2 100,96 @0", "SLAG-W3 61,123 @50", "SLAG-W2 100,96 @100",
                            "SLAG-W2 100,96 @150"}));
  EXPECT_EQ(counts, (std::vector<int32_t>{0}));
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Hammer->StepIndex(), 0);
  EXPECT_EQ(Hammer->Sequence()->Name().Str(), "Slaan");
}

TEST_F(PlaybackTest, AHandlerThatAsksForOneMorePassRepeatsTheBlow) {
  int passes = 0;
  Hammer->OnFinishSequence = [&](TObject*, int32_t& count) {
    EXPECT_EQ(count, 0);
    // Setting the count back to 1 gives one more pass, so at 150 step 3's (0,4) is applied and
    // step 0 shows at 100,100.
    if (++passes < 2) count = 1;
  };
  Hammer->PlaySequence("Slaan", 1);
  EXPECT_EQ(Run(10), (Trace{"SLAG-W2 100,96 @0", "SLAG-W3 61,123 @50", "SLAG-W2 100,96 @100",
                            "SLAG-W1 100,100 @150", "SLAG-W2 100,96 @200", "SLAG-W3 61,123 @250",
                            "SLAG-W2 100,96 @300", "SLAG-W2 100,96 @350"}));
  EXPECT_EQ(passes, 2);
}

TEST_F(PlaybackTest, ANameWithAColonGivesTheStartStep) {
  struct Case {
    const char* name;
    int32_t stepAfter;
    std::string state;
  } cases[] = {
      {"Slaan:2", 3, "SLAG-W2 139,73 @0"},  // leaves step 2 and shows step 3
      {"Slaan: 2x", 3, "SLAG-W2 139,73 @0"},
      {"Slaan:", 1, "SLAG-W2 100,96 @0"},
      {"Slaan:x", 1, "SLAG-W2 100,96 @0"},
      {"slaan", 1, "SLAG-W2 100,96 @0"},
      {"SLAAN:1", 2, "SLAG-W3 61,127 @0"},
  };
  for (const Case& c : cases) {
    Hammer->StopSequence();
    Hammer->MoveTo(100, 100);
    // A case-insensitive match, then the digits after the colon: " 2x" gives 2, while nothing or
    // "x" gives 0. "Slaan:2" leaves step 2, (39,-27) from 100,100, to reach 139,73.
    Hammer->PlaySequence(c.name, 1);
    EXPECT_EQ(Hammer->StepIndex(), c.stepAfter) << c.name;
    EXPECT_EQ(State(), c.state) << c.name;
    EXPECT_TRUE(Playing()) << c.name;
  }
}

TEST_F(PlaybackTest, ASequenceWhoseFullNameHasAColonIsFoundFirst) {
  AddSequence("Slaan:2", {{"SLAG-W3", 1, 1, 0, 0.05}, {"SLAG-W1", 0, 0, 0, 0.05}});
  Hammer->PlaySequence("Slaan:2", 1);
  // The exact name wins, so its step 0 moves (1,1) and shows its step 1.
  EXPECT_EQ(State(), "SLAG-W1 101,101 @0");
}

TEST_F(PlaybackTest, RefusedPlaybacksChangeNothing) {
  AddSequence("Empty", {});
  Hammer->PlaySequence("Slaan", 1);
  // After one tick the hammer is on step 2 at 61,123.
  World.AdvanceToNextTimer();
  const std::string before = State();
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"Walk", "SequenceByName: Walk not found"},
      {"Walk:2", "SequenceByName: Walk not found"},
      {"", "SequenceByName:  not found"},
      {":2", "SequenceByName:  not found"},
      {"Empty", "PlaySequence: Empty has no steps"},
      {"Slaan:4", "PlaySequence: Slaan has no step 4, its last is 3"},
  };
  for (const Case& c : cases) {
    try {
      // The count 5 must not replace the running count 1.
      Hammer->PlaySequence(c.name, 5);
      ADD_FAILURE() << "no exception for " << c.name;
    } catch (const ESprite& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(State(), before);
  EXPECT_EQ(Hammer->StepIndex(), 2);
  EXPECT_EQ(Hammer->RepeatCount(), 1);
  EXPECT_EQ(Hammer->Sequence()->Name().Str(), "Slaan");
  EXPECT_EQ(Run(10).back(), "SLAG-W2 100,96 @150") << "the blow goes on to its end";
}

TEST_F(PlaybackTest, AOneStepSequence) {
  AddSequence("Glint", {{"SLAG-W3", 2, 0, 0, 0.1}});
  Hammer->PlaySequence("Glint", 1);
  // With count 1, leaving the only step ends the first pass.
  EXPECT_EQ(State(), "SLAG-W1 100,100 @0") << "the pass ends before the step is shown";
  EXPECT_FALSE(Playing());

  // The first end lowers the count 2 to 1, so the move (2,0) is applied and step 0 is shown again.
  // At 100 the count reaches 0.
  Hammer->PlaySequence("Glint", 2);
  EXPECT_EQ(Hammer->SequenceTimer().Interval(), 100u);
  EXPECT_EQ(Run(10), (Trace{"SLAG-W3 102,100 @0", "SLAG-W3 102,100 @100"}))
      << "shown once; the move of the step that ends playback is not applied";
  EXPECT_FALSE(Playing());
}

// Counts below 1 never reach 0: -1 stays, 0 turns into -1 after the first pass, and lower
// counts go down pass by pass until they rest at the lowest 32-bit value.
TEST_F(PlaybackTest, CountsOfZeroAndBelowPlayEndlessly) {
  constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
  struct TCase {
    int32_t Count;
    std::vector<int32_t> Seen;
  };
  const TCase cases[] = {
      {-1, {-1, -1, -1}},
      {0, {-1, -1, -1}},
      {-5, {-6, -7, -8}},
      {lowest + 1, {lowest, lowest, lowest}},
      {lowest, {lowest, lowest, lowest}},
  };
  for (const TCase& c : cases) {
    std::vector<int32_t> seen;
    Hammer->OnFinishSequence = [&](TObject*, int32_t& count) { seen.push_back(count); };
    Hammer->PlaySequence("Slaan", c.Count);
    for (int i = 0; i < 12; ++i) World.AdvanceToNextTimer();
    EXPECT_EQ(seen, c.Seen) << c.Count;
    EXPECT_TRUE(Playing()) << c.Count;
    Hammer->StopSequence();
  }
}

TEST_F(PlaybackTest, AStepOfNoDurationHaltsPlayback) {
  AddSequence("Halt", {{"SLAG-W1", 0, 0, 0, 0.05}, {"SLAG-W3", 5, 0, 0, 0.0}, {"SLAG-W2", 0, 0, 0, 0.05}});
  Hammer->PlaySequence("Halt", -1);
  EXPECT_EQ(State(), "SLAG-W3 100,100 @0");
  EXPECT_TRUE(Playing());
  // The shown step lasts 0 seconds, so the timer stays enabled with nothing ever firing.
  EXPECT_EQ(Hammer->SequenceTimer().Interval(), 0u);
  EXPECT_FALSE(World.AdvanceToNextTimer());
  Hammer->PlaySequence("Halt:1", -1);  // and playing again goes on from there
  // "Halt:1" leaves the zero step and applies its (5,0).
  EXPECT_EQ(State(), "SLAG-W2 105,100 @0");
}

TEST_F(PlaybackTest, StopSequenceInsideTheHandlerEndsTheTick) {
  Hammer->OnFinishSequence = [&](TObject*, int32_t& count) {
    count = 5;
    Hammer->StopSequence();
  };
  Hammer->PlaySequence("Slaan", 1);
  EXPECT_EQ(Run(10).back(), "SLAG-W2 100,96 @150");
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Hammer->RepeatCount(), 5);
}

TEST_F(PlaybackTest, PlaySequenceInsideTheHandlerStartsTheNewSequenceAtOnce) {
  AddSequence("Rest", {{"SLAG-W1", 0, 0, 0, 0.2}, {"SLAG-W3", 1, 2, 0, 0.2}});
  int calls = 0;
  Hammer->OnFinishSequence = [&](TObject*, int32_t&) {
    if (++calls == 1) Hammer->PlaySequence("Rest", 7);
  };
  Hammer->PlaySequence("Slaan", 1);
  // At 150 Slaan ends and the handler starts Rest: leaving its step 0 (0,0) shows step 1 at 100,96
  // with a 200 ms interval.
  EXPECT_EQ(Run(3).back(), "SLAG-W3 100,96 @150") << "the new sequence's first tick, nothing more";
  EXPECT_EQ(Hammer->Sequence()->Name().Str(), "Rest");
  EXPECT_EQ(Hammer->RepeatCount(), 7);
  EXPECT_EQ(Hammer->StepIndex(), 1);
  EXPECT_EQ(Hammer->SequenceTimer().Interval(), 200u);
  World.AdvanceToNextTimer();
  // Leaving Rest's last step applies (1,2), lowers the count 7 to 6 and wraps to step 0.
  EXPECT_EQ(State(), "SLAG-W1 101,98 @350");
}

TEST_F(PlaybackTest, PlayingOnFromWhereItStopped) {
  Hammer->PlaySequence("Slaan", 1);
  World.AdvanceToNextTimer();
  Hammer->StopSequence();
  EXPECT_EQ(State(), "SLAG-W3 61,123 @50");
  EXPECT_FALSE(World.AdvanceToNextTimer());
  // The stop left step 2 current, and restarting from it leaves step 2 again for 100,96.
  Hammer->PlaySequence("Slaan:" + std::to_string(Hammer->StepIndex()), 1);
  EXPECT_EQ(Run(10), (Trace{"SLAG-W2 100,96 @50", "SLAG-W2 100,96 @100"}));
}

TEST_F(PlaybackTest, ATickWhileStoppedCountsTheStepButMovesNothing) {
  int finished = 0;
  Hammer->OnFinishSequence = [&](TObject*, int32_t&) { ++finished; };
  Hammer->PlaySequence("Slaan:2", 3);
  Hammer->StopSequence();
  // A direct tick with the timer off leaves step 3 and ends a pass: the count drops from 3 to 2,
  // the handler runs and the step resets to 0, but nothing moves.
  Hammer->TimerTick(&Hammer->SequenceTimer());
  EXPECT_EQ(State(), "SLAG-W2 139,73 @0");
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Hammer->StepIndex(), 0);
  EXPECT_EQ(Hammer->RepeatCount(), 2);
  EXPECT_FALSE(Playing());
}

TEST_F(PlaybackTest, AHandlerThatRaisesLeavesTheTickWithTheStepCounted) {
  Hammer->PlaySequence("Slaan", 1);
  Hammer->OnMove = [](TObject*, int32_t&, int32_t&) { throw ESprite("blocked"); };
  // The step index is advanced before OnMove raises, so step 1's move is lost.
  EXPECT_THROW(Hammer->TimerTick(&Hammer->SequenceTimer()), ESprite);
  EXPECT_EQ(State(), "SLAG-W2 100,96 @0") << "nothing moved";
  EXPECT_EQ(Hammer->StepIndex(), 2);
  EXPECT_TRUE(Playing());
  Hammer->OnMove = nullptr;
  World.AdvanceToNextTimer();
  // Leaving step 2, (39,-27) from 100,96, gives 139,69.
  EXPECT_EQ(State(), "SLAG-W2 139,69 @50") << "on from the advanced step";
}

TEST_F(PlaybackTest, AStepWhoseFrameIsMissingShowsNothingButMoves) {
  AddSequence("Gap", {{"SLAG-W1", 1, 0, 0, 0.05}, {"Gone", 1, 0, 0, 0.05}, {"SLAG-W1", 0, 0, 0, 0.05}});
  Hammer->PlaySequence("Gap", 1);
  // No frame is named "Gone", so the index and width read -1 and the old 1 x 1 image is erased.
  EXPECT_EQ(Hammer->FrameIndex(), -1);
  EXPECT_EQ(Hammer->GetWidth(), -1);
  EXPECT_EQ(Box->Calls.back(), (TRedraw{{100, 100, 101, 101}, 0})) << "the old image erased";
  World.AdvanceToNextTimer();
  EXPECT_EQ(State(), "SLAG-W1 102,100 @50");
}

TEST_F(PlaybackTest, ReplacingTheSequenceListEndsPlayback) {
  Hammer->PlaySequence("Slaan", -1);
  TSequenceList other;
  Hammer->SetSequenceList(&other);
  EXPECT_EQ(Hammer->Sequence(), nullptr);
  EXPECT_FALSE(Playing());
  EXPECT_EQ(Hammer->SequenceList().Count(), 0);
  // A tick with a null sender after the list was replaced must not start anything.
  Hammer->TimerTick(nullptr);  // a stray tick finds nothing to play
  EXPECT_EQ(Hammer->Sequence(), nullptr);
}

TEST_F(PlaybackTest, ACopyOfAPlayingSpriteIsHiddenIdleAndOnStepZero) {
  Hammer->AssignZ(4);
  Hammer->PlaySequence("Slaan", -1);
  World.AdvanceToNextTimer();
  Hammer->SetTag(12);
  // The copy takes position, z, frame, box, lists, tag and repeat count, but starts hidden, idle
  // and on step 0.
  TSprite* copy = TSprite::CreateCopy(*Hammer);
  EXPECT_EQ(copy->Owner(), Form);
  EXPECT_FALSE(copy->Visible());
  EXPECT_FALSE(copy->SequenceTimer().Enabled());
  EXPECT_EQ(copy->Sequence(), Hammer->Sequence());
  EXPECT_EQ(copy->StepIndex(), 0);
  EXPECT_EQ(copy->RepeatCount(), -1);
  EXPECT_EQ((std::vector<int32_t>{copy->GetX(), copy->GetY(), copy->GetZ()}), (std::vector<int32_t>{61, 123, 4}));
  EXPECT_EQ(copy->GetCurrentFrame(), "SLAG-W3");
  EXPECT_EQ(copy->SpriteBox(), Box);
  EXPECT_TRUE(copy->SharedLists());
  EXPECT_EQ(&copy->FrameList(), &Hammer->FrameList());
  EXPECT_EQ(copy->Tag(), 12);
  Box->Calls.clear();
  copy->SetVisible(true);
  // SLAG-W3 is 1 x 2, so showing it at 61,123 redraws up to 62,125 at z 4.
  EXPECT_EQ(Box->Calls, (Redraws{{{61, 123, 62, 125}, 4}}));
  EXPECT_TRUE(Playing()) << "the source plays on";
  delete copy;  // before its source, whose lists it shares
  EXPECT_EQ(Hammer->FrameList().Count(), 3);
}

}  // namespace
