// The saver started beside rule-lines files only POSIX systems make: a FIFO nobody writes to
// must not block its start, and a file it may not read gives the fall-back texts.

#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/BadLivingTestSupport.h"

namespace {

TEST_F(BadLivingTest, AFifoWithoutAWriterGivesTheFallBackTexts) {
  ExpectRunsWith([](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, -1);
}

TEST_F(BadLivingTest, AFileThatCannotBeReadGivesTheFallBackTexts) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  ExpectRunsWith(
      [this](const std::filesystem::path& p) {
        WriteLiving("Help\nOne\n");
        ASSERT_EQ(chmod(p.c_str(), 0), 0);
      },
      -1);
}

}  // namespace
