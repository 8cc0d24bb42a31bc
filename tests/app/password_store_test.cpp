/*
 * Tests the password store that the saver, its dialogs and the tool share: how an entry is matched
 * against an empty, hashed or plain stored value, the form of a newly made value and the iteration
 * count it uses, the key derivation itself, and how values read from control.ini are judged. A
 * stored value counts as hashed only when it has exactly the form "PBKDF2-SHA256$count$salt$key"
 * with a count in range; anything else is compared as plain text. The last test covers rewriting
 * an accepted plain value as a hash.
 */
#include <algorithm>
#include <chrono>

#include "tests/app/AppTestSupport.h"

namespace {

using namespace std::string_literals;

TEST_F(PasswordTest, EntriesMatchEachStoredForm) {
  const std::string hashed = MakeStoredPassword("Secret 1");
  const std::string unicode = MakeStoredPassword("pässwörd ✓");
  struct TCase {
    std::string Entry;
    std::string Stored;
    bool Matches;
  };
  // An empty store matches only an empty entry; hashed and plain values both compare exactly, so
  // case, a trailing space or a missing last letter all fail.
  const TCase cases[] = {
      {"", "", true},
      {"x", "", false},
      {"Secret 1", hashed, true},
      {"secret 1", hashed, false},
      {"Secret 1 ", hashed, false},
      {"", hashed, false},
      {"pässwörd ✓", unicode, true},
      {"passwort ✓", unicode, false},
      {"Plain", "Plain", true},  // written by an older release
      {"plain", "Plain", false},
      {"Plai", "Plain", false},
      {"Plain!", "Plain", false},
      {"", "Plain", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(PasswordMatches(c.Entry, c.Stored), c.Matches) << "'" << c.Entry << "' against " << c.Stored;
}

TEST_F(PasswordTest, NewValuesAreSaltedHashesWithTheCountInForce) {
  EXPECT_EQ(MakeStoredPassword(""), "") << "no password is stored as an empty value";
  std::string first = MakeStoredPassword("same");
  std::string second = MakeStoredPassword("same");
  // The fixture's lowered count shows up in the value as 1000.
  const std::string prefix = "PBKDF2-SHA256$1000$";
  auto lowerHex = [](const std::string& digits) {
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  };
  // The prefix is 19 characters, so a full value is 19 + 32 salt digits + '$' + 64 key digits =
  // 116 characters.
  ASSERT_EQ(first.size(), prefix.size() + 32 + 1 + 64) << first;
  EXPECT_EQ(first.substr(0, prefix.size()), prefix);
  EXPECT_TRUE(lowerHex(first.substr(prefix.size(), 32))) << first;
  EXPECT_EQ(first[prefix.size() + 32], '$');
  EXPECT_TRUE(lowerHex(first.substr(prefix.size() + 33))) << first;
  // The first 52 characters are the 19 of the prefix, the 32 salt digits and the '$', so two
  // values of the same password differ here only if the salt differs.
  EXPECT_NE(first.substr(0, 52), second.substr(0, 52)) << "the salt must be fresh each time";
  EXPECT_TRUE(PasswordMatches("same", second));

  // With the program's count cleared and no variable set, the default is in force, and it must be
  // at least 600000.
  SetNewPasswordIterations(0);
  {
    TScopedEnvironment none("TOLVAN_TEST_PBKDF2_ITERATIONS", std::nullopt);
    EXPECT_GE(NewPasswordIterations(), 600000u);
  }
  // Only the program lowers the count; the environment the tests' tool reads is no door
  // into the store that the saver and its dialogs write through.
  for (const char* ignored : {"0", "-5", "abc", "99999999999", "2000"}) {
    TScopedEnvironment bad("TOLVAN_TEST_PBKDF2_ITERATIONS", ignored);
    // Malformed, out of range and even well-formed counts such as "2000" alike give the default
    // count.
    EXPECT_EQ(NewPasswordIterations(), kDefaultNewPasswordIterations) << ignored;
  }
  SetNewPasswordIterations(2000);
  EXPECT_EQ(NewPasswordIterations(), 2000u);
}

// Published PBKDF2-HMAC-SHA256 answers: RFC 7914 section 11 and the common 32-byte one.
TEST(PasswordKey, DerivationGivesThePublishedAnswers) {
  struct TCase {
    std::string Password;
    std::string Salt;
    uint32_t Iterations;
    std::string Key;  // hex; its length is the length asked for
  };
  const TCase cases[] = {
      {"passwd", "salt", 1,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"Password", "NaCl", 80000,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
       "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
      {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
  };
  for (const TCase& c : cases) {
    // The key asked for is half as many bytes as the expected hex has digits, for example 128
    // digits give 64 bytes.
    std::vector<uint8_t> key(c.Key.size() / 2);
    const auto* salt = reinterpret_cast<const uint8_t*>(c.Salt.data());
    DerivePasswordKey(c.Password, {salt, c.Salt.size()}, c.Iterations, key);
    std::string hex;
    // Each byte becomes two lowercase hex digits, high half first: 0x55 gives "55".
    for (uint8_t byte : key) hex += "0123456789abcdef"[byte >> 4], hex += "0123456789abcdef"[byte & 15];
    EXPECT_EQ(hex, c.Key) << c.Password << " / " << c.Salt << " / " << c.Iterations;
  }
}

TEST_F(PasswordTest, StoredValuesAgreeWithAnIndependentPbkdf2) {
  for (const TIndependentValue& theirs : kIndependentValues) {
    EXPECT_TRUE(PasswordMatches(theirs.Password, theirs.Stored)) << theirs.Stored;
    EXPECT_FALSE(PasswordMatches(theirs.Password + "x", theirs.Stored)) << theirs.Stored;
    EXPECT_TRUE(KeyIsDerivedFrom(theirs.Password, theirs.Stored)) << theirs.Stored;
  }
  // A '$' or quotes inside the password must not upset the '$'-separated stored form.
  for (const std::string password : {"Secret 1", "pässwörd ✓", "it's $ \"quoted\""}) {
    const std::string ours = MakeStoredPassword(password);
    EXPECT_TRUE(KeyIsDerivedFrom(password, ours)) << ours;
    EXPECT_FALSE(KeyIsDerivedFrom("wrong", ours)) << ours;
  }
}

// Values that look almost hashed are plain passwords: nothing derives a key from them, so no
// planted count can keep the saver busy, and nothing reads past the value.
TEST_F(PasswordTest, MalformedHashedValuesAreTakenAsPlainText) {
  const std::string salt(32, 'a');
  const std::string key(64, 'b');
  auto hashedWith = [&](const std::string& count, const std::string& s, const std::string& k) {
    return "PBKDF2-SHA256$" + count + "$" + s + "$" + k;
  };
  // Each value breaks one rule of the form: a count that overflows, is 0, above the maximum, has a
  // leading zero or sign, or is empty; a salt with upper case or non-hex digits or of the wrong
  // length; a key of the wrong length; a trailing '$'; a lower-case or cut-off scheme; a missing
  // separator; a NUL inside the salt; or just a long string.
  const std::string notHashed[] = {
      hashedWith("4294967296", salt, key),
      hashedWith("99999999999999999999", salt, key),
      hashedWith(std::to_string(kMaxPasswordIterations + 1), salt, key),
      hashedWith("0", salt, key),
      hashedWith("0100", salt, key),
      hashedWith("-100", salt, key),
      hashedWith("+100", salt, key),
      hashedWith("", salt, key),
      hashedWith("100", std::string(32, 'A'), key),
      hashedWith("100", std::string(31, 'a') + "g", key),
      hashedWith("100", std::string(30, 'a'), key),
      hashedWith("100", std::string(34, 'a'), key),
      hashedWith("100", salt, std::string(63, 'b')),
      hashedWith("100", salt, std::string(65, 'b')),
      hashedWith("100", salt, key) + "$",
      hashedWith("100", salt, key).substr(1),
      "pbkdf2-sha256$100$" + salt + "$" + key,
      "PBKDF2-SHA256$100$" + salt + key,
      "PBKDF2-SHA256$100",
      "PBKDF2-SHA256$",
      hashedWith("100", salt.substr(0, 16) + "\0"s + salt.substr(17), key),
      std::string(10000, 'x'),
  };
  // If any of these values made a key be derived with its count, the loop would take far longer
  // than five seconds.
  auto started = std::chrono::steady_clock::now();
  for (const std::string& value : notHashed) {
    EXPECT_FALSE(IsHashedPassword(value)) << value;
    EXPECT_FALSE(PasswordCheckIsSlow(value)) << value;
    // Taken as plain text, a value matches only itself.
    EXPECT_TRUE(PasswordMatches(value, value)) << value;
    EXPECT_FALSE(PasswordMatches("x", value)) << value;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  // The maximum count is itself still accepted, and a check counts as slow only above
  // kQuickCheckIterations.
  EXPECT_TRUE(IsHashedPassword(hashedWith(std::to_string(kMaxPasswordIterations), salt, key)));
  EXPECT_TRUE(PasswordCheckIsSlow(hashedWith(std::to_string(kQuickCheckIterations + 1), salt, key)));
  EXPECT_FALSE(PasswordCheckIsSlow(hashedWith(std::to_string(kQuickCheckIterations), salt, key)));
}

// The same through the file: long lines, NUL bytes and a huge count never crash or hang.
TEST_F(PasswordTest, BadControlIniValuesNeverCrash) {
  const std::string lines[] = {
      "PWD=PBKDF2-SHA256$4000000000$" + std::string(32, '0') + "$" + std::string(64, '0'),
      "PWD=" + std::string(10000, 'y'),
      "PWD=ab\0cd"s,
      "PWD=\0"s,
      "PWD=" + std::string(5000, '\0'),
      "PWD=\xff\xfe\x80 not UTF-8",
  };
  for (const std::string& line : lines) {
    WriteControlIni("[ScreenSaver.Tolvan]\n" + line + "\n");
    std::string stored = ReadStoredPassword();
    // However long the line in the file, what is read is at most 1023 characters.
    EXPECT_LE(stored.size(), 1023u);
    EXPECT_FALSE(PasswordCheckIsSlow(stored));
    EXPECT_TRUE(PasswordMatches(stored, stored));
    EXPECT_FALSE(PasswordMatches("wrong", stored));
    EXPECT_EQ(PasswordInForce(), stored);
  }
}

TEST_F(PasswordTest, AcceptedPlainValueIsStoredHashed) {
  StorePwd("Old Plain");
  // The second argument is the value as it was read; the store is rewritten only while it still
  // holds that value.
  UpgradePlainPassword("Old Plain", "Old Plain");
  std::string stored = ReadStoredPassword();
  EXPECT_TRUE(IsHashedPassword(stored)) << stored;
  EXPECT_TRUE(PasswordMatches("Old Plain", stored));

  // Another program changed the value since it was read: that value stays.
  StorePwd("Newer");
  // The store now holds "Newer", not the "Old Plain" that was read, so nothing is written.
  UpgradePlainPassword("Old Plain", "Old Plain");
  EXPECT_EQ(ReadStoredPassword(), "Newer");
  // Hashed and empty values are left alone.
  StorePwd(stored);
  UpgradePlainPassword("Old Plain", stored);
  EXPECT_EQ(ReadStoredPassword(), stored);
}

}  // namespace
