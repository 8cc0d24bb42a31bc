#pragma once
// The saver the watcher started: a child process it sleeps on through a pidfd, so its end
// wakes the same poll as everything else.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

class TSaverProcess {
 public:
  // Starts argv (argv[0] looked up on PATH when it has no slash); null when it cannot.
  static std::unique_ptr<TSaverProcess> Start(const std::vector<std::string>& argv, std::string* error);
  ~TSaverProcess();
  TSaverProcess(const TSaverProcess&) = delete;
  TSaverProcess& operator=(const TSaverProcess&) = delete;

  pid_t Pid() const { return Pid_; }
  // Readable once the process has ended.
  int Descriptor() const { return PidFd_; }
  // Reaps it: its exit code, 128 + signal when a signal ended it.
  int Reap();

 private:
  TSaverProcess(pid_t pid, int pidFd) : Pid_(pid), PidFd_(pidFd) {}
  pid_t Pid_;
  int PidFd_;
  bool Reaped_ = false;
};
