// The command line, the random generator, UpCase and choosing a backend.

#include <cstdlib>
#include <filesystem>

#include "tests/platform/ui/UiTestSupport.h"

namespace {

// Sets a variable of this process's environment, or removes it (nullptr).
void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr) setenv(name, value, 1);
  else unsetenv(name);
#endif
}

}  // namespace

TEST(UiRuntime, ParamStrGivesTheArgumentsAndTheProgramsRealPath) {
  const char* argv[] = {"ignored", "/s", "1234"};
  InitProgramArguments(3, argv);
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(1), "/s");
  EXPECT_EQ(ParamStr(2), "1234");
  EXPECT_EQ(ParamStr(3), "");
  EXPECT_EQ(ParamStr(-1), "");
  // This program's own file, by a full path without symbolic links.
  const std::filesystem::path self = ParamStr(0);
  EXPECT_EQ(self.stem(), "test_ui");
  EXPECT_TRUE(self.is_absolute()) << self;
  EXPECT_TRUE(std::filesystem::is_regular_file(self)) << self;
  EXPECT_EQ(self, std::filesystem::canonical(self));

  SetProgramArguments({"/c"}, "/opt/saver/tolvan.scr");
  EXPECT_EQ(ParamCount(), 1);
  EXPECT_EQ(ParamStr(0), "/opt/saver/tolvan.scr");
  SetProgramArguments({});
  EXPECT_EQ(ParamCount(), 0);
  EXPECT_EQ(ParamStr(1), "");
}

TEST(UiRuntime, AFixedSeedMakesRandomRepeatItself) {
  SetFixedRandomSeed(42);
  Randomize();
  std::vector<int32_t> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random(10));
  Randomize();
  std::vector<int32_t> second;
  for (int i = 0; i < 20; ++i) second.push_back(Random(10));
  EXPECT_EQ(first, second);
  for (int32_t value : first) {
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 10);
  }
  // The classic generator: the seed steps by seed * 0x08088405 + 1 before each value.
  RandSeed = 0;
  EXPECT_EQ(Random(1000), 0);
  EXPECT_EQ(RandSeed, 1u);
  EXPECT_EQ(Random(0), 0);
  SetFixedRandomSeed(std::nullopt);
}

TEST(UiRuntime, UpCaseChangesOnlyAsciiLetters) {
  const std::pair<char, char> cases[] = {{'s', 'S'}, {'S', 'S'}, {'z', 'Z'}, {'a', 'A'}, {'1', '1'},
                                         {'/', '/'}, {'{', '{'}, {'`', '`'}, {char(0xE9), char(0xE9)}};
  for (auto [in, out] : cases) EXPECT_EQ(UpCase(in), out) << int(static_cast<unsigned char>(in));
}

TEST(UiRuntime, TheBackendIsChosenFromTheEnvironmentElseTheFirstRegistered) {
  EXPECT_THROW(SelectBackend(PreferredBackendName()), Exception) << "nothing registered yet";
  // Two backends told apart by their screens; the first registered is the preferred one,
  // and registering it again keeps its place.
  auto small = [] { return std::make_unique<THeadlessBackend>(320, 200); };
  RegisterBackend("small", small);
  RegisterHeadlessBackend();
  RegisterBackend("small", small);
  EXPECT_TRUE(IsBackendRegistered("headless"));
  EXPECT_EQ(PreferredBackendName(), "small");
  EXPECT_THROW(SelectBackend("nonesuch"), Exception);
  SetEnvironment("TOLVAN_BACKEND", nullptr);
  EXPECT_EQ(ChosenBackendName("sdl"), "sdl");
  Application.Reset();
  Application.Initialize();
  ASSERT_NE(CurrentBackend(), nullptr);
  EXPECT_EQ(CurrentBackend()->ScreenSize().Width, 320);
  InstallBackend(nullptr);

  SetEnvironment("TOLVAN_BACKEND", "headless");
  EXPECT_EQ(ChosenBackendName("sdl"), "headless");
  Application.Reset();
  Application.Initialize();
  ASSERT_NE(CurrentBackend(), nullptr);
  EXPECT_STREQ(CurrentBackend()->Name(), "headless");
  EXPECT_NE(CurrentBackend()->ScreenSize().Width, 320);
  Application.SetTitle("Tolvan Hallbrook Screen Saver");
  EXPECT_NE(FindWindow(nullptr, "Tolvan Hallbrook Screen Saver"), 0u);
  SetEnvironment("TOLVAN_BACKEND", nullptr);
  Application.Reset();
  InstallBackend(nullptr);
}
