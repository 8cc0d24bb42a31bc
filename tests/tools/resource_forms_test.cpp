// The committed forms read through the form reader into form classes that bind every handler
// name the forms use, with the toolkit's sprites and sprite box read from their stored data.

#include <gtest/gtest.h>

#if __has_include("toolkit/Spriteob.h") && __has_include("toolkit/Spritbox.h")
// Defined only when both sprite headers exist. Without them the file compiles to a single skipped
// test.
#define TOLVAN_HAVE_SPRITES 1
#include "toolkit/Spritbox.h"
#include "toolkit/Spriteob.h"
#endif

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessWorld.h"
#include "platform/core/Streams.h"
#include "platform/ui/Ui.h"
#include "tests/tools/ResourceTestSupport.h"

using namespace resource_test;

namespace {

#ifdef TOLVAN_HAVE_SPRITES

// Every handler does nothing: reading only has to find each name with the event's own type.
class TSaverFormStub : public TForm {
 public:
  // Registers a no-op handler for every handler name the saver form uses, each with its own event
  // type. It also binds each component name the test reads to a field.
  explicit TSaverFormStub(TComponent* AOwner) : TForm(AOwner) {
    for (const char* name : {"FormCreate", "FormShow", "timerScreensaverTimer", "timerPauseTimer",
                             "timerHelpdeskTimer"}) {
      RegisterHandler<TNotifyEvent>(name, [](TObject*) {});
    }
    RegisterHandler<TKeyEvent>("FormKeyDown", [](auto&&...) {});
    RegisterHandler<TMouseEvent>("FormMouseDown", [](auto&&...) {});
    RegisterHandler<TMouseMoveEvent>("FormMouseMove", [](auto&&...) {});
    RegisterHandler<TCloseQueryEvent>("FormCloseQuery", [](auto&&...) {});
    RegisterHandler<TOnMoveEvent>("spriteHamerMove", [](auto&&...) {});
    RegisterHandler<TOnFinishSequence>("spriteHamerFinishSequence", [](auto&&...) {});
    RegisterField("sbBackground", sbBackground);
    RegisterField("imgMarble", imgMarble);
    RegisterField("imgPalette", imgPalette);
    RegisterField("lblFont", lblFont);
    RegisterField("spriteHamer", spriteHamer);
    RegisterField("spriteLogo", spriteLogo);
    RegisterField("spriteHelpdesk", spriteHelpdesk);
    RegisterField("timerHelpdesk", timerHelpdesk);
  }
  const char* ClassName() const override { return "TfrmScreensaver"; }

  // These fields start null. The test expects reading the form to set each one to the component
  // stored under the same name.
  TSpriteBox* sbBackground = nullptr;
  TImage* imgMarble = nullptr;
  TImage* imgPalette = nullptr;
  TLabel* lblFont = nullptr;
  TSprite* spriteHamer = nullptr;
  TSprite* spriteLogo = nullptr;
  TSprite* spriteHelpdesk = nullptr;
  TTimer* timerHelpdesk = nullptr;
};

// Same scheme for the about dialog, with its handlers and the three components its test reads.
class TAboutFormStub : public TForm {
 public:
  explicit TAboutFormStub(TComponent* AOwner) : TForm(AOwner) {
    for (const char* name : {"FormPaint", "butOKClick", "butPasswordClick"}) {
      RegisterHandler<TNotifyEvent>(name, [](TObject*) {});
    }
    RegisterHandler<TKeyPressEvent>("butOKKeyPress", [](auto&&...) {});
    RegisterField("spriteLogo", spriteLogo);
    RegisterField("butOK", butOK);
    RegisterField("butPassword", butPassword);
  }
  const char* ClassName() const override { return "TfrmAbout"; }

  TSprite* spriteLogo = nullptr;
  TButton* butOK = nullptr;
  TButton* butPassword = nullptr;
};

class ResourceForms : public ::testing::Test {
 protected:
  // Registers the sprite classes before each test, so the reader can create TSprite and TSpriteBox
  // objects when the form names them.
  void SetUp() override { RegisterSpriteClasses(); }
  // A 640 by 480 headless world that exists for the whole of each test.
  THeadlessWorld World{640, 480};
};

// Writes any list that has a WriteData(stream) method into memory and returns the bytes, for
// comparison with what the form stores.
template <class T>
std::vector<uint8_t> WrittenData(T& list) {
  TMemoryStream stream;
  list.WriteData(stream);
  return stream.Bytes();
}

// A sprite read from a form writes back exactly the bytes it was read from: the frames, the
// strip and the sequences all came through, in the layout of the stored version.
void ExpectStoredDataComesBack(const TFormObject& form, const TSprite& sprite) {
  // The name labels each failure, since one call checks a whole sprite.
  const std::string name = sprite.Name();
  EXPECT_EQ(sprite.About(), "1.1d") << name;
  EXPECT_TRUE(WrittenData(sprite.FrameList()) == StoredBytes(form, name, "FrameList.Data")) << name;
  EXPECT_TRUE(WrittenData(sprite.SequenceList()) == StoredBytes(form, name, "SequenceList.Data")) << name;
}

TEST_F(ResourceForms, TheSaverFormReadsItsSpritesIntoTheBox) {
  const std::string text = CommittedFormText("Tolvmain");
  // Parsing the text on its own keeps the raw stored bytes, so they can be compared with what the
  // sprites write back.
  const TFormObject stored = ParseForm(text);
  auto form = std::make_unique<TSaverFormStub>(nullptr);
  form->LoadFormText(text);

  // The stored client size is 640 by 480, the same size as the world above.
  EXPECT_EQ(form->ClientWidth(), 640);
  EXPECT_EQ(form->ClientHeight(), 480);
  EXPECT_EQ(form->BorderStyle(), bsNone);

  TSpriteBox& box = *form->sbBackground;
  EXPECT_EQ(box.Picture().Width(), 256);
  EXPECT_FALSE(box.ThreeD().Enabled());
  // Equal depths: the box keeps the order in which the sprites joined.
  ASSERT_EQ(box.SpriteCount(), 3);
  EXPECT_EQ(box.GetSprite(0), form->spriteHamer);
  EXPECT_EQ(box.GetSprite(1), form->spriteLogo);
  EXPECT_EQ(box.GetSprite(2), form->spriteHelpdesk);
  EXPECT_EQ(form->imgMarble->Picture().Width(), 768);
  EXPECT_EQ(form->imgPalette->Picture().Width(), 10);
  EXPECT_EQ(form->lblFont->Font().Height(), -33);

  // Besides its data, the hammer must keep its stored transparent colour and its bound move and
  // finish-sequence handlers, and it must stay hidden after reading.
  TSprite& hammer = *form->spriteHamer;
  ExpectStoredDataComesBack(stored, hammer);
  EXPECT_EQ(hammer.GetCurrentFrame(), "SLAG-W1");
  EXPECT_EQ(hammer.GetTransparent(), clBlue);
  EXPECT_EQ(hammer.SequenceList().SequenceByName("Slaan")->Count(), 4);
  EXPECT_TRUE(hammer.OnMove && hammer.OnFinishSequence);
  EXPECT_FALSE(hammer.Visible());

  TSprite& logo = *form->spriteLogo;
  ExpectStoredDataComesBack(stored, logo);
  EXPECT_EQ(logo.GetCurrentFrame(), "01");
  EXPECT_EQ(logo.FrameList().Count(), 24);
  EXPECT_EQ(logo.SequenceList().SequenceByName("3D")->Count(), 24);

  // The banner's lists are empty, so it has no frame to show and its frame index is -1.
  TSprite& banner = *form->spriteHelpdesk;
  ExpectStoredDataComesBack(stored, banner);
  EXPECT_EQ(banner.FrameIndex(), -1);
  EXPECT_EQ(banner.GetTransparent(), clWhite);
  EXPECT_EQ(banner.FrameList().Count(), 0);
  EXPECT_EQ(form->timerHelpdesk->Interval(), 80u);
  EXPECT_FALSE(form->timerHelpdesk->Enabled());
}

// The about dialog has no sprite box, so its logo must read without one. SpriteBox stays null, and
// the logo's size is the 76 by 88 of its single frame ABOUT2.
TEST_F(ResourceForms, TheAboutDialogReadsItsLogoWithoutABox) {
  const std::string text = CommittedFormText("Tolvabou");
  const TFormObject stored = ParseForm(text);
  auto form = std::make_unique<TAboutFormStub>(nullptr);
  form->LoadFormText(text);

  EXPECT_EQ(form->ClientWidth(), 409);
  EXPECT_EQ(form->ClientHeight(), 281);
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_EQ(form->BorderIcons(), 0u);

  TSprite& logo = *form->spriteLogo;
  ExpectStoredDataComesBack(stored, logo);
  EXPECT_EQ(logo.SpriteBox(), nullptr);
  EXPECT_EQ(logo.GetTransparent(), clBlack);
  EXPECT_EQ(logo.GetCurrentFrame(), "ABOUT2");
  EXPECT_EQ(logo.GetWidth(), 76);
  EXPECT_EQ(logo.GetHeight(), 88);
  EXPECT_EQ(logo.SequenceList().Count(), 0);

  // OK is the default button and comes first in tab order.
  EXPECT_TRUE(form->butOK->Default());
  EXPECT_EQ(form->butOK->TabOrder(), 0);
  EXPECT_EQ(form->butPassword->TabOrder(), 1);
}

#else

// Keeps the test listed when the sprite headers are missing, so it is skipped instead of failing
// to compile.
TEST(ResourceForms, NeedTheToolkitsSprites) {
  GTEST_SKIP() << "toolkit/Spriteob.h and toolkit/Spritbox.h are not there yet: the forms "
                  "cannot be read until TSprite and TSpriteBox exist";
}

#endif

}  // namespace
