// The program entry: which windows each switch makes, and the single-instance rule.

#include <string>
#include <vector>

#include "app/Tolvchgp.h"
#include "tests/app/SaverTestSupport.h"

namespace {

TEST(SaverSwitch, SecondCharacterUpperCasedOnlyForLongerArguments) {
  struct Case {
    std::string Argument;
    char Switch;
  };
  const Case cases[] = {
      {"/s", 'S'}, {"-S", 'S'}, {"xs", 'S'},   {"/c:1234", 'C'}, {"/a", 'A'}, {"/p", 'P'},
      {"S", 'S'},  {"s", 's'},  {"", '\0'},    {"/1", '1'},
  };
  for (const Case& c : cases) EXPECT_EQ(SwitchOf(c.Argument), c.Switch) << '"' << c.Argument << '"';
}

class SaverProgramTest : public SaverTest {
 protected:
  std::vector<std::string> FormClasses() const {
    std::vector<std::string> classes;
    for (TForm* form : Application.Forms()) classes.push_back(form->ClassName());
    return classes;
  }
};

TEST_F(SaverProgramTest, EachSwitchMakesItsWindowsInOrder) {
  struct Row {
    std::vector<std::string> Arguments;
    std::vector<std::string> Windows;  // in creation order; the first is the main window
  };
  const std::vector<std::string> about = {"TfrmAbout", "TfrmChangePassword"};
  const std::vector<std::string> saver = {"TfrmScreensaver"};
  const std::vector<std::string> none = {};
  const Row rows[] = {
      {{}, about},
      {{"/c:1234"}, about},
      {{"/C"}, about},
      {{"/a", "1234"}, {"TfrmChangePassword"}},
      {{"/s"}, saver},
      {{"-S"}, saver},
      {{"/d"}, saver},
      {{"S"}, saver},
      {{"s"}, none},
      {{"/p"}, none},
      {{""}, none},
      {{"/x"}, none},
  };
  for (const Row& row : rows) {
    std::string name = row.Arguments.empty() ? "(none)" : row.Arguments[0];
    bool made = Start(row.Arguments);
    EXPECT_EQ(made, !row.Windows.empty()) << name;
    // The program asks this before it starts the platform (so /p needs no display).
    EXPECT_EQ(CommandLineShowsAWindow(), !row.Windows.empty()) << name;
    EXPECT_EQ(FormClasses(), row.Windows) << name;
    if (made) {
      EXPECT_EQ(Application.MainForm(), Application.Forms().front()) << name;
      EXPECT_EQ(Application.Title(), kSaverTitle) << name;
    }
  }
}

TEST_F(SaverProgramTest, ModesWithoutWindowEndAtOnce) {
  for (const char* argument : {"s", "/p", ""}) {
    MakeWorld(640, 480);
    SetProgramArguments({argument}, ProgramPath());
    EXPECT_EQ(RunProgram(), 0) << argument;
    EXPECT_EQ(World->Now(), 0) << argument;
    EXPECT_TRUE(Application.Forms().empty()) << argument;
  }
}

TEST_F(SaverProgramTest, ASecondInstanceEndsAtOnceWhateverTheSwitch) {
  for (std::vector<std::string> arguments : {std::vector<std::string>{"/s"}, {"/c"}, {"/a"}, {}}) {
    MakeWorld(640, 480);
    // What any running instance leaves for others to find, in every mode.
    World->Backend().SetApplicationTitle(kSaverTitle);
    SetProgramArguments(arguments, ProgramPath());
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(Application.Forms().empty());
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(World->Now(), 0);
    EXPECT_FALSE(World->ScreenSaverRunning());
  }
}

// Two instances started at the same moment: the other one takes the title right after this
// one looked for it. Only one of them may run.
TEST_F(SaverProgramTest, AnInstanceThatLosesTheRaceForTheTitleEndsAtOnce) {
  for (std::vector<std::string> arguments : {std::vector<std::string>{"/s"}, {"/c"}, {"/a"}}) {
    MakeWorld(640, 480);
    World->Backend().RaceForTitle(kSaverTitle);
    SetProgramArguments(arguments, ProgramPath());
    EXPECT_EQ(RunProgram(), 0) << arguments[0];
    EXPECT_TRUE(Application.Forms().empty()) << arguments[0];
    EXPECT_EQ(World->Now(), 0) << arguments[0];
    EXPECT_FALSE(World->ScreenSaverRunning()) << arguments[0];
  }
}

// In a daemon's window (here a preview's) the daemon owns input, the lock and the desktop's
// saver state, and runs several such programs beside any standalone instance.
TEST_F(SaverProgramTest, InAHostWindowTheSaverLeavesInputLockAndInstancesToTheDaemon) {
  StorePwd(MakeStoredPassword("secret"));
  MakeWorld(640, 480);
  World->Backend().SetApplicationTitle(kSaverTitle);  // a standalone saver runs already
  SetProgramArguments({"/p", "0x2a00003"}, ProgramPath());
  ASSERT_TRUE(StartProgram());
  EXPECT_EQ(World->Backend().HostWindow(), 0x2a00003u);
  Application.MainForm()->Show();
  World->ProcessMessages();
  EXPECT_FALSE(World->ScreenSaverRunning());
  EXPECT_TRUE(World->CursorVisible());
  EXPECT_EQ(Saver().FormStyle(), fsNormal);
  EXPECT_EQ(Application.Title(), "");
  // Input cannot end it, nor open a password prompt.
  World->At(1000);
  World->Key('Q');
  World->Click(100, 100);
  World->RunUntil(3000);
  EXPECT_FALSE(Ended());
  EXPECT_EQ(Application.Forms().size(), 1u);
}

TEST_F(SaverProgramTest, TheFirstInstanceIsNotStoppedByItsOwnTitle) {
  MakeWorld(640, 480);
  SetProgramArguments({"/s"}, ProgramPath());
  World->At(2500);
  World->Key('Q');
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(World->Now(), 2500);
  EXPECT_EQ(World->Backend().ApplicationTitle(), kSaverTitle);
}

}  // namespace
