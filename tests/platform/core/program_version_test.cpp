// --version: only as the first argument, where the saver reads its switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ProgramVersion.h"

namespace {

TEST(ProgramVersion, OnlyTheFirstArgumentAsksForIt) {
  struct Case {
    std::vector<const char*> Arguments;  // after the program name
    bool Asks;
  };
  const Case cases[] = {
      {{"--version"}, true},
      {{"--version", "/s"}, true},
      {{}, false},
      {{"/s", "--version"}, false},  // a switch's own arguments are the switch's
      {{"seq", "--dump", "x.bin", "--version", "1.1e"}, false},
      {{"--versions"}, false},
      {{"-version"}, false},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"program"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    argv.push_back(nullptr);
    EXPECT_EQ(AsksForVersion(int(argv.size()) - 1, argv.data()), c.Asks)
        << (c.Arguments.empty() ? "(none)" : c.Arguments[0]);
  }
  EXPECT_EQ(VersionLine("tolvan-saver"), std::string("tolvan-saver ") + ProjectVersion() + "\n");
}

}  // namespace
