/*
 * On POSIX, TRegistry keeps its keys in registry.reg, a REGEDIT4-style text file in the profile
 * folder. These tests write or read that file directly around TRegistry calls. Reads must keep a
 * dword, a string, a missing value and a missing key apart. Writes must produce the file format
 * with its escapes and owner-only mode. Keys open from the root or from the open key, ignoring
 * case. Lines the parser cannot use are skipped but survive rewrites. Failed writes leave the file
 * untouched, and a file without a header gets one when a key is added.
 */
#include "platform/system/Registry.h"

#include "platform/core/Exceptions.h"
#include "tests/platform/system/SettingsTestSupport.h"

namespace {

using namespace std::string_literals;

class RegistryTest : public SettingsTest {
 protected:
  // The profile folder does not exist until a test makes it, so it is created before the file is
  // written into it.
  void WriteRegistryFile(const std::string& text) {
    MakeProfile();
    WriteWholeFile(InProfile("registry.reg"), text);
  }
  std::string RegistryFile() const { return ReadWholeFile(InProfile("registry.reg")); }

  // The integer, or the error's text.
  static std::string IntegerOrError(const TRegistry& registry, const std::string& name) {
    // Turning both outcomes into one string lets a case table compare a result and an error
    // message in a single field.
    try {
      return std::to_string(registry.ReadInteger(name));
    } catch (const ERegistryException& error) {
      return error.Message;
    }
  }
};

// The four answers the password store must tell apart.
TEST_F(RegistryTest, TellsDwordZeroFromStringZeroMissingValueAndMissingKey) {
  struct TCase {
    const char* Label;
    std::string Text;
    // Whether OpenKey without create succeeds; when false, Integer is never checked.
    bool KeyOpens;
    std::string Integer;  // ReadInteger's result or error
  };
  const std::string header = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\desktop]\n";
  const TCase cases[] = {
      {"dword 0", header + "\"ScreenSaveUsePassword\"=dword:00000000\n", true, "0"},
      {"string \"0\"", header + "\"ScreenSaveUsePassword\"=\"0\"\n", true,
       "Invalid data type for 'ScreenSaveUsePassword'"},
      {"missing value", header + "\"Other\"=dword:00000000\n", true,
       "Failed to get data for 'ScreenSaveUsePassword'"},
      {"missing key", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel]\n", false, ""},
      {"no file", "", false, ""},
  };
  // An empty Text means the file is removed instead of written, which gives the "no file" case;
  // all cases share the same file path.
  for (const TCase& c : cases) {
    if (c.Text.empty())
      std::filesystem::remove(InProfile("registry.reg"));
    else
      WriteRegistryFile(c.Text);
    TRegistry registry(HKEY_CURRENT_USER);
    ASSERT_EQ(registry.OpenKey("Control Panel\\desktop", false), c.KeyOpens) << c.Label;
    if (c.KeyOpens) {
      EXPECT_EQ(IntegerOrError(registry, "ScreenSaveUsePassword"), c.Integer) << c.Label;
    }
  }
  // The last case removed the file, so the file exists here only if an OpenKey call without create
  // made it.
  EXPECT_FALSE(std::filesystem::exists(Profile / "registry.reg")) << "opening made the file";
}

TEST_F(RegistryTest, WritesAFileThatReadsBackWithTypes) {
  // No file exists yet: OpenKey with create true makes registry.reg with the header and the key's
  // section.
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("Control Panel\\desktop", true));
  registry.WriteInteger("ScreenSaveUsePassword", 0);
  registry.WriteInteger("Negative", -2);
  registry.WriteString("Text", "C:\\say \"hi\"");
  registry.WriteString("", "default");
  // Backslashes are doubled and quotes escaped in string data, -2 is stored as the two's
  // complement fffffffe, and the empty name is written as @.
  EXPECT_EQ(RegistryFile(),
            "REGEDIT4\n"
            "\n"
            "[HKEY_CURRENT_USER\\Control Panel\\desktop]\n"
            "\"ScreenSaveUsePassword\"=dword:00000000\n"
            "\"Negative\"=dword:fffffffe\n"
            "\"Text\"=\"C:\\\\say \\\"hi\\\"\"\n"
            "@=\"default\"\n");
  EXPECT_EQ(ModeOf(InProfile("registry.reg")), 0600u);

  TRegistry again;
  // Key and value names are matched without regard to case.
  ASSERT_TRUE(again.OpenKey("control panel\\DESKTOP", false));
  EXPECT_EQ(again.ReadInteger("screensaveusepassword"), 0);
  EXPECT_EQ(again.ReadInteger("Negative"), -2);
  EXPECT_EQ(again.ReadString("Text"), "C:\\say \"hi\"");
  EXPECT_EQ(again.ReadString(""), "default");
  // A missing value reads as an empty string instead of raising, unlike ReadInteger; a dword read
  // as a string raises.
  EXPECT_EQ(again.ReadString("Missing"), "");
  EXPECT_THROW(again.ReadString("Negative"), ERegistryException);
  EXPECT_TRUE(again.ValueExists("Text"));
  EXPECT_FALSE(again.ValueExists("Missing"));
}

TEST_F(RegistryTest, KeysOpenFromTheRootOrTheOpenKey) {
  // A dword with a single hex digit is accepted.
  WriteRegistryFile("REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\desktop]\n\"V\"=dword:1\n");
  TRegistry registry;
  // Only the desktop section is in the file, yet its parent opens because a key below it exists.
  EXPECT_TRUE(registry.OpenKey("Control Panel", false)) << "a key with a key below it exists";
  EXPECT_TRUE(registry.OpenKey("desktop", false)) << "relative to the open key";
  EXPECT_EQ(registry.CurrentPath(), "Control Panel\\desktop");
  EXPECT_EQ(registry.ReadInteger("V"), 1);
  EXPECT_FALSE(registry.OpenKey("Missing", false));
  EXPECT_EQ(registry.CurrentPath(), "Control Panel\\desktop") << "a failed open changed the key";
  // A leading backslash starts from the root, and a trailing one is ignored.
  EXPECT_TRUE(registry.OpenKey("\\Control Panel\\", false)) << "from the root";
  EXPECT_EQ(registry.CurrentPath(), "Control Panel");
  EXPECT_FALSE(registry.OpenKey("\\Control", false)) << "a prefix of a name is not a key";
  registry.CloseKey();
  EXPECT_EQ(registry.CurrentPath(), "");
  // Construction with this other root value must raise.
  EXPECT_THROW(TRegistry(0x80000002u), ERegistryException);
}

TEST_F(RegistryTest, BadLinesAreIgnoredAndKept) {
  const std::string text =
      "REGEDIT4\r\n"
      "\"BeforeAnyKey\"=dword:00000001\r\n"
      "[HKEY_CURRENT_USER\\K]\r\n"
      "\"Good\"=dword:0000002a\r\n"
      "\"BadHex\"=dword:0000002g\r\n"
      "\"TooLong\"=dword:100000000\r\n"
      "\"NoDigits\"=dword:\r\n"
      "\"BadEscape\"=\"a\\nb\"\r\n"
      "\"Unclosed\"=\"abc\r\n"
      "\"Trailing\"=\"abc\" junk\r\n"
      "\"Deleted\"=-\r\n"
      "\"Binary\"=hex:01,02,\\\r\n"
      "  03,04\r\n"
      "garbage \0 with NUL\r\n"s
      "\"Huge\"=\"" + std::string(20000, 'h') + "\"\r\n"
      "\"Twice\"=dword:00000001\r\n"
      "\"Twice\"=dword:00000002\r\n"
      "[-HKEY_CURRENT_USER\\K]\r\n"
      "\"AfterDeletion\"=dword:00000003\r\n";
  // CRLF line ends throughout, and the file also holds a literal NUL byte, kept by the s suffix on
  // the concatenated literal.
  WriteRegistryFile(text);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("K", false));
  EXPECT_EQ(registry.ReadInteger("Good"), 42);
  // When a value appears twice, the later line is the one read and the one rewritten.
  EXPECT_EQ(registry.ReadInteger("Twice"), 2) << "the last line of a value wins";
  EXPECT_EQ(registry.ReadString("Huge"), std::string(20000, 'h'));
  // Values before any key line, malformed data (a non-hex digit, nine digits, no digits, an
  // unknown escape, an unclosed or trailing-junk string), a "-" deletion, and values after the
  // [-...] line do not count as values of K.
  for (const char* ignored : {"BeforeAnyKey", "BadHex", "TooLong", "NoDigits", "BadEscape",
                              "Unclosed", "Trailing", "Deleted", "AfterDeletion"})
    EXPECT_FALSE(registry.ValueExists(ignored)) << ignored;
  // The hex value spans two lines through the trailing backslash and exists, but it is not an
  // integer.
  EXPECT_TRUE(registry.ValueExists("Binary"));
  EXPECT_EQ(IntegerOrError(registry, "Binary"), "Invalid data type for 'Binary'");

  // A write changes the winning line and replaces the hex data with all its lines.
  registry.WriteInteger("Twice", 7);
  registry.WriteInteger("Binary", 8);
  std::string expected = text;
  // 22 is the length of "\"Twice\"=dword:00000002"; in the next replace, 29 covers the hex line,
  // its backslash, the CRLF and the indented continuation "  03,04".
  expected.replace(expected.find("\"Twice\"=dword:00000002"), 22, "\"Twice\"=dword:00000007");
  expected.replace(expected.find("\"Binary\"=hex:01,02,\\\r\n  03,04"), 29,
                   "\"Binary\"=dword:00000008");
  // Everything else, including bad lines, CRLFs and the NUL, must come back byte for byte.
  EXPECT_EQ(RegistryFile(), expected);
}

TEST_F(RegistryTest, NewValueIsNotSwallowedByHexDataCutOffAtTheEnd) {
  // The file ends inside a hex continuation with no final newline, so an appended line could
  // otherwise be read as more hex data.
  WriteRegistryFile("REGEDIT4\n[HKEY_CURRENT_USER\\K]\n\"Bin\"=hex:01,\\");
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("K", false));
  registry.WriteInteger("New", 5);
  EXPECT_EQ(registry.ReadInteger("New"), 5);
  EXPECT_TRUE(registry.ValueExists("Bin"));
}

TEST_F(RegistryTest, FailedWritesRaiseAndChangeNothing) {
  const std::string before = "REGEDIT4\n\n[HKEY_CURRENT_USER\\K]\n\"V\"=\"old\"\n";
  WriteRegistryFile(before);
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("K", false));
  try {
    // A line break in the data would let the value add lines of its own, so the write is refused
    // with this message.
    registry.WriteString("V", "new\n\"Injected\"=dword:00000000");
    ADD_FAILURE() << "a line break was written";
  } catch (const ERegistryException& error) {
    EXPECT_EQ(error.Message, "Failed to set data for 'V'");
  }
  EXPECT_THROW(registry.WriteString("V\n", "x"), ERegistryException);
  EXPECT_THROW(registry.WriteString("V", "x\0y"s), ERegistryException);
  // None of the refused writes touched the file.
  EXPECT_EQ(RegistryFile(), before);

  // The registry file replaced by a folder: nothing can be written or created.
  std::filesystem::remove(InProfile("registry.reg"));
  std::filesystem::create_directory(InProfile("registry.reg"));
  EXPECT_THROW(registry.WriteInteger("V", 1), ERegistryException);
  // A failed create leaves the previously open key current.
  EXPECT_FALSE(registry.OpenKey("\\New", true));
  EXPECT_EQ(registry.CurrentPath(), "K");
}

TEST_F(RegistryTest, OpenKeyWithCreateAddsTheKeyToAFileWithoutHeader) {
  // This file has no REGEDIT4 header and no final newline.
  WriteRegistryFile("; hand-made\n[HKEY_CURRENT_USER\\A]\n\"V\"=dword:00000001");
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey("B\\C", true));
  // The header is put in front, the missing newline is added, and only the new key's section is
  // appended after a blank line, with no separate section for its parent B.
  EXPECT_EQ(RegistryFile(),
            "REGEDIT4\n\n; hand-made\n[HKEY_CURRENT_USER\\A]\n\"V\"=dword:00000001\n"
            "\n[HKEY_CURRENT_USER\\B\\C]\n");
  ASSERT_TRUE(registry.OpenKey("\\A", true));
  registry.WriteInteger("W", 2);
  // The new value goes after A's last value, ahead of the blank line that precedes the next
  // section.
  EXPECT_EQ(RegistryFile(),
            "REGEDIT4\n\n; hand-made\n[HKEY_CURRENT_USER\\A]\n\"V\"=dword:00000001\n"
            "\"W\"=dword:00000002\n\n[HKEY_CURRENT_USER\\B\\C]\n");
}

}  // namespace
