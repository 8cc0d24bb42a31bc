/*
 * Exercises TSprite on the shared sprite scene: defaults, choosing frames by name and index,
 * setters that replot only on a change, showing, mirroring, box registration and depth, and
 * storing a sprite in form text. Replots are counted through the OnMove handler that ThreeFrames
 * installs, and box redraws through the recording box's Calls. The form tests build frame and
 * sequence data as hex byte blocks, with and without the per-step DZ field. The stored About value
 * then decides which of these layouts the sequence reader expects.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/ComponentWriter.h"
#include "platform/core/FormFile.h"
#include "platform/core/Streams.h"
#include "tests/toolkit/HammerSequence.h"
#include "tests/toolkit/SpriteTestSupport.h"

namespace {

using namespace toolkit_test;

// Sprites are created with Form as their owner, so tests delete them only to test destruction.
class SpriteTest : public SpriteScene {
 protected:
  // A sprite on the box with three 2 x 2 frames F0, F1, F2, hidden at (4, 4).
  TSprite* ThreeFrames() {
    auto* s = new TSprite(Form);
    for (const char* name : {"F0", "F1", "F2"}) s->FrameList().AddFrame(name, *Picture({"RR", "RR"}));
    s->SetSpriteBox(Box);
    s->MoveTo(4, 4);
    // Every plot passes through OnMove, so Moves counts plots; tests reset it before the calls
    // they count.
    s->OnMove = [this](TObject*, int32_t&, int32_t&) { ++Moves; };
    return s;
  }
  int Moves = 0;
};

TEST_F(SpriteTest, NewSpriteDefaults) {
  TSprite s(nullptr);
  EXPECT_FALSE(s.Visible());
  EXPECT_EQ((std::vector<int32_t>{s.GetX(), s.GetY(), s.GetZ()}), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(s.FrameIndex(), -1);
  // Width and height read -1 while no frame is selected.
  EXPECT_EQ(s.GetWidth(), -1);
  EXPECT_EQ(s.GetHeight(), -1);
  EXPECT_EQ(s.GetCurrentFrame(), "");
  EXPECT_EQ(s.GetAbout(), "1.1e");
  EXPECT_TRUE(s.Plotmode() == (TPlotMode{BufferBackground, PlotTransparent}));
  EXPECT_EQ(s.GetTransparent(), clBlack);
  EXPECT_EQ(s.HitTest(), htNone);
  EXPECT_EQ(s.SpriteBox(), nullptr);
  EXPECT_EQ(s.Sequence(), nullptr);
  EXPECT_FALSE(s.SequenceTimer().Enabled());
  EXPECT_EQ(s.SequenceTimer().Interval(), 1000u);
  EXPECT_EQ(s.BackgroundBuffer(), nullptr);
  EXPECT_FALSE(s.SharedLists());
}

TEST_F(SpriteTest, AboutAlwaysReadsTheCurrentVersionButKeepsTheStoredOne) {
  TSprite s(nullptr);
  // The stored value is kept for reading, but GetAbout always reports the current version.
  s.SetAbout("1.1d");
  EXPECT_EQ(s.GetAbout(), "1.1e");
  EXPECT_EQ(s.About(), "1.1d");
  EXPECT_EQ(s.GetAboutVersion(), "1.1d") << "what the sequence reader is told";
}

TEST_F(SpriteTest, SelectingAFrameByName) {
  TSprite* s = ThreeFrames();
  s->SetCurrentFrame("F2");
  EXPECT_EQ(s->FrameIndex(), 2);
  EXPECT_EQ(s->GetCurrentFrame(), "F2");
  Moves = 0;
  // "None" and the empty name select nothing and do not plot. The check is case-sensitive, so
  // "none" below is looked up as a frame and fails.
  s->SetCurrentFrame("None");
  s->SetCurrentFrame("");
  EXPECT_EQ(Moves, 0);
  EXPECT_EQ(s->FrameIndex(), 2);
  try {
    s->SetCurrentFrame("none");
    FAIL() << "no exception";
  } catch (const ESprite& e) {
    EXPECT_STREQ(e.what(), "Frame not found: none");
  }
  EXPECT_EQ(s->FrameIndex(), 2);

  const std::string name80(80, 'n');
  s->FrameList().AddFrame(name80, *Picture({"R"}));
  // The 90-character request is cut to 80 before the lookup, so it finds the 80-character frame at
  // index 3.
  s->SetCurrentFrame(name80 + "0123456789");
  EXPECT_EQ(s->FrameIndex(), 3);
  EXPECT_EQ(s->GetCurrentFrame(), name80);
}

TEST_F(SpriteTest, SelectingAFrameByIndex) {
  TSprite* s = ThreeFrames();
  s->SetFrameIndex(2);
  Moves = 0;
  s->SetFrameIndex(-1);
  EXPECT_EQ(s->FrameIndex(), 2) << "-1 keeps the current frame";
  EXPECT_EQ(Moves, 0);
  s->SetFrameIndex(2);
  EXPECT_EQ(Moves, 1) << "the same index plots again";
  // Three frames allow -1 to 2. The message gives the bound Count - 1, and a refused index neither
  // changes the frame nor plots.
  for (int32_t bad : {3, 5, -2}) {
    try {
      s->SetFrameIndex(bad);
      FAIL() << bad;
    } catch (const ESprite& e) {
      EXPECT_STREQ(e.what(), "Frameindex should be between -1 and 2");
    }
  }
  EXPECT_EQ(s->FrameIndex(), 2);
  EXPECT_EQ(Moves, 1);
}

TEST_F(SpriteTest, SettersCompareFirstButMoveToAlwaysPlots) {
  TSprite* s = ThreeFrames();
  Moves = 0;
  // Values equal to the stored ones cause no plot; MoveTo plots even when the place is unchanged.
  s->SetX(4);
  s->SetY(4);
  s->SetZ(0);
  s->SetVisible(false);
  s->SetMirrorX(false);
  EXPECT_EQ(Moves, 0);
  s->MoveTo(4, 4);
  EXPECT_EQ(Moves, 1);
  s->SetX(40000);  // stored as -25536, which differs from 40000 on the next compare too
  s->SetX(40000);
  EXPECT_EQ(s->GetX(), -25536);
  // 40000 - 65536 = -25536. Each SetX compares 40000 with the stored -25536, finds a change and
  // plots, so 1 + 2 = 3.
  EXPECT_EQ(Moves, 3);
}

TEST_F(SpriteTest, ShowPlotsTwiceFirstToSelectWhileHidden) {
  TSprite* s = ThreeFrames();
  std::vector<std::string> seen;
  s->OnMove = [&](TObject*, int32_t&, int32_t&) {
    seen.push_back(s->GetCurrentFrame() + (s->Visible() ? " visible" : " hidden"));
  };
  s->Show("F1");
  // The first plot has no frame and the second has F1. Both happen while the sprite is still
  // hidden, and only then does it become visible; the box sees one redraw of the 2 x 2 area at (4,
  // 4).
  EXPECT_EQ(seen, (std::vector<std::string>{" hidden", "F1 hidden"}));
  EXPECT_TRUE(s->Visible());
  EXPECT_EQ(Box->Calls, (Redraws{{{4, 4, 6, 6}, 0}}));
}

TEST_F(SpriteTest, MirroringAHiddenSpriteOnlyStoresTheFlag) {
  TSprite* s = ThreeFrames();
  s->SetFrameIndex(0);
  Moves = 0;
  // While hidden, the flags are stored without a plot or a box redraw.
  s->SetMirrorX(true);
  s->SetMirrorY(true);
  EXPECT_TRUE(s->MirrorX());
  EXPECT_TRUE(s->MirrorY());
  EXPECT_EQ(Moves, 0);
  EXPECT_TRUE(Box->Calls.empty());
  s->SetVisible(true);
  Box->Calls.clear();
  // Once visible, a mirror change redraws the frame's area.
  s->SetMirrorX(false);
  EXPECT_EQ(Box->Calls, (Redraws{{{4, 4, 6, 6}, 0}}));
}

TEST_F(SpriteTest, ChangingBoxesMovesTheRegistrationWithoutDrawing) {
  TSprite* s = ThreeFrames();
  s->Show("F0");
  auto* other = new TRecordingBox(Form);
  other->SetParent(Form);
  Box->Calls.clear();
  // Only the registration moves. Neither box redraws, so the old image stays where it was.
  s->SetSpriteBox(other);
  EXPECT_EQ(Box->SpriteCount(), 0);
  ASSERT_EQ(other->SpriteCount(), 1);
  EXPECT_EQ(other->GetSprite(0), s);
  s->SetSpriteBox(nullptr);
  EXPECT_EQ(other->SpriteCount(), 0);
  EXPECT_EQ(s->SpriteBox(), nullptr);
  EXPECT_TRUE(Box->Calls.empty());
  EXPECT_TRUE(other->Calls.empty());
}

TEST_F(SpriteTest, AssignZReordersWithoutDrawing) {
  TSprite* a = ThreeFrames();
  TSprite* b = ThreeFrames();
  a->Show("F0");
  b->Show("F0");
  Box->Calls.clear();
  Moves = 0;
  // The registry keeps higher depths first, so b with depth 4 goes ahead of a with depth 0 at
  // once, without a plot or redraw.
  b->AssignZ(4);
  EXPECT_EQ(b->GetZ(), 4);
  EXPECT_EQ(Box->GetSprite(0), b);
  EXPECT_EQ(Moves, 0);
  EXPECT_TRUE(Box->Calls.empty());
  a->SetZ(9);  // the setter plots, and the order follows at once
  EXPECT_EQ(Box->GetSprite(0), a);
}

TEST_F(SpriteTest, DestroyingASpriteLeavesItsBoxAndTheScreen) {
  TSprite* s = ThreeFrames();
  s->Show("F0");
  delete s;
  EXPECT_EQ(Box->SpriteCount(), 0);
  // Deleting unregisters the sprite but does not erase its last drawn pixels.
  EXPECT_EQ(Screen({4, 4, 6, 5}), (std::vector<std::string>{"RR"})) << "the last image stays";
}

TEST_F(SpriteTest, ListsAreCopiedIntoTheSpritesOwnObjects) {
  TSprite* s = ThreeFrames();
  TFrameList& ownFrames = s->FrameList();
  TFrameList frames(clRed);
  frames.AddFrame("X", *Picture({"R"}));
  // The frames are copied into the sprite's own list, along with the transparent colour, which
  // SetTransparent later writes back into that list.
  s->SetFrameList(&frames);
  EXPECT_EQ(&s->FrameList(), &ownFrames);
  EXPECT_EQ(s->FrameList().Count(), 1);
  EXPECT_EQ(s->GetTransparent(), clRed);
  s->SetTransparent(clBlue);
  EXPECT_EQ(s->FrameList().TransparentColor(), clBlue);
}

// The published properties in their stored order, as a form applies them.
std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  char pair[3];
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Form text breaks binary data into indented lines of 32 bytes. The leading newline lets the
    // block follow the opening brace.
    if (i % 32 == 0) text += "\n      ";
    // Three bytes hold two hex digits and the terminator.
    std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
    text += pair;
  }
  return text;
}

// Builds the stored form of three frames named as the hammer steps expect, as WriteData writes
// them.
std::vector<uint8_t> HammerFrames() {
  TFrameList frames;
  frames.AddFrame("SLAG-W1", *Picture({"RR", "RR"}));
  frames.AddFrame("SLAG-W2", *Picture({"BBB", "BBB"}));
  frames.AddFrame("SLAG-W3", *Picture({"G"}));
  TMemoryStream stream;
  frames.WriteData(stream);
  return stream.Bytes();
}

// "Slaan" with these DZ where the layout has the field.
constexpr int16_t kStoredDZ[] = {0, 3, -3, 0};
// Lays out the sequence list: the count 1, the name, the step count 4, then per step the frame
// name, DX, DY, DZ only when withDZ is set, and the six duration bytes.
std::vector<uint8_t> HammerSequences(bool withDZ) {
  const int16_t* dz = kStoredDZ;
  TBytes b;
  b.I16(1).Name("Slaan").I16(4);
  for (int i = 0; i < 4; ++i) {
    b.Name(kHammerSteps[i].Frame).I16(kHammerSteps[i].DX).I16(kHammerSteps[i].DY);
    if (withDZ) b.I16(dz[i]);
    b.Raw(std::vector<uint8_t>(kFiftyMs.Bytes, kFiftyMs.Bytes + 6));
  }
  return b.Data;
}

TEST_F(SpriteTest, ASpriteReadFromAFormReadsItsSequencesUnderItsStoredVersion) {
  struct Case {
    const char* about;
    bool withDZ;
    size_t stepSize;
  } cases[] = {{"1.1d", true, 93}, {"1.1a", false, 91}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.about);
    const std::vector<uint8_t> sequences = HammerSequences(c.withDZ);
    // For 1.1d: 2 + 81 + 2 + 4 * 93 = 457 bytes; for 1.1a: 449.
    ASSERT_EQ(sequences.size(), 2 + 81 + 2 + 4 * c.stepSize);
    const std::string name = std::string("spriteHamer") + (c.withDZ ? "D" : "A");
    // CurrentFrame names SLAG-W3, but the later FrameIndex = 1 overrides it, which is why SLAG-W2
    // is expected. No Visible line appears, so the sprite stays hidden.
    Form->LoadFormText("object Form: TForm\n  object " + name +
                       ": TSprite\n"
                       "    About = '" + c.about + "'\n"
                       "    Transparent = clBlue\n"
                       "    SpriteBox = " + Box->Name() + "\n"
                       "    HitTest = htRect\n"
                       "    Plotmode = [PlotTransparent]\n"
                       "    FrameList.Data = {" + Hex(HammerFrames()) + "}\n"
                       "    SequenceList.Data = {" + Hex(sequences) + "}\n"
                       "    CurrentFrame = 'SLAG-W3'\n"
                       "    FrameIndex = 1\n"
                       "    MirrorX = True\n"
                       "  end\nend\n");
    auto* s = dynamic_cast<TSprite*>(Form->FindComponent(name));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->About(), c.about);
    EXPECT_EQ(s->SpriteBox(), Box);
    EXPECT_EQ(s->GetTransparent(), clBlue);
    EXPECT_EQ(s->HitTest(), htRect);
    EXPECT_TRUE(s->Plotmode() == TPlotMode{PlotTransparent});
    EXPECT_EQ(s->FrameList().Count(), 3);
    EXPECT_EQ(s->GetCurrentFrame(), "SLAG-W2");
    EXPECT_TRUE(s->MirrorX());
    EXPECT_FALSE(s->Visible());
    ASSERT_EQ(s->SequenceList().Count(), 1);
    const TSequence& slaan = *s->SequenceList().Sequences(0);
    ASSERT_EQ(slaan.Count(), 4);
    for (int i = 0; i < 4; ++i) {
      int32_t frame, dx, dy, dz;
      TReal48 duration;
      slaan.GetStep(i, frame, dx, dy, dz, duration);
      EXPECT_EQ(frame, s->FrameList().IndexOfFrame(kHammerSteps[i].Frame)) << i;
      EXPECT_EQ(dx, kHammerSteps[i].DX) << i;
      EXPECT_EQ(dy, kHammerSteps[i].DY) << i;
      // Under 1.1a the layout has no DZ, so each step reads DZ as 0.
      EXPECT_EQ(dz, c.withDZ ? kStoredDZ[i] : 0) << i;
      EXPECT_EQ(duration, kFiftyMs) << i;
    }
  }
}

}  // namespace

namespace {

// The names of a sprite's stored properties in the order a form file has them.
std::vector<std::string> StoredNames(const std::string& text, const std::string& object) {
  // Takes the lines from the object's header to its own "  end", which nested objects, being
  // indented deeper, cannot match. It keeps names only from lines with " = " before the line ends
  // that are not nested object headers.
  std::vector<std::string> names;
  size_t at = text.find("object " + object + ":");
  size_t end = text.find("\n  end", at);
  for (size_t line = text.find('\n', at) + 1; line < end; line = text.find('\n', line) + 1) {
    const size_t start = text.find_first_not_of(' ', line);
    const size_t eq = text.find(" = ", start);
    if (eq < text.find('\n', start) && text.compare(start, 6, "object") != 0) {
      names.push_back(text.substr(start, eq - start));
    }
  }
  return names;
}

TEST_F(SpriteTest, AFormWritesTheSpriteInDeclaredOrderAndReadsItBack) {
  auto* s = new TSprite(Form);
  s->SetName("spriteHamer");
  s->FrameList().AddFrame("SLAG-W1", *Picture({"RR"}));
  s->FrameList().AddFrame("SLAG-W2", *Picture({"BB"}));
  auto slaan = std::make_unique<TSequence>(s);
  slaan->SetName("Slaan");
  auto step = std::make_unique<TFrameRef>(s);
  step->SetFrameName("SLAG-W2");
  step->SetDZ(-2);
  slaan->Add(std::move(step));
  s->SequenceList().Add(std::move(slaan));
  s->SetSpriteBox(Box);
  s->SetTransparent(clBlue);
  s->SetCurrentFrame("SLAG-W2");
  s->SetMirrorY(true);
  s->SetHitTest(htPixel);
  // Properties left at their defaults, such as Plotmode, are not written; the rest appear in
  // declared order.
  const std::string defaults = WriteForm(ComponentToForm(*Form));
  EXPECT_EQ(StoredNames(defaults, "spriteHamer"),
            (std::vector<std::string>{"About", "Transparent", "SpriteBox", "HitTest", "FrameList.Data",
                                      "SequenceList.Data", "CurrentFrame", "FrameIndex", "MirrorX", "MirrorY"}))
      << defaults;
  s->SetPlotmode(TPlotMode{BufferBackground});
  // About is always written as the current version, so the form below shows 1.1e.
  s->SetAbout("1.1a");  // written as the current version whatever was read
  const std::string text = WriteForm(ComponentToForm(*Form));
  EXPECT_NE(text.find("About = '1.1e'"), std::string::npos) << text;
  EXPECT_NE(text.find("Plotmode = [BufferBackground]"), std::string::npos) << text;
  // The box's ThreeD settings are written with the form too.
  EXPECT_NE(text.find("ThreeD.Enabled = False"), std::string::npos) << text;

  auto* copy = new TForm(&Application);
  copy->LoadFormText(text);
  auto* read = dynamic_cast<TSprite*>(copy->FindComponent("spriteHamer"));
  ASSERT_NE(read, nullptr);
  // The box reference is stored by name and resolves to the box of the same name in the new form.
  EXPECT_EQ(read->SpriteBox(), copy->FindComponent("sbBackground"));
  EXPECT_EQ(read->GetTransparent(), clBlue);
  EXPECT_EQ(read->HitTest(), htPixel);
  EXPECT_TRUE(read->Plotmode() == TPlotMode{BufferBackground});
  EXPECT_EQ(read->GetCurrentFrame(), "SLAG-W2");
  EXPECT_TRUE(read->MirrorY());
  ASSERT_EQ(read->SequenceList().Count(), 1);
  EXPECT_EQ(read->SequenceList().Sequences(0)->FrameRefs(0)->GetDZ(), -2);
  // SLAG-W2 is the second frame of the read list, so its index is 1.
  EXPECT_EQ(read->SequenceList().Sequences(0)->FrameRefs(0)->GetFrameIndex(), 1);
}

}  // namespace
