/*
 * Tests TIniDocument's reading rules through Find, on one shared text and several small edge
 * texts. Its Set edits are checked by comparing the whole resulting text, and Set must refuse any
 * section, key or value that could add or break lines. Each successful edit is also read back
 * through a new document, so that Set and Find are shown to agree.
 */
#include "platform/system/IniDocument.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

// Expected is nullopt where Find must find nothing at all, which is different from an empty value.
struct TReadCase {
  const char* Label;
  std::string Text;
  const char* Section;
  const char* Key;
  std::optional<std::string> Expected;
};

TEST(IniDocumentTest, ReadsLinesAsDocumented) {
  // Each line sets up one rule for the cases below: "Dup" appears in First, in Other and in a
  // second "[FIRST]" block, so one text covers first-key-wins, merged repeated sections and
  // sections kept apart.
  const std::string repeated =
      "Top=before any section\n"
      "[First]\n"
      "Key=value one\n"
      "orphan line\n"
      "  Spaced Key   =   spaced value  \t\n"
      "Quoted=\"kept\"\n"
      "Dup=first\n"
      "=no key\n"
      "; Comment=no\n"
      "# Hash=no\n"
      "[Broken\n"
      "AfterBroken=still First\n"
      "[Other] trailing text\n"
      "Dup=other\n"
      "[FIRST]\n"
      "dup=second\n"
      "Later=from the second block\n";
  // The cases with the "s" suffix build std::string from the whole literal, so the bytes after an
  // embedded NUL reach the parser.
  const TReadCase cases[] = {
      {"names without case", repeated, "first", "KEY", "value one"},
      {"blanks around key and value", repeated, "First", "spaced key", "spaced value"},
      {"quotes are kept", repeated, "First", "Quoted", "\"kept\""},
      {"first of a repeated key wins", repeated, "First", "Dup", "first"},
      {"repeated sections are one", repeated, "First", "Later", "from the second block"},
      {"text after ']' ignored", repeated, "Other", "Dup", "other"},
      {"a '[' without ']' is ignored", repeated, "First", "AfterBroken", "still First"},
      {"';' comment", repeated, "First", "; Comment", std::nullopt},
      {"'#' comment", repeated, "First", "# Hash", std::nullopt},
      {"line without '='", repeated, "First", "orphan line", std::nullopt},
      {"empty key", repeated, "First", "", std::nullopt},
      {"before any section", repeated, "", "Top", std::nullopt},
      {"missing section", repeated, "Nowhere", "Key", std::nullopt},
      {"empty value is a value", "[S]\nK=\n", "S", "K", ""},
      {"CR LF is not part of the value", "[S]\r\nK=v\r\n", "S", "K", "v"},
      {"no final newline, lone CR", "[S]\nK=v\r", "S", "K", "v"},
      {"byte order mark", "\xEF\xBB\xBF[S]\nK=v\n", "S", "K", "v"},
      {"NUL ends the value", "[S]\nK=ab\0cd\n"s, "S", "K", "ab"},
      {"NUL bytes elsewhere", "\0\0\n[S]\n\0=x\nK=v\n"s, "S", "K", "v"},
  };
  // Find returns an optional, so one comparison checks both whether a value is present and what it
  // is.
  for (const TReadCase& c : cases)
    EXPECT_EQ(TIniDocument(c.Text).Find(c.Section, c.Key), c.Expected) << c.Label;
}

// Before and After are whole texts, so any change outside the edited or added line makes the case
// fail.
struct TEditCase {
  const char* Label;
  std::string Before;
  const char* Section;
  const char* Key;
  const char* Value;
  std::string After;
};

TEST(IniDocumentTest, EditsChangeOnlyTheirOwnLine) {
  // New lines follow the file's own line endings, and a new section is set apart by a blank line.
  // For example, "[T]\r\nB=2" first gets the missing CR LF, then "\r\n[S]\r\nA=1\r\n"; an empty
  // file falls back to LF.
  const TEditCase cases[] = {
      {"in place, spacing and CR LF kept",
       "; top\r\n[Other]\r\nA=1\r\n\r\n[ScreenSaver.Tolvan]\r\nPWD = old \r\n; end\r\n",
       "screensaver.tolvan", "pwd", "new",
       "; top\r\n[Other]\r\nA=1\r\n\r\n[ScreenSaver.Tolvan]\r\nPWD = new\r\n; end\r\n"},
      {"new key after the section's last entry",
       "[S]\nA=1\n\n; about T\n[T]\nB=2\n", "S", "C", "3",
       "[S]\nA=1\nC=3\n\n; about T\n[T]\nB=2\n"},
      {"new key in the first block of a repeated section",
       "[S]\nA=1\n[T]\n[S]\nB=2\n", "S", "C", "3", "[S]\nA=1\nC=3\n[T]\n[S]\nB=2\n"},
      {"new key in an empty section", "[S]\n[T]\n", "S", "A", "1", "[S]\nA=1\n[T]\n"},
      {"first of a repeated key changes", "[S]\nK=1\nK=2\n", "S", "K", "9", "[S]\nK=9\nK=2\n"},
      {"new section after the last line, which had no newline",
       "[T]\r\nB=2", "S", "A", "1", "[T]\r\nB=2\r\n\r\n[S]\r\nA=1\r\n"},
      {"empty file", "", "S", "A", "1", "[S]\nA=1\n"},
      {"names are stored without outer blanks", "", " S ", " A ", "1", "[S]\nA=1\n"},
  };
  for (const TEditCase& c : cases) {
    TIniDocument document(c.Before);
    EXPECT_TRUE(document.Set(c.Section, c.Key, c.Value)) << c.Label;
    EXPECT_EQ(document.Text(), c.After) << c.Label;
    // Rereading the written text proves that the new or changed line parses back to exactly the
    // value that was set.
    EXPECT_EQ(TIniDocument(document.Text()).Find(c.Section, c.Key), c.Value) << c.Label;
  }
}

TEST(IniDocumentTest, RefusesWhatCouldPlantOtherLines) {
  // Each case puts a line break, a NUL, an '=' in a key, brackets, a leading ';', a ']' in the
  // section, an empty section or a key of blanks only (empty once trimmed) into one of the three
  // parts.
  const struct {
    std::string Section, Key, Value;
  } cases[] = {
      {"S", "K", "x\nInjected=1"}, {"S", "K", "x\rInjected=1"}, {"S", "K", "x\0y"s},
      {"S", "K\nInjected", "1"},   {"S", "A=B", "1"},           {"S", "[T]", "1"},
      {"S", ";K", "1"},            {"S]x", "K", "1"},           {"S\n[T", "K", "1"},
      {"", "K", "1"},              {"S", " ", "1"},
  };
  const std::string before = "[S]\nK=old\n";
  for (const auto& c : cases) {
    TIniDocument document(before);
    EXPECT_FALSE(document.Set(c.Section, c.Key, c.Value)) << c.Section << "|" << c.Key;
    // A refused Set must leave the text exactly as it was, and not partly edited.
    EXPECT_EQ(document.Text(), before);
  }
}

}  // namespace
