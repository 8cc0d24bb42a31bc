// The registry class over the system's registry: values put there by other programs read with
// their types, and ours are stored as they would store them.

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/system/Registry.h"
#include "tests/platform/system/TestRegistryKey.h"

namespace {

class RegistryWin32Test : public ::testing::Test {
 protected:
  // Each fixture gets its own key below Software, deleted again when the fixture ends.
  RegistryWin32Test() : Key("registry") {}

  // The integer, or the error's text.
  static std::string IntegerOrError(const TRegistry& registry, const std::string& name) {
    try {
      return std::to_string(registry.ReadInteger(name));
    } catch (const ERegistryException& error) {
      return error.Message;
    }
  }
  // The same collapse as IntegerOrError, for ReadString.
  static std::string StringOrError(const TRegistry& registry, const std::string& name) {
    try {
      return registry.ReadString(name);
    } catch (const ERegistryException& error) {
      return error.Message;
    }
  }

  TTestRegistryKey Key;
};

std::string DwordBytes(std::uint32_t value) {
  // Little-endian bytes, as the registry stores a dword: 0xFFFFFFFE becomes FE FF FF FF.
  return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

TEST_F(RegistryWin32Test, ReadsWhatOtherProgramsStoredWithItsType) {
  // These values are stored with the raw system calls, as another program would store them, so
  // each read below must honour the stored type.
  const std::pair<const wchar_t*, TRawValue> stored[] = {
      {L"DwordZero", {TRawType::Dword, DwordBytes(0)}},
      {L"Negative", {TRawType::Dword, DwordBytes(0xFFFFFFFEu)}},
      {L"Binary", {TRawType::Binary, "\x01\x02\x03\x04"}},
      {L"StringZero", {TRawType::String, RegistryText(L"0")}},
      {L"Expandable", {TRawType::ExpandString, RegistryText(L"%APPDATA%\\x")}},
      {L"NoNul", {TRawType::String, RegistryText(L"abc", false)}},
      {L"Accents", {TRawType::String, RegistryText(L"Str\u00f6m \u20ac")}},
  };
  // If any of these stores failed, every later case would fail for the wrong reason.
  for (const auto& [name, value] : stored) ASSERT_TRUE(Key.Put(name, value.Type, value.Bytes));

  struct TCase {
    const char* Name;
    std::string Integer;  // ReadInteger's result or error
    std::string Text;     // ReadString's result or error
  } cases[] = {
      {"DwordZero", "0", "Invalid data type for 'DwordZero'"},
      {"dwordzero", "0", "Invalid data type for 'dwordzero'"},
      {"Negative", "-2", "Invalid data type for 'Negative'"},
      {"Binary", "Invalid data type for 'Binary'", "Invalid data type for 'Binary'"},
      {"StringZero", "Invalid data type for 'StringZero'", "0"},
      {"Expandable", "Invalid data type for 'Expandable'", "%APPDATA%\\x"},
      {"NoNul", "Invalid data type for 'NoNul'", "abc"},
      {"Accents", "Invalid data type for 'Accents'", "Str\xC3\xB6m \xE2\x82\xAC"},
      {"Missing", "Failed to get data for 'Missing'", ""},
  };
  TRegistry registry(HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey(Key.Path(), false));
  for (const TCase& c : cases) {
    EXPECT_EQ(IntegerOrError(registry, c.Name), c.Integer) << c.Name;
    EXPECT_EQ(StringOrError(registry, c.Name), c.Text) << c.Name;
    EXPECT_EQ(registry.ValueExists(c.Name), std::string(c.Name) != "Missing") << c.Name;
  }
}

TEST_F(RegistryWin32Test, WritesValuesAsOtherProgramsStoreThem) {
  TRegistry registry;
  ASSERT_TRUE(registry.OpenKey(Key.Path(), false));
  registry.WriteInteger("Negative", -2);
  // UTF-8 input must land as UTF-16 text of the plain string type.
  registry.WriteString("Text", "Str\xC3\xB6m");
  registry.WriteString("", "default");
  EXPECT_EQ(Key.Get(L"Negative"), (TRawValue{TRawType::Dword, DwordBytes(0xFFFFFFFEu)}));
  EXPECT_EQ(Key.Get(L"Text"), (TRawValue{TRawType::String, RegistryText(L"Str\u00f6m")}));
  EXPECT_EQ(Key.Get(L""), (TRawValue{TRawType::String, RegistryText(L"default")}));

  // A NUL would cut the text where another program reads it: refused, the old value kept.
  using namespace std::string_literals;
  // A NUL in the data or invalid UTF-8 in the name is refused before anything is stored.
  EXPECT_THROW(registry.WriteString("Text", "x\0y"s), ERegistryException);
  EXPECT_THROW(registry.WriteString("Bad\xFF", "x"), ERegistryException);
  EXPECT_EQ(registry.ReadString("Text"), "Str\xC3\xB6m");
}

TEST_F(RegistryWin32Test, KeysOpenFromTheRootOrTheOpenKeyAndAreMadeOnlyWhenAsked) {
  TRegistry registry;
  // A key the system already has opens without create.
  EXPECT_TRUE(registry.OpenKey("Control Panel\\Desktop", false)) << "the desktop's own key";
  // The leading backslash opens from the root, leaving the desktop key.
  EXPECT_TRUE(registry.OpenKey("\\" + Key.Path(), false));
  EXPECT_FALSE(registry.OpenKey("Sub\\Key", false));
  EXPECT_EQ(registry.CurrentPath(), Key.Path()) << "a failed open changed the key";
  // The failed open without create must not have made the first level either.
  EXPECT_FALSE(Key.SubkeyExists(L"Sub")) << "opening without create made a key";
  ASSERT_TRUE(registry.OpenKey("Sub\\Key", true));
  EXPECT_EQ(registry.CurrentPath(), Key.Path() + "\\Sub\\Key");
  // The raw check ignores case, so it finds the key made as Sub\Key.
  EXPECT_TRUE(Key.SubkeyExists(L"sub\\key"));
  registry.WriteInteger("V", 5);
  TRegistry again;
  ASSERT_TRUE(again.OpenKey(Key.Path(), false));
  // A relative path, a trailing backslash and other letter case still reach the key made above.
  ASSERT_TRUE(again.OpenKey("SUB\\KEY\\", false)) << "relative to the open key, any case";
  EXPECT_EQ(again.ReadInteger("v"), 5);
}

}  // namespace
