/*
 * Checks sequences, their frame steps and sequence lists against the shared hammer fixture, whose
 * list holds one four-step sequence named Slaan. Name lookups fold only ASCII case. A failed
 * lookup raises ESprite with the name cut to 80 characters. GetStep resolves a step's frame by
 * name on every call, so refilling or dropping the sprite's frame list changes the answer while
 * the sequence stays untouched. Assign copies deeply and takes over the source's sprite, and
 * assigning across classes raises EConvertError.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/HammerSequence.h"
#include "toolkit/Sprsqnce.h"

namespace {

using namespace toolkit_test;

TEST(Sequence, NewSequenceIsNamedAndEmpty) {
  TSequence sequence;
  EXPECT_EQ(sequence.Name().Str(), "New Sequence");
  EXPECT_EQ(sequence.Count(), 0);
  TFrameRef step;
  EXPECT_EQ(step.FrameName().Str(), "");
  EXPECT_EQ(step.GetFrameIndex(), -1) << "a reference without a sprite resolves to no frame";
}

TEST(Sequence, IndexOfSequenceIgnoresOnlyAsciiCase) {
  THammer hammer;
  auto accented = std::make_unique<TSequence>(&hammer.Sprite);
  accented->SetName("\xE9t\xE9");  // "été" in the 8-bit character set of the stored forms
  hammer.Sequences.Add(std::move(accented));

  struct Case {
    const char* name;
    int index;
  } cases[] = {{"Slaan", 0},       {"slaan", 0},     {"SLAAN", 0}, {"sLaAn", 0},
               {"Slaa", -1},       {"Slaan ", -1},   {"", -1},     {"\xE9t\xE9", 1},
               {"\xE9T\xE9", 1},   {"\xC9T\xC9", -1}};
  // Only A to Z fold. So "\xE9T\xE9" still matches, while the byte \xC9 is not taken for \xE9.
  // There is no trimming or prefix match, and the empty name finds nothing.
  for (const Case& c : cases) EXPECT_EQ(hammer.Sequences.IndexOfSequence(c.name), c.index) << c.name;
}

TEST(Sequence, SequenceByNameNamesWhatItMissed) {
  THammer hammer;
  EXPECT_EQ(hammer.Sequences.SequenceByName("SLAAN"), hammer.Sequences.Sequences(0));
  // 80 'q' plus "tail" is 84 characters; the expected message keeps only the 80 'q', so the tail
  // must not appear.
  const std::string longName = std::string(80, 'q') + "tail";
  for (const std::string& name : {std::string("Hamer"), longName}) {
    try {
      hammer.Sequences.SequenceByName(name);
      ADD_FAILURE() << "no error";
    } catch (const ESprite& e) {
      EXPECT_EQ(std::string(e.what()), "SequenceByName: " + name.substr(0, 80) + " not found");
    }
  }
  // Failed lookups add no sequence to the list.
  EXPECT_EQ(hammer.Sequences.Count(), 1);
}

TEST(Sequence, GetStepResolvesFramesEveryTime) {
  THammer hammer;
  const TSequence* slaan = hammer.Sequences.Sequences(0);
  int32_t frame = 9, dx = 9, dy = 9, dz = 9;
  TReal48 duration = kFiftyMs;

  // Index -1 is accepted. It gives SLAG-W1 with zero offsets and a zero duration, overwriting
  // every output that was preset to 9.
  slaan->GetStep(-1, frame, dx, dy, dz, duration);
  EXPECT_EQ(frame, hammer.Frames.IndexOfFrame("SLAG-W1"));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(dz, 0);
  EXPECT_EQ(duration, TReal48{});

  slaan->GetStep(1, frame, dx, dy, dz, duration);
  EXPECT_EQ(frame, 1);
  EXPECT_EQ(dx, -39);
  EXPECT_EQ(dy, 27);
  EXPECT_EQ(dz, 0);
  EXPECT_EQ(duration, kFiftyMs);

  // A step whose frame is missing resolves to -1 until the frame arrives.
  hammer.Frames.Clear();
  // With the frame list cleared, the step's name no longer resolves.
  slaan->GetStep(2, frame, dx, dy, dz, duration);
  EXPECT_EQ(frame, -1);
  hammer.Frames.AddFrame("other", *Picture({"G"}));
  hammer.Frames.AddFrame("SLAG-W3", *Picture({"G"}));
  slaan->GetStep(2, frame, dx, dy, dz, duration);
  // SLAG-W3 is second in the refilled list, so the same step now resolves to 1.
  EXPECT_EQ(frame, 1);

  hammer.Sprite.Frames = nullptr;
  slaan->GetStep(2, frame, dx, dy, dz, duration);
  EXPECT_EQ(frame, -1) << "a sprite without a frame list";
}

TEST(Sequence, IndexesOutsideTheListsAreListErrors) {
  THammer hammer;
  const TSequence* slaan = hammer.Sequences.Sequences(0);
  int32_t frame, dx, dy, dz;
  TReal48 duration;
  // With four steps the valid indexes run from -1 to 3; 4 and -2 both raise EListError.
  EXPECT_THROW(slaan->GetStep(4, frame, dx, dy, dz, duration), EListError);
  EXPECT_THROW(slaan->GetStep(-2, frame, dx, dy, dz, duration), EListError);
  EXPECT_THROW(slaan->FrameRefs(4), EListError);
  EXPECT_THROW(hammer.Sequences.Sequences(1), EListError);
  TSequence empty;
  EXPECT_THROW(empty.GetStep(-1, frame, dx, dy, dz, duration), EListError);
  // An item of another class slipped in through Items() makes the typed accessor raise
  // EInvalidCast instead.
  hammer.Sequences.Items().Add(std::make_unique<TFrameRef>());
  EXPECT_THROW(hammer.Sequences.Sequences(1), EInvalidCast);
}

TEST(Sequence, AssignedListResolvesThroughTheSourceSprite) {
  THammer source;
  TFrameList otherFrames;
  otherFrames.AddFrame("SLAG-W2", *Picture({"Y"}));
  TFakeSprite other("1.1e", &otherFrames);
  TSequenceList copy(&other);
  copy.Add(std::make_unique<TSequence>(&other));

  // The copy starts on another sprite with one empty sequence; Assign replaces both the items and
  // the sprite.
  copy.Assign(&source.Sequences);
  EXPECT_EQ(copy.Sprite(), &source.Sprite);
  ASSERT_EQ(copy.Count(), 1);
  TSequence* slaan = copy.Sequences(0);
  EXPECT_EQ(slaan->Name().Str(), "Slaan");
  EXPECT_EQ(slaan->Sprite(), &source.Sprite);
  ASSERT_EQ(slaan->Count(), 4);
  EXPECT_EQ(slaan->FrameRefs(3)->Sprite(), &source.Sprite);
  EXPECT_EQ(slaan->FrameRefs(3)->GetDY(), 4);
  // The step resolves through the source's frames, where SLAG-W1 is first; the other frame list
  // does not have it.
  EXPECT_EQ(slaan->FrameRefs(0)->GetFrameIndex(), 0) << "SLAG-W1 is only in the source's frames";

  // The copy is deep: changing it leaves the source alone.
  slaan->FrameRefs(3)->SetDY(99);
  slaan->SetName("Other");
  EXPECT_EQ(source.Sequences.Sequences(0)->FrameRefs(3)->GetDY(), 4);
  EXPECT_EQ(source.Sequences.IndexOfSequence("Slaan"), 0);
}

TEST(Sequence, AssignFromAnotherClassIsRefused) {
  THammer hammer;
  TSequence sequence;
  TFrameRef step;
  struct Case {
    TPersistent* target;
    const TPersistent* source;
    const char* message;
  } cases[] = {
      {&hammer.Sequences, &sequence, "Cannot assign a TSequence to a TSequenceList"},
      {&sequence, &step, "Cannot assign a TFrameRef to a TSequence"},
      {&step, &hammer.Sequences, "Cannot assign a TSequenceList to a TFrameRef"},
  };
  for (const Case& c : cases) {
    try {
      // Each message names the source class first and then the target class.
      c.target->Assign(c.source);
      ADD_FAILURE() << "no error: " << c.message;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // A refused Assign leaves the list as it was.
  EXPECT_EQ(hammer.Sequences.Count(), 1);
}

}  // namespace
