// The committed artwork and forms are exactly what the generators make, and the data stored
// in the forms decodes to the frames, sequences and pictures the saver relies on.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Real48.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "tests/tools/ResourceTestSupport.h"
#include "toolkit/Sprframe.h"
#include "toolkit/Sprsqnce.h"

namespace fs = std::filesystem;
using namespace resource_test;

namespace {

// A temporary directory created for one test and removed, with its contents, when the object goes
// out of scope.
class TScratchDir {
 public:
  TScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "tolvan-resources-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real path afterwards. A failure
    // throws instead of leaving Path empty.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    Path = pattern;
  }
  ~TScratchDir() {
    // The error-code overload stops a removal failure from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(Path, ignored);
  }
  fs::path Path;
};

// Every regular file under dir, as paths relative to it.
std::set<std::string> FilesUnder(const fs::path& dir) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    // Paths are relative to dir, so a nested picture shows as art/name, which lines up with the
    // committed resources folder.
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), dir).string());
  }
  return files;
}

// Runs the regeneration script with the art generator and the sprite tool, writing into a scratch
// folder. Both output streams go to a log, which is shown if the script fails.
TEST(Resources, RegeneratingGivesTheCommittedFilesByteForByte) {
  TScratchDir out;
  const std::string log = (out.Path / "log.txt").string();
  const std::string command = "'" + SourcePath("tools/regenerate-resources") + "' --artgen '" +
                              TOLVAN_ARTGEN + "' --spritetool '" + TOLVAN_SPRITETOOL + "' -o '" +
                              (out.Path / "made").string() + "' >'" + log + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(log);

  const fs::path made = out.Path / "made";
  const std::set<std::string> produced = FilesUnder(made);
  ASSERT_TRUE(produced.count("Tolvmain.dfm") && produced.count("Tolvabou.dfm"));
  // Every generated file must equal its committed copy. The loop below checks in the other
  // direction for art, so an extra committed picture fails as well.
  for (const std::string& file : produced) {
    EXPECT_TRUE(ReadBytes((made / file).string()) == ReadBytes(SourcePath("resources/" + file)))
        << "resources/" << file << " differs from what tools/regenerate-resources makes";
  }
  // A committed picture that the generator no longer makes would be stale artwork.
  for (const std::string& file : FilesUnder(SourcePath("resources/art"))) {
    EXPECT_TRUE(produced.count("art/" + file)) << "resources/art/" << file << " is not generated";
  }
}

// Parsing the form and then writing it must give back the text unchanged.
TEST(Resources, TheFormsAreStoredInTheWritersOwnLayout) {
  // So that setting one property with the sprite data tool changes nothing else.
  for (const char* form : {"Tolvmain", "Tolvabou"}) {
    const std::string text = CommittedFormText(form);
    EXPECT_EQ(WriteForm(ParseForm(text)), text) << form;
  }
}

struct TStoredSize {
  const char* Form;
  const char* Component;
  const char* Property;
  size_t Size;
};

// Worked out for the hammer: its three frames are 154, 110 and 131 wide, a strip of 395 pixels
// padded to 396 bytes per 8-bit BMP row, and 150 rows high, so 2 + 3 * 90 + 4 + 1078 + 396 * 150 =
// 60754. The 1078 is a BMP's 14-byte file header, its 40-byte info header and 256 four-byte colour
// entries.
TEST(Resources, StoredListsHaveTheSizesTheSaverDecodes) {
  // The logo strip is 24 * 66 = 1584 pixels wide and the about logo 76; both are multiples of
  // four, so their rows need no padding. The helpdesk's 6 bytes are the 2-byte count and the
  // 4-byte field, with no bitmap after them.
  const TStoredSize sizes[] = {
      {"Tolvmain", "spriteHamer", "FrameList.Data", 60754},
      {"Tolvmain", "spriteHamer", "SequenceList.Data", 457},
      {"Tolvmain", "spriteLogo", "FrameList.Data", 2 + 24 * 90 + 4 + 1078 + 1584 * 55},
      {"Tolvmain", "spriteLogo", "SequenceList.Data", 2317},
      {"Tolvmain", "spriteHelpdesk", "FrameList.Data", 6},
      {"Tolvmain", "spriteHelpdesk", "SequenceList.Data", 2},
      {"Tolvabou", "spriteLogo", "FrameList.Data", 2 + 90 + 4 + 1078 + 76 * 88},
      {"Tolvabou", "spriteLogo", "SequenceList.Data", 2},
  };
  const TFormObject main = ParseForm(CommittedFormText("Tolvmain"));
  const TFormObject about = ParseForm(CommittedFormText("Tolvabou"));
  for (const TStoredSize& s : sizes) {
    // Only two forms appear in the table, so anything that is not Tolvmain is Tolvabou.
    const TFormObject& form = std::string(s.Form) == "Tolvmain" ? main : about;
    EXPECT_EQ(StoredBytes(form, s.Component, s.Property).size(), s.Size)
        << s.Form << " " << s.Component << "." << s.Property;
  }
  // The empty lists are all zeros: no frames and no strip, no sequences.
  for (const char* property : {"FrameList.Data", "SequenceList.Data"}) {
    for (uint8_t byte : StoredBytes(main, "spriteHelpdesk", property)) EXPECT_EQ(byte, 0);
  }
}

struct TFrameSpec {
  std::string Name;
  int32_t Width, Height;
};

struct TStoredFrames {
  const char* Form;
  const char* Component;
  const char* TransparentName;
  TColor Transparent;
  std::vector<TFrameSpec> Frames;
};

// Frame names 01 to 24, each 66 by 55. The three-byte buffer holds two digits and the terminator.
std::vector<TFrameSpec> LogoFrames() {
  std::vector<TFrameSpec> frames;
  for (int i = 1; i <= 24; ++i) {
    char name[3];
    std::snprintf(name, sizeof name, "%02d", i);
    frames.push_back({name, 66, 55});
  }
  return frames;
}

// Each list's Transparent property must be stored as the named colour identifier. The list, read
// with that colour, must consume the whole stored data.
TEST(Resources, FrameListsHoldTheirFramesSideBySideInOneEightBitStrip) {
  const TStoredFrames lists[] = {
      {"Tolvmain", "spriteHamer", "clBlue", clBlue,
       {{"SLAG-W1", 154, 133}, {"SLAG-W2", 110, 137}, {"SLAG-W3", 131, 150}}},
      {"Tolvmain", "spriteLogo", "clBlue", clBlue, LogoFrames()},
      {"Tolvabou", "spriteLogo", "clBlack", clBlack, {{"ABOUT2", 76, 88}}},
  };
  for (const TStoredFrames& stored : lists) {
    SCOPED_TRACE(std::string(stored.Form) + " " + stored.Component);
    const TFormObject form = ParseForm(CommittedFormText(stored.Form));
    EXPECT_EQ(StoredValue(form, stored.Component, "Transparent"),
              TFormValue::MakeIdentifier(stored.TransparentName));

    TFrameList list(stored.Transparent);
    TMemoryStream stream(StoredBytes(form, stored.Component, "FrameList.Data"));
    list.ReadData(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    ASSERT_EQ(list.Count(), int(stored.Frames.size()));
    // Frames lie left to right on row 0. For the hammer they start at 0, 154 and 264; the strip is
    // 395 wide and as tall as the tallest frame, 150.
    int32_t stripX = 0, tallest = 0;
    for (int i = 0; i < list.Count(); ++i) {
      const TFrame& frame = *list.Frames(i);
      const TFrameSpec& want = stored.Frames[size_t(i)];
      EXPECT_EQ(frame.Name().Str(), want.Name);
      EXPECT_EQ(frame.FrameWidth(), want.Width) << want.Name;
      EXPECT_EQ(frame.FrameHeight(), want.Height) << want.Name;
      EXPECT_EQ(frame.StripX(), stripX) << want.Name;
      EXPECT_EQ(frame.StripY(), 0) << want.Name;
      stripX += want.Width;
      tallest = std::max(tallest, want.Height);
    }
    EXPECT_EQ(list.ImageStrip().Width(), stripX);
    EXPECT_EQ(list.ImageStrip().Height(), tallest);
    // An 8-bit strip matches the 1078-byte header and palette counted in the sizes test.
    EXPECT_EQ(list.ImageStrip().PixelFormat(), pf8bit);
  }
}

// The sprite the stored sequences belong to: the stored About version and frames.
class TStoredSprite : public TSequenceOwner {
 public:
  // Reads the component's About text and frame list from the form. The sequence list can then look
  // up frame names and the version that picks the stored layout.
  TStoredSprite(const TFormObject& form, const std::string& component) {
    About_ = StoredValue(form, component, "About").Text;
    TMemoryStream stream(StoredBytes(form, component, "FrameList.Data"));
    Frames_.ReadData(stream);
  }
  TFrameList* GetFrameList() const override { return &Frames_; }
  std::string GetAboutVersion() const override { return About_; }

 private:
  std::string About_;
  // mutable because GetFrameList is const but hands out a non-const pointer.
  mutable TFrameList Frames_;
};

struct TStepSpec {
  std::string Frame;
  int32_t DX, DY;
};

struct TStoredSequence {
  const char* Component;
  const char* Name;
  double Seconds;
  std::vector<TStepSpec> Steps;
};

// The logo sequence steps through frames 01 to 24 in order without moving.
std::vector<TStepSpec> LogoSteps() {
  std::vector<TStepSpec> steps;
  for (const TFrameSpec& frame : LogoFrames()) steps.push_back({frame.Name, 0, 0});
  return steps;
}

// Reading a sequence list needs the owner's frames. Each step's frame name must resolve to an
// index whose frame has that same name.
TEST(Resources, SequencesReadWholeUnderTheStoredVersionAndResolveTheirFrames) {
  const TStoredSequence sequences[] = {
      {"spriteHamer", "Slaan", 0.05,
       {{"SLAG-W1", 0, -4}, {"SLAG-W2", -39, 27}, {"SLAG-W3", 39, -27}, {"SLAG-W2", 0, 4}}},
      {"spriteLogo", "3D", 0.1, LogoSteps()},
  };
  const TFormObject form = ParseForm(CommittedFormText("Tolvmain"));
  for (const TStoredSequence& stored : sequences) {
    SCOPED_TRACE(stored.Component);
    TStoredSprite sprite(form, stored.Component);
    ASSERT_EQ(sprite.GetAboutVersion(), "1.1d");
    TSequenceList list(&sprite);
    TMemoryStream stream(StoredBytes(form, stored.Component, "SequenceList.Data"));
    list.ReadData(stream);
    // A stream read in the wrong layout would stop short or run out.
    EXPECT_EQ(stream.Position(), stream.Size());
    ASSERT_EQ(list.Count(), 1);
    const TSequence& sequence = *list.Sequences(0);
    EXPECT_EQ(sequence.Name().Str(), stored.Name);
    ASSERT_EQ(sequence.Count(), int(stored.Steps.size()));
    for (int i = 0; i < sequence.Count(); ++i) {
      const TFrameRef& step = *sequence.FrameRefs(i);
      const TStepSpec& want = stored.Steps[size_t(i)];
      SCOPED_TRACE("step " + std::to_string(i));
      EXPECT_EQ(step.FrameName().Str(), want.Frame);
      EXPECT_EQ(sprite.GetFrameList()->Frames(step.GetFrameIndex())->Name().Str(), want.Frame);
      EXPECT_EQ(step.GetDX(), want.DX);
      EXPECT_EQ(step.GetDY(), want.DY);
      EXPECT_EQ(step.GetDZ(), 0);
      // Compares in Real48 form, so the stored value must be exactly what 0.05 or 0.1 encodes to.
      EXPECT_EQ(step.Duration(), TReal48::FromDouble(stored.Seconds));
    }
  }
}

// A stored picture: the graphic's class name, then the bitmap's stored form.
std::unique_ptr<TBitmap> StoredPicture(const TFormObject& form, const std::string& component) {
  // The stored data starts with a one-byte length and that many characters of class name, followed
  // by the bitmap.
  TMemoryStream stream(StoredBytes(form, component, "Picture.Data"));
  // The string is first sized by the length byte, then filled by ReadBuffer.
  std::string className(stream.ReadLE<uint8_t>(), '\0');
  stream.ReadBuffer(className.data(), int64_t(className.size()));
  EXPECT_EQ(className, "TBitmap") << component;
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->ReadData(stream);
  // Nothing may be left over after the bitmap.
  EXPECT_EQ(stream.Position(), stream.Size()) << component;
  return bitmap;
}

// Each picture is square: 256, 768 and 10 pixels on a side.
TEST(Resources, PicturesAreEightBitAndShareTheScenePalette) {
  const TFormObject form = ParseForm(CommittedFormText("Tolvmain"));
  const auto background = StoredPicture(form, "sbBackground");
  const auto marble = StoredPicture(form, "imgMarble");
  const auto palette = StoredPicture(form, "imgPalette");
  // Holds a reference. The bitmaps outlive the loop because the unique_ptrs above own them.
  struct TPictureSpec {
    const char* Component;
    const TBitmap& Bitmap;
    int32_t Size;
  };
  for (const TPictureSpec& p : {TPictureSpec{"sbBackground", *background, 256},
                                TPictureSpec{"imgMarble", *marble, 768},
                                TPictureSpec{"imgPalette", *palette, 10}}) {
    EXPECT_EQ(p.Bitmap.Width(), p.Size) << p.Component;
    EXPECT_EQ(p.Bitmap.Height(), p.Size) << p.Component;
    EXPECT_EQ(p.Bitmap.PixelFormat(), pf8bit) << p.Component;
    // The scene's raster operations work on indices: black must be all bits clear and
    // white all bits set, in every picture the scene combines.
    ASSERT_EQ(p.Bitmap.ColorTable().size(), 256u) << p.Component;
    EXPECT_EQ(p.Bitmap.ColorTable().front(), 0x000000u) << p.Component;
    EXPECT_EQ(p.Bitmap.ColorTable().back(), 0xFFFFFFu) << p.Component;
    // For imgPalette this compares the table with itself. For the other two pictures it shows they
    // share imgPalette's table.
    EXPECT_EQ(p.Bitmap.ColorTable(), palette->ColorTable()) << p.Component;
  }
}

TEST(Resources, TheSaversPartsComeInTheirOrder) {
  // Components are made in this order, so sprites join the box in it, and sprites of equal
  // depth are drawn in the order they joined.
  const std::vector<std::string> order = {
      "sbBackground", "imgMarble",  "lblFont",    "imgPalette",     "lblStaticFont", "timerScreensaver",
      "spriteHamer",  "spriteLogo", "timerPause", "spriteHelpdesk", "timerHelpdesk"};
  std::vector<std::string> stored;
  // Only the form's direct children are listed, in the order they appear in the text.
  for (const TFormObject& part : ParseForm(CommittedFormText("Tolvmain")).Children) stored.push_back(part.Name);
  EXPECT_EQ(stored, order);
}

}  // namespace
