/*
 * Runs one poll loop over a signalfd, the idle source's connection, the session bus and the
 * running saver. Idle events lead to TryStart. Active events reopen the period and re-arm the
 * timeout. TryStart checks IdleWatch, D-Bus inhibitors, the source's reason, KDE's inhibition and
 * logind's lock in that order. Each refusal spends the period except an inhibitor, whose release
 * sets RetryStart_ so the start is tried again at the top of the loop.
 */
#include "tools/tolvan-idle/Watcher.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tools/tolvan-idle/ActivationToken.h"
#include "tools/tolvan-idle/SessionChecks.h"
#include "tools/tolvan-idle/WatchSettings.h"

TWatcher::TWatcher(TWatchOptions options, std::unique_ptr<TIdleSource> source, sd_bus* bus)
    : Options_(std::move(options)), Source_(std::move(source)), Bus_(bus) {
  if (Bus_ != nullptr) {
    // The callback only sets a flag. TryStart then runs from the loop, not from inside
    // sd_bus_process's dispatch.
    Service_ = std::make_unique<TScreenSaverService>(Bus_, [this] { RetryStart_ = true; });
    Tell(Service_->Serving() ? "serving org.freedesktop.ScreenSaver"
                             : "org.freedesktop.ScreenSaver has an owner already: leaving it to it");
  }
  Arm();
  Tell(std::string("watching idleness through ") + Source_->Name());
}

TWatcher::~TWatcher() = default;

void TWatcher::Say(const std::string& line) { std::fprintf(stderr, "tolvan-idle: %s\n", line.c_str()); }
void TWatcher::SayOnce(const std::string& line) {
  // insert reports true only the first time a text is seen. Repeats stay silent for the watcher's
  // whole life.
  if (Said_.insert(line).second) Say(line);
}
void TWatcher::Tell(const std::string& line) {
  if (Options_.Verbose) Say(line);
}

void TWatcher::Arm() {
  TWatchSettings settings = ReadWatchSettings();
  // Complaints are printed only when they differ from the last ones, so an unchanged bad file is
  // reported once.
  if (settings.Complaints != LastComplaints_) {
    LastComplaints_ = settings.Complaints;
    if (!settings.Complaints.empty()) std::fprintf(stderr, "tolvan-idle: %s", settings.Complaints.c_str());
  }
  // --idle-seconds wins over control.ini. With neither, the source gets nullopt and uses its own
  // default.
  Source_->SetTimeout(Options_.IdleSeconds ? Options_.IdleSeconds : settings.IdleTime);
}

void TWatcher::OnIdle() {
  Idle_ = true;
  Tell("the session is idle");
  TryStart();
}

void TWatcher::OnActive() {
  Tell("the session is active");
  Idle_ = false;
  // Clearing this lets the next idle period have its start.
  PeriodUsed_ = false;
  // Between periods: a changed control.ini counts from the next one.
  Arm();
}

void TWatcher::TryStart() {
  // Retries can arrive while the session is active or a saver runs, hence all three guards.
  if (!Idle_ || PeriodUsed_ || Saver_) return;
  TWatchSettings settings = ReadWatchSettings();
  if (!settings.Watch) {
    PeriodUsed_ = true;
    return SayOnce("IdleWatch=0 in control.ini: starting nothing");
  }
  // An inhibitor keeps the period open: when it lets go while the session is still idle,
  // the saver starts then.
  if (Service_ && Service_->Inhibited()) return Tell("an inhibitor keeps the saver away");
  const char* reason = Source_->ReasonToStayOut();
  // Each later check is a bus call that may wait up to two seconds. These are made only when the
  // cheaper checks found nothing.
  if (*reason == '\0' && KdeInhibitsScreen(Bus_)) reason = "KDE's power management holds an inhibition";
  if (*reason == '\0' && SessionIsLocked()) reason = "the session is locked";
  if (*reason != '\0') {
    PeriodUsed_ = true;
    return Tell(std::string("not starting: ") + reason);
  }
  // Spent before the start, so a failed start is not retried in the same period.
  PeriodUsed_ = true;
  Source_->BeforeSaverStart();
  // Where the compositor hands out activation tokens, the saver gets one: the user's window
  // may hold the focus, and the saver needs the keyboard to end on a key.
  std::string token = RequestActivationToken();
  // Set only around the start and removed after it, so a token is never left for a later start.
  if (!token.empty()) setenv("XDG_ACTIVATION_TOKEN", token.c_str(), 1);
  std::string error;
  Saver_ = TSaverProcess::Start(Options_.Saver, &error);
  unsetenv("XDG_ACTIVATION_TOKEN");
  if (!Saver_) return SayOnce("cannot start the saver: " + error);
  if (Service_) Service_->SetActive(true);
  Tell("started the saver (pid " + std::to_string(Saver_->Pid()) + ")");
}

void TWatcher::OnSaverEnded() {
  int code = Saver_->Reap();
  Tell("the saver ended (" + std::to_string(code) + ")");
  Saver_.reset();
  if (Service_) Service_->SetActive(false);
  // Input during the saver's run counts as activity and reopens the period. A crash or kill leaves
  // the period spent.
  if (Source_->InputSinceSaverStart()) OnActive();
}

int TWatcher::Run() {
  if (const char* other = Source_->OtherSaver(); *other != '\0') {
    Say(std::string(other) + ": starting nothing");
    return 0;
  }
  // A period already under way at startup is handled at once.
  if (Source_->IdleNow()) OnIdle();
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, signal);
  // Blocked, so these signals arrive only through signalFd, which poll watches.
  sigprocmask(SIG_BLOCK, &signals, nullptr);
  int signalFd = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
  try {
    for (;;) {
      if (RetryStart_) {
        RetryStart_ = false;
        TryStart();
      }
      Source_->Flush();
      bool queued = Source_->Queued();
      // Unused slots keep fd -1, which poll ignores.
      pollfd fds[4] = {{signalFd, POLLIN, 0}, {Source_->Descriptor(), POLLIN, 0}, {-1, 0, 0}, {-1, POLLIN, 0}};
      int timeout = -1;
      if (Bus_ != nullptr) {
        sd_bus_flush(Bus_);
        fds[2] = {sd_bus_get_fd(Bus_), short(sd_bus_get_events(Bus_)), 0};
        // The bus's own deadline (a reply it waits for), not a timer of ours.
        uint64_t until = 0;
        if (sd_bus_get_timeout(Bus_, &until) >= 0 && until != UINT64_MAX) {
          timespec now{};
          clock_gettime(CLOCK_MONOTONIC, &now);
          uint64_t nowUs = uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec) / 1000;
          // Rounds up so poll never wakes before the deadline. Example: 500 us left gives (500 +
          // 999) / 1000 = 1 ms.
          timeout = until <= nowUs ? 0 : int((until - nowUs + 999) / 1000);
        }
      }
      if (queued) timeout = 0;
      if (Saver_) fds[3].fd = Saver_->Descriptor();
      // A failed poll, such as one interrupted, just goes round again.
      if (poll(fds, 4, timeout) < 0) continue;
      if (fds[0].revents != 0) {
        close(signalFd);
        return 0;
      }
      if (queued || fds[1].revents != 0)
        for (TIdleEvent event : Source_->Dispatch()) event == TIdleEvent::Idle ? OnIdle() : OnActive();
      if (Bus_ != nullptr) {
        int r;
        // Each call handles one message. The loop stops at 0, when nothing more is pending.
        while ((r = sd_bus_process(Bus_, nullptr)) > 0) {
        }
        // Turned into ESourceLost so a lost bus leaves through the same exit path as a lost
        // display.
        if (r < 0) throw ESourceLost("lost the connection to the session bus");
      }
      if (Saver_ && fds[3].revents != 0) OnSaverEnded();
    }
  } catch (const ESourceLost& lost) {
    close(signalFd);
    Say(lost.what());
    return 1;
  }
}
