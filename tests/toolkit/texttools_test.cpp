/*
 * Checks two text helpers: LenientNumber, which reads leading decimal digits and gives 0 for a
 * sign, for no digits or for values above 2147483647, and FileBesideProgram, which swaps the last
 * path part for the new file name.
 */
#include "toolkit/Texttools.h"

#include <gtest/gtest.h>

TEST(LenientNumber, ReadsTheStartStepOfASequenceName) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"2", 2},         {" 2x", 2},        {"", 0},        {"x", 0},
      {"\t\r\n 17 \x7f", 17}, {"-3", 0},   {"3 4", 3},     {"2147483647", 2147483647},
      {"2147483648", 0}, {"99999999999999999999", 0},     {"007", 7},
  };
  // Leading whitespace is skipped and reading stops at the first non-digit, so "3 4" gives 3.
  for (const Case& c : cases) EXPECT_EQ(LenientNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(FileBesideProgram, PutsTheFileInTheProgramsFolder) {
  EXPECT_EQ(FileBesideProgram("/opt/saver/tolvan-saver", "Living.txt"), "/opt/saver/Living.txt");
  EXPECT_EQ(FileBesideProgram("/tolvan-saver", "Living.txt"), "/Living.txt");
  EXPECT_EQ(FileBesideProgram("C:\\SAVER.SCR", "Living.txt", '\\'), "C:\\Living.txt");
  EXPECT_EQ(FileBesideProgram("tolvan-saver", "Living.txt"), "Living.txt");
}
