// The change-password dialog when the disk refuses the new control.ini, made with a POSIX
// file size limit.

#include <signal.h>
#include <sys/resource.h>

#include "tests/app/ChangePasswordTestSupport.h"

namespace {

// A file size limit makes the disk refuse the new file the way a full disk does, even for
// root, while the old file stays readable.
class TDiskRefusesWrites {
 public:
  TDiskRefusesWrites() {
    getrlimit(RLIMIT_FSIZE, &Saved_);
    OldSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit tight{8, Saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &tight);
  }
  ~TDiskRefusesWrites() {
    setrlimit(RLIMIT_FSIZE, &Saved_);
    signal(SIGXFSZ, OldSignal_);
  }
  TDiskRefusesWrites(const TDiskRefusesWrites&) = delete;
  TDiskRefusesWrites& operator=(const TDiskRefusesWrites&) = delete;

 private:
  rlimit Saved_{};
  sighandler_t OldSignal_;
};

TEST_F(ChangePasswordTest, WriteFailureShowsTheErrorAndKeepsDialogAndFile) {
  const std::string old = MakeStoredPassword("old");
  const std::string before = "[ScreenSaver.Tolvan]\nPWD=" + old + "\n";
  WriteControlIni(before);
  TfrmChangePassword* d = Open();
  Typed("old");
  Pressed(VK_TAB);
  Typed("new");
  Pressed(VK_TAB);
  Typed("new");
  {
    TDiskRefusesWrites full;
    ClickOK(*d);
  }
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Text, "Unable to write to control.ini.");
  EXPECT_EQ(Boxes.Shown[0].Icon, "error");
  EXPECT_TRUE(d->Visible());
  EXPECT_EQ(ControlIni(), before);
  EXPECT_EQ(d->StoredPassword, old);
  EXPECT_EQ(EntriesIn(Profile), 1u) << "a temporary file was left behind";

  // Nothing typed was lost: OK again once the disk has room.
  ClickOK(*d);
  EXPECT_EQ(Boxes.Shown.back(), kChanged);
  EXPECT_TRUE(PasswordMatches("new", ReadStoredPassword()));
}

}  // namespace
