/*
 * Starts the saver with fork and execvp, and learns through a close-on-exec pipe whether exec
 * worked. The object holds the child's pid and a pidfd. Reap collects the exit status, and the
 * destructor reaps only a child that has already ended.
 */
#include "tools/tolvan-idle/SaverProcess.h"

#include <signal.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::unique_ptr<TSaverProcess> TSaverProcess::Start(const std::vector<std::string>& argv, std::string* error) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  // A pipe that exec closes tells the parent whether exec worked.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    *error = std::strerror(errno);
    return nullptr;
  }
  pid_t pid = fork();
  if (pid < 0) {
    *error = std::strerror(errno);
    close(report[0]);
    close(report[1]);
    return nullptr;
  }
  if (pid == 0) {
    sigset_t none;
    sigemptyset(&none);
    // The child starts with an empty signal mask, whatever the parent blocked.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execvp(args[0], args.data());
    int code = errno;
    // Reached only when exec failed: its errno is sent to the parent.
    ssize_t ignored = write(report[1], &code, sizeof code);
    (void)ignored;
    _exit(127);
  }
  close(report[1]);
  int code = 0;
  ssize_t got;
  // Zero bytes means exec closed the write end, so the program started. A read interrupted by
  // EINTR is retried.
  do got = read(report[0], &code, sizeof code);
  while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == ssize_t(sizeof code)) {
    waitpid(pid, nullptr, 0);
    *error = argv[0] + ": " + std::strerror(code);
    return nullptr;
  }
  int pidFd = int(syscall(SYS_pidfd_open, pid, 0));
  if (pidFd < 0) {
    *error = std::string("cannot watch the saver: ") + std::strerror(errno);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return nullptr;
  }
  return std::unique_ptr<TSaverProcess>(new TSaverProcess(pid, pidFd));
}

TSaverProcess::~TSaverProcess() {
  // The saver outlives a watcher that ends (a log-out ends both); only its zombie is ours.
  if (!Reaped_) waitpid(Pid_, nullptr, WNOHANG);
  close(PidFd_);
}

int TSaverProcess::Reap() {
  int status = 0;
  pid_t got;
  do got = waitpid(Pid_, &status, 0);
  while (got < 0 && errno == EINTR);
  Reaped_ = true;
  if (got != Pid_) return -1;
  // A saver ended by SIGTERM (15) gives 143; -1 when waitpid failed.
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
