// The example program as a user runs it without a display, and its committed artwork and
// form against the generators that make them.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

class ScratchDir : public ::testing::Test {
 protected:
  // mkdtemp creates a uniquely named directory. If it fails, Dir stays empty; tests check that
  // first, and the destructor then removes nothing.
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "tolvan-example-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) Dir = pattern;
  }
  ~ScratchDir() override {
    std::error_code ignored;
    if (!Dir.empty()) fs::remove_all(Dir, ignored);
  }
  // Exit code of a shell command.
  static int Run(const std::string& Command) {
    // std::system returns a wait status. Anything other than a normal exit maps to -1, so it never
    // matches an expected exit code.
    const int status = std::system(Command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path Dir;
};

std::string Bytes(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  // Reads the whole file as raw bytes. A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#ifdef TOLVAN_EXAMPLE
using ExampleProgram = ScratchDir;

TEST_F(ExampleProgram, RendersWithoutADisplay) {
  ASSERT_FALSE(Dir.empty());
  const std::string program = TOLVAN_EXAMPLE;
  const fs::path frames = Dir / "frames";
  // One second rendered every 500 ms must leave frames at 0, 500 and 1000 ms, named by zero-padded
  // milliseconds. More than 1000 bytes each rules out empty files.
  ASSERT_EQ(Run(program + " --render " + frames.string() + " --seconds 1 --every 500 >/dev/null"), 0);
  for (const char* frame : {"frame-0000000.png", "frame-0000500.png", "frame-0001000.png"})
    EXPECT_GT(fs::file_size(frames / frame), 1000u) << frame;
}

TEST_F(ExampleProgram, RefusesABadCommandLine) {
  const std::string program = TOLVAN_EXAMPLE;
  const fs::path frames = Dir / "frames";
  const std::string render = "--render " + frames.string();
  for (const std::string& arguments :
       {std::string("--seconds 2"), render + " --seconds soon", render + " --seconds 86401", render + " --every",
        render + " --size 640x480"}) {
    // Each command line must end with exit code 2. The set covers: no --render, a --seconds that
    // is not a number, a --seconds of 86401, --every without a value, and --size.
    EXPECT_EQ(Run(program + " " + arguments + " 2>/dev/null"), 2) << arguments;
  }
  // No refused run may have created the output directory.
  EXPECT_FALSE(fs::exists(frames));
}
#endif

#if defined(TOLVAN_ARTGEN) && defined(TOLVAN_SPRITETOOL) && defined(TOLVAN_SOURCE_DIR)
using ExampleResources = ScratchDir;

TEST_F(ExampleResources, RegeneratingGivesTheCommittedFilesByteForByte) {
  ASSERT_FALSE(Dir.empty());
  const fs::path examples = fs::path(TOLVAN_SOURCE_DIR) / "examples";
  // Each path is put in single quotes so the shell keeps paths with spaces whole.
  const std::string command = "'" + (examples / "regenerate").string() + "' --artgen '" + TOLVAN_ARTGEN +
                              "' --spritetool '" + TOLVAN_SPRITETOOL + "' -o '" + Dir.string() + "' >/dev/null";
  ASSERT_EQ(Run(command), 0);
  std::set<std::string> made;
  for (const auto& entry : fs::recursive_directory_iterator(Dir))
    if (entry.is_regular_file()) made.insert(fs::relative(entry.path(), Dir).string());
  // Requires at least the form and one ball and one shadow image, so an empty output directory
  // cannot pass the comparisons below.
  EXPECT_TRUE(made.count("BallRoom.dfm") && made.count("art/ball-red-01.bmp") && made.count("art/shadow-green.bmp"));
  // Every generated file must equal its committed counterpart byte for byte. A generated file with
  // no committed counterpart reads as empty and so differs.
  for (const std::string& file : made) EXPECT_TRUE(Bytes(Dir / file) == Bytes(examples / file)) << file << " differs";
  // Nothing committed that the generators no longer make.
  for (const auto& entry : fs::directory_iterator(examples / "art"))
    EXPECT_TRUE(made.count("art/" + entry.path().filename().string())) << entry.path() << " is not made any more";
}
#endif

}  // namespace
