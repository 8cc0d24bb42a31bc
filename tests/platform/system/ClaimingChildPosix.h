#pragma once
// A child process that holds a claim: a fork of the test.

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/system/InstanceClaim.h"

inline long TestProcessId() { return long(getpid()); }

// A child process that claims the title, reports, and waits to be killed.
class TClaimingChild {
 public:
  explicit TClaimingChild(const std::string& title) {
    int ready[2];
    if (pipe(ready) != 0) return;
    Pid_ = fork();
    if (Pid_ == 0) {
      close(ready[0]);
      auto claim = TInstanceClaim::Claim(title);
      char answer = claim ? 'y' : 'n';
      [[maybe_unused]] auto written = write(ready[1], &answer, 1);
      for (;;) pause();
    }
    close(ready[1]);
    char answer = 0;
    Claimed_ = read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
  }
  ~TClaimingChild() { Kill(); }

  bool Claimed() const { return Claimed_; }
  void Kill() {
    if (Pid_ <= 0) return;
    kill(Pid_, SIGKILL);
    waitpid(Pid_, nullptr, 0);
    Pid_ = -1;
  }

 private:
  pid_t Pid_ = -1;
  bool Claimed_ = false;
};
