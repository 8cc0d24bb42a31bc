#include "platform/backends/common/PresentRecord.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"

namespace {

std::filesystem::path ScratchFile(const char* Name) {
  return std::filesystem::temp_directory_path() / (std::string(Name) + "_" + std::to_string(std::random_device{}()));
}

// Names the record's file for the program; "" takes the name away.
void NameRecordFile(const std::string& Path) {
#ifdef _WIN32
  _putenv_s("TOLVAN_PRESENT_STATS", Path.c_str());
#else
  if (Path.empty())
    unsetenv("TOLVAN_PRESENT_STATS");
  else
    setenv("TOLVAN_PRESENT_STATS", Path.c_str(), 1);
#endif
}

// What a benchmark replays must be what was put on the display: every kept present comes
// back with its rectangles, in order, and empty rectangles (or presents of nothing) count
// as nothing.
TEST(PresentRecordTest, WhatIsWrittenReadsBackAndTheCountsMatchIt) {
  const std::vector<TRect> full{{0, 0, 1920, 1080}};
  const std::vector<TRect> two{{10, 20, 18, 28}, {100, 20, 108, 28}};
  const std::vector<TRect> withEmpty{{5, 5, 5, 9}, {-4, 7, 3, 8}};
  const std::vector<TRect> nothing{{3, 3, 3, 3}};
  const std::filesystem::path path = ScratchFile("present_record_counts");
  std::stringstream file;
  {
    TPresentRecord record{path.string()};
    record.Add(full);
    record.Add(two);
    record.Add(nothing);
    record.Add(withEmpty);
    record.Add({});
    EXPECT_EQ(record.Counts().Presents, 3u);
    EXPECT_EQ(record.Counts().Rects, 4u);
    EXPECT_EQ(record.Counts().Pixels, 1920u * 1080u + 2u * 64u + 7u);
    record.Write(file);
  }
  std::filesystem::remove(path);

  const std::vector<TRecordedPresent> read = ReadPresentRecord(file);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].Rects, full);
  EXPECT_EQ(read[1].Rects, two);
  EXPECT_EQ(read[2].Rects, (std::vector<TRect>{{-4, 7, 3, 8}}));
  EXPECT_LE(read[0].Ms, read[1].Ms);
  EXPECT_LE(read[1].Ms, read[2].Ms);
}

TEST(PresentRecordTest, LinesThatAreNoPresentAreRefusedByNumber) {
  struct TCase {
    const char* Text;
    const char* Line;
  } cases[] = {
      {"0 1,2,3,4\nx 1,2,3,4\n", "line 2"},      // no time
      {"0 1,2,3\n", "line 1"},                   // a rectangle cut short
      {"0 1,2,3,4,5\n", "line 1"},               // one number too many
      {"0 1,2,0,4\n", "line 1"},                 // no width
      {"# totals\n7\n", "line 2"},               // a present of nothing
      {"9 1,2,3,4\n8 1,2,3,4\n", "line 2"},      // time going back
      {"-1 1,2,3,4\n", "line 1"},
  };
  for (const TCase& c : cases) {
    std::istringstream in(c.Text);
    try {
      ReadPresentRecord(in);
      ADD_FAILURE() << "accepted: " << c.Text;
    } catch (const Exception& error) {
      EXPECT_NE(std::string(error.what()).find(c.Line), std::string::npos) << c.Text << ": " << error.what();
    }
  }
}

// The program writes its record when it ends, where the environment says, and only then.
TEST(PresentRecordTest, TheFileNamedByTheEnvironmentIsWrittenWhenTheRecordGoes) {
  const std::filesystem::path path = ScratchFile("present_record_environment");
  std::filesystem::remove(path);
  NameRecordFile(path.string());
  {
    TPresentRecord record;
    NameRecordFile("");
    EXPECT_TRUE(record.Keeping());
    record.Add(std::vector<TRect>{{1, 2, 4, 6}});
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  const std::vector<TRecordedPresent> read = ReadPresentRecord(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].Rects, (std::vector<TRect>{{1, 2, 4, 6}}));

  TPresentRecord unset;
  EXPECT_FALSE(unset.Keeping());
}

}  // namespace
