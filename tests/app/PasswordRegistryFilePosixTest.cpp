// The system's "ScreenSaveUsePassword" where the registry is a file in the profile folder,
// registry.reg, and what the saver and its password make of it.

#include <filesystem>
#include <optional>
#include <string>

#include "tests/app/SaverTestSupport.h"

namespace {

using namespace std::string_literals;

// WriteRegistry writes registry.reg as a REGEDIT4 file with only the Control Panel\desktop key,
// followed by the caller's value lines.
class RegistryFileTest : public SaverTest {
 protected:
  void WriteRegistry(const std::string& desktopValues) {
    // The values go straight after the key line, so each value line must end in its own newline,
    // as every case here does.
    WriteWholeFile(InProfile("registry.reg"),
                   "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\desktop]\n" + desktopValues);
  }
};

// What the saver asks for, from control.ini and the system's "ScreenSaveUsePassword".
TEST_F(RegistryFileTest, PasswordInForceFollowsTheStoreAndTheSystemSetting) {
  // A nullopt Pwd or Registry means that file is absent; InForce is the password PasswordInForce
  // should return, "" meaning no prompt.
  struct TCase {
    const char* Label;
    std::optional<std::string> Pwd;       // nullopt: no control.ini at all
    std::optional<std::string> Registry;  // values under Control Panel\desktop; nullopt: no file
    std::string InForce;
  };
  const TCase cases[] = {
      {"no control.ini", std::nullopt, std::nullopt, ""},
      {"empty PWD", "", std::nullopt, ""},
      {"no registry file", "secret", std::nullopt, "secret"},
      {"dword 0 turns the prompt off", "secret", "\"ScreenSaveUsePassword\"=dword:00000000\n", ""},
      {"dword 1", "secret", "\"ScreenSaveUsePassword\"=dword:00000001\n", "secret"},
      {"string \"0\"", "secret", "\"ScreenSaveUsePassword\"=\"0\"\n", "secret"},
      {"value missing", "secret", "\"Other\"=dword:00000000\n", "secret"},
      {"hex value", "secret", "\"ScreenSaveUsePassword\"=hex:00,00,00,00\n", "secret"},
  };
  for (const TCase& c : cases) {
    // Both files are removed before each case so that one case's files cannot leak into the next.
    std::filesystem::remove(InProfile("control.ini"));
    std::filesystem::remove(InProfile("registry.reg"));
    if (c.Pwd) StorePwd(*c.Pwd);
    if (c.Registry) WriteRegistry(*c.Registry);
    EXPECT_EQ(PasswordInForce(), c.InForce) << c.Label;
  }
}

TEST_F(RegistryFileTest, UnreadableRegistryLeavesThePromptOn) {
  StorePwd("secret");
  // The third entry uses the s suffix so its NUL and the 0xff byte after it stay in the string. A
  // plain literal would end at the NUL.
  const std::string files[] = {"", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel]\n",
                               "not a registry file at all\n\0\xff"s,
                               "REGEDIT4\n[HKEY_CURRENT_USER\\Control Panel\\desktop]\n"
                               "\"ScreenSaveUsePassword\"=dword:zz\n"};
  for (const std::string& text : files) {
    WriteWholeFile(InProfile("registry.reg"), text);
    EXPECT_EQ(PasswordInForce(), "secret") << text;
  }
  std::filesystem::remove(InProfile("registry.reg"));
  // A folder with the file's name cannot be read as a file, and the prompt is still expected to
  // stay on.
  std::filesystem::create_directory(InProfile("registry.reg"));
  EXPECT_EQ(PasswordInForce(), "secret") << "a folder named registry.reg";
}

TEST_F(RegistryFileTest, ThePasswordSettingOffMeansNoPrompt) {
  StorePwd("pw");
  // With dword 0 and a stored password, a key at time 100 is expected to end the saver, with no
  // password prompt. The clock is expected to stay at 100.
  WriteRegistry("\"ScreenSaveUsePassword\"=dword:00000000\n");
  StartSaver();
  World->At(100);
  World->Key('A');
  World->RunUntil(1000);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(World->Now(), 100);
}

}  // namespace
