#pragma once
// The watcher's loop: waits for the session to go idle, starts the saver, waits for it to end,
// and watches again. One start per idle period at most: a saver that ends without input (a
// crash, a kill) comes back only after the user has been active and idle again.

#include <systemd/sd-bus.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/tolvan-idle/IdleSource.h"
#include "tools/tolvan-idle/SaverProcess.h"
#include "tools/tolvan-idle/ScreenSaverService.h"

struct TWatchOptions {
  std::optional<std::chrono::seconds> IdleSeconds;  // --idle-seconds, above control.ini
  std::vector<std::string> Saver;                   // what to start
  bool Verbose = false;                             // a line for every start and end
};

class TWatcher {
 public:
  // bus may be null (no session bus): D-Bus inhibitors then have nowhere to go.
  TWatcher(TWatchOptions options, std::unique_ptr<TIdleSource> source, sd_bus* bus);
  ~TWatcher();

  // Until a signal ends it (0) or the display or the bus goes away (1, with a line).
  int Run();

 private:
  void OnIdle();
  void OnActive();
  void OnSaverEnded();
  void TryStart();
  // Arms the source with the time the options and control.ini give now.
  void Arm();
  void Say(const std::string& line);       // always
  void SayOnce(const std::string& line);   // once per text
  void Tell(const std::string& line);      // with --verbose

  TWatchOptions Options_;
  std::unique_ptr<TIdleSource> Source_;
  sd_bus* Bus_;
  std::unique_ptr<TScreenSaverService> Service_;
  std::unique_ptr<TSaverProcess> Saver_;
  bool Idle_ = false;        // the session is in an idle period
  bool PeriodUsed_ = false;  // this period has had its start (or its reason not to)
  bool RetryStart_ = false;  // an inhibitor let go while idle
  std::string LastComplaints_;
  std::set<std::string> Said_;
};
