// Rule-lines files only POSIX systems make: none may block the reading, and each gives the
// fall-back texts.

#include <sys/stat.h>
#include <unistd.h>

#include "tests/app/RuleLinesTestSupport.h"

namespace {

TEST_F(RuleLinesFile, AFifoOrADeviceGivesTheFallBackTexts) {
  ASSERT_EQ(mkfifo((Folder + "/fifo").c_str(), 0644), 0);
  for (const std::string& path : {Folder + "/fifo", std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    ExpectFallBack(ReadRuleLinesFile(path));
  }
}

TEST_F(RuleLinesFile, AFileWithoutReadPermissionGivesTheFallBackTexts) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  Write("Help\nOne\n");
  ASSERT_EQ(chmod(Path.c_str(), 0), 0);
  ExpectFallBack(ReadRuleLinesFile(Path));
}

}  // namespace
