// tools/tolvan-passwd, run as administrators run it: a line on standard input, the answer in
// the exit status.

#include "tests/app/AppTestSupport.h"
#include "tests/app/ShellTestSupport.h"

namespace {

// The tests' build of the tool, which takes a small count from the environment, and the
// real one, which must not.
#ifdef TOLVAN_PASSWD_TOOL
const std::string kTool = TOLVAN_PASSWD_TOOL;
const std::string kInstalledTool = TOLVAN_PASSWD_INSTALLED_TOOL;
#else
const std::string kTool;
const std::string kInstalledTool;
#endif

class PasswdToolTest : public PasswordTest {
 protected:
  void SetUp() override {
    if (kTool.empty()) GTEST_SKIP() << "tolvan-passwd is not part of this build";
  }
  // The tool's exit status for that standard input.
  int Run(const std::string& option, const std::string& input, const std::string& tool = kTool) {
    return RunShell("printf '%s' " + ShellQuoted(input) + " | " + tool + " " + option + " 2>/dev/null");
  }
  TScopedEnvironment FastHashes{"TOLVAN_TEST_PBKDF2_ITERATIONS", std::to_string(kTestIterations)};
};

TEST_F(PasswdToolTest, SetStoresAHashThatCheckAndTheDialogsAccept) {
  ASSERT_EQ(Run("--set", "Tool Secret ✓\n"), 0);
  std::string stored = ReadStoredPassword();
  EXPECT_TRUE(IsHashedPassword(stored)) << stored;
  EXPECT_NE(stored.find("$1000$"), std::string::npos) << stored;
  EXPECT_TRUE(PasswordMatches("Tool Secret ✓", stored));
  EXPECT_EQ(ModeOf(InProfile("control.ini")), 0600u);

  struct TCase {
    std::string Input;
    int Status;
  };
  const TCase checks[] = {
      {"Tool Secret ✓\n", 0},
      {"Tool Secret ✓\r\n", 0},  // a line from a Windows editor
      {"Tool Secret ✓", 0},      // no line break at the end
      {"tool secret ✓\n", 1},
      {"\n", 1},
      {"Tool Secret ✓\nsecond line\n", 0},
      {"", 2},  // nothing to check
  };
  for (const TCase& c : checks) EXPECT_EQ(Run("--check", c.Input), c.Status) << c.Input;

  ASSERT_EQ(Run("--set", "\n"), 0) << "an empty line removes the password";
  EXPECT_EQ(ReadStoredPassword(), "");
  EXPECT_EQ(Run("--check", "\n"), 0);
  EXPECT_EQ(Run("--check", "x\n"), 1);
}

TEST_F(PasswdToolTest, CheckAcceptsIndependentHashesAndPlainValues) {
  for (const TIndependentValue& theirs : kIndependentValues) {
    StorePwd(theirs.Stored);
    EXPECT_EQ(Run("--check", theirs.Password + "\n"), 0) << theirs.Stored;
    EXPECT_EQ(Run("--check", theirs.Password + "!\n"), 1) << theirs.Stored;
  }

  ASSERT_EQ(Run("--set", "to elsewhere\n"), 0);
  EXPECT_TRUE(KeyIsDerivedFrom("to elsewhere", ReadStoredPassword()));

  StorePwd("Old Plain");
  EXPECT_EQ(Run("--check", "Old Plain\n"), 0);
  EXPECT_EQ(Run("--check", "old plain\n"), 1);
}

// Anyone who can set a variable in an administrator's environment must not be able to make
// the installed tool store weak hashes.
TEST_F(PasswdToolTest, InstalledToolIgnoresTheTestIterationCount) {
  ASSERT_EQ(Run("--set", "Full count\n", kInstalledTool), 0);
  std::string stored = ReadStoredPassword();
  EXPECT_NE(stored.find("$" + std::to_string(kDefaultNewPasswordIterations) + "$"), std::string::npos) << stored;
}

TEST_F(PasswdToolTest, BadUseAndUnwritableStoreExitWithTwo) {
  EXPECT_EQ(RunShell(kTool + " --help >/dev/null"), 0);
  for (const char* arguments : {"", "--frobnicate", "--set --check", "set"})
    EXPECT_EQ(RunShell(kTool + " " + arguments + " </dev/null >/dev/null 2>&1"), 2) << arguments;

  StorePwd("kept");
  {
    // A profile folder that cannot exist: a plain file stands in its way.
    WriteWholeFile(Root / "blocker", "");
    TScopedEnvironment blocked("TOLVAN_CONFIG_DIR", (Root / "blocker" / "profile").string());
    EXPECT_EQ(RunShell("echo new | " + kTool + " --set 2>" + (Root / "error.txt").string()), 2);
  }
  EXPECT_EQ(ReadWholeFile(Root / "error.txt"), "tolvan-passwd: Unable to write to control.ini\n");
  EXPECT_EQ(ReadStoredPassword(), "kept");
}

}  // namespace
