/*
 * Tests TName, a name buffer whose byte 0 holds the length and whose later bytes keep old text
 * until something overwrites them, along with the free functions that cut names to eighty bytes
 * and compare them exactly or ignoring ASCII case.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/core/Name.h"

namespace {

TEST(Name, ShorterNameLeavesTheOlderBytesBehindIt) {
  TName name("New Sequence");
  name.Set("Slaan");
  EXPECT_EQ(name.Length(), 5);
  EXPECT_EQ(name.Str(), "Slaan");
  // Setting a shorter name overwrites only the first five text bytes, so "Slaan" is followed by
  // the tail of "New Sequence" and every byte from 13 on stays zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.Bytes + 1), 12), "Slaanequence");
  for (size_t i = 13; i < sizeof name.Bytes; ++i) EXPECT_EQ(name.Bytes[i], 0) << i;

  // An empty name changes only the length byte, so the old first character 'S' is still in
  // Bytes[1].
  name.Set("");
  EXPECT_EQ(name.Str(), "");
  EXPECT_EQ(name.Bytes[1], 'S');
}

TEST(Name, CutsToEightyBytes) {
  std::string longName(100, 'x');
  // The 80th character differs from its neighbours, so a cut at any length other than 80 fails the
  // comparisons below.
  longName[79] = 'y';
  TName name(longName);
  EXPECT_EQ(name.Length(), 80);
  EXPECT_EQ(name.Str(), longName.substr(0, 80));
  EXPECT_EQ(CutName(longName), longName.substr(0, 80));
  EXPECT_EQ(CutName("short"), "short");
  EXPECT_TRUE(name.Equals(longName));  // the argument is cut the same way
}

TEST(Name, LengthByteAboveEightyReadsOnlyTheBuffer) {
  TName name;
  std::memset(name.Bytes + 1, 'a', kNameCapacity);
  // A length byte of 255 claims more than the buffer holds, and Str must still stop at 80 bytes.
  name.Bytes[0] = 255;
  EXPECT_EQ(name.Str(), std::string(80, 'a'));
}

TEST(Name, EqualityIgnoresRemnants) {
  TName a("New Sequence");
  a.Set("3D");
  TName b("3D");
  // Equality looks at only the first Length bytes, so the leftovers in a do not count, but case
  // does.
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == TName("3d"));
}

struct TCompareCase {
  const char* A;
  const char* B;
  bool Exact;
  bool IgnoringCase;
};

TEST(Name, ExactAndAsciiCaseInsensitiveComparison) {
  const TCompareCase cases[] = {
      {"Slaan", "Slaan", true, true},
      {"Slaan", "SLAAN", false, true},
      {"slaan", "Slaa", false, false},
      {"", "", true, true},
      // Only a..z fold: these pairs differ by the case bit but are not letters.
      {"[", "{", false, false},
      {"@", "`", false, false},
      {"^", "~", false, false},
      // Bytes above 127 are not letters here, whatever a code page says.
      {"\xE4", "\xC4", false, false},
      {"\xC3\xA4", "\xC3\x84", false, false},
  };
  for (const TCompareCase& c : cases) {
    EXPECT_EQ(SameNameExact(c.A, c.B), c.Exact) << c.A << " / " << c.B;
    EXPECT_EQ(SameNameIgnoringAsciiCase(c.A, c.B), c.IgnoringCase) << c.A << " / " << c.B;
    // The member function must agree with the free function in every case.
    EXPECT_EQ(TName(c.A).EqualsIgnoringAsciiCase(c.B), c.IgnoringCase) << c.A << " / " << c.B;
  }
}

}  // namespace
