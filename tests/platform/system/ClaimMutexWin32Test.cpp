#include "platform/system/ClaimMutexWin32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A name that cannot be turned into the system's wide text claims nothing and finds nothing:
// it never reaches the system as some other name.
TEST(ClaimMutexTest, ANameTheSystemCannotTakeMakesAndFindsNoMutex) {
  const std::string names[] = {
      "Local\\tolvan-test-\xff\xfe",         // not UTF-8
      std::string("Local\\tolvan\0test", 18),  // a NUL inside
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(NewClaimMutex(name), nullptr);
    EXPECT_FALSE(ClaimMutexExists(name));
  }
}

TEST(ClaimMutexTest, AMutexIsFoundWhileItsHandleIsOpen) {
  const std::string name = "Local\\tolvan-test-claim-mutex";
  void* mutex = NewClaimMutex(name);
  ASSERT_NE(mutex, nullptr);
  EXPECT_TRUE(ClaimMutexExists(name));
  EXPECT_EQ(NewClaimMutex(name), nullptr) << "a second mutex of one name";
  CloseHandle(mutex);
  EXPECT_FALSE(ClaimMutexExists(name));
}

}  // namespace
