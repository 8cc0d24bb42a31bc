#include "platform/backends/common/QuitSignals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

constexpr char kSignalled = 's';
constexpr char kStop = 'q';
constexpr int kQuitSignals[] = {SIGTERM, SIGINT};

volatile int WakePipe = -1;
struct sigaction PreviousActions[2];

void OnQuitSignal(int) {
  int saved = errno;
  char byte = kSignalled;
  // Nothing useful can be done about a full pipe: a wake-up is already pending then.
  [[maybe_unused]] ssize_t written = write(WakePipe, &byte, 1);
  errno = saved;
}

}  // namespace

TQuitSignals::TQuitSignals(std::function<void()> onSignal) : OnSignal_(std::move(onSignal)) {
  // The handler has one pipe to write to and the previous handlers one place to wait in.
  if (WakePipe != -1) throw std::logic_error("the quit signals are already watched");
  if (pipe2(Pipe_, O_CLOEXEC) != 0) throw std::runtime_error("cannot make the signal pipe");
  fcntl(Pipe_[1], F_SETFL, O_NONBLOCK);
  WakePipe = Pipe_[1];

  // The watcher takes no signals itself, so a handler never interrupts its read.
  sigset_t all, previousMask;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previousMask);
  Watcher_ = std::thread([this] { Watch(); });
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);

  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int i = 0; i < 2; ++i) sigaction(kQuitSignals[i], &action, &PreviousActions[i]);
}

TQuitSignals::~TQuitSignals() {
  for (int i = 0; i < 2; ++i) sigaction(kQuitSignals[i], &PreviousActions[i], nullptr);
  char byte = kStop;
  while (write(Pipe_[1], &byte, 1) < 0 && errno == EINTR) {
  }
  Watcher_.join();
  WakePipe = -1;
  close(Pipe_[0]);
  close(Pipe_[1]);
}

void TQuitSignals::Watch() {
  for (;;) {
    char byte = 0;
    ssize_t got = read(Pipe_[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || byte == kStop) return;
    OnSignal_();
  }
}
