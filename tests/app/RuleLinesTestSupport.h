/*
 * Gives each rule-lines test a folder of its own under the gtest temporary folder, removed again
 * afterwards, with Path naming Living.txt inside it. Write fills that file byte for byte, and
 * ExpectFallBack checks that a read reported no file, gave the fixed banner, and ended its lines
 * with the two fall-back texts.
 */
#pragma once
// The rule-lines file in a folder of its own per test, and what reading it gives when it
// cannot be read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/rulelines/RuleLines.h"

using Lines = std::vector<std::string>;

inline const Lines kFallBackLines = {"living rules not found!", "Reinstall screen saver"};

class RuleLinesFile : public ::testing::Test {
 protected:
  RuleLinesFile() {
    std::random_device seed;
    // A name that already exists makes create_directory return false, so a new random name is
    // tried; after 100 failures the constructor aborts.
    for (int attempt = 0; Folder.empty(); ++attempt) {
      if (attempt == 100) std::abort();
      const std::string name = ::testing::TempDir() + "rulelines-" + std::to_string(seed());
      if (std::filesystem::create_directory(name)) Folder = name;
    }
    Path = Folder + "/Living.txt";
  }
  ~RuleLinesFile() override {
    std::error_code ignored;
    // The error_code overload keeps teardown from throwing when the folder cannot be removed.
    std::filesystem::remove_all(Folder, ignored);
  }

  void Write(const std::string& bytes) const {
    // Binary mode writes CR, NUL and every other byte unchanged.
    std::ofstream(Path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }

  std::string Folder;
  std::string Path;
};

inline void ExpectFallBack(const TRuleLines& rules, const Lines& before = {}) {
  EXPECT_FALSE(rules.FileRead);
  EXPECT_EQ(rules.BannerText, "Living rules not found    Reinstall screen saver");
  // Any expected lines come first, followed by the two fall-back texts.
  Lines expected = before;
  expected.insert(expected.end(), kFallBackLines.begin(), kFallBackLines.end());
  EXPECT_EQ(rules.Lines, expected);
}
