#pragma once
// Where the watcher learns that the session went idle and that the user came back. Each
// desktop tells it its own way; the watcher sleeps on the source's descriptor and asks it
// what happened when the descriptor wakes it.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <vector>

enum class TIdleEvent {
  Idle,    // no input for the chosen time (inhibited time not counted where the desktop does that)
  Active,  // input after an Idle: the idle period is over
};

// The display or the bus the source listens on went away.
class ESourceLost : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TIdleSource {
 public:
  virtual ~TIdleSource() = default;

  // For messages: "ext-idle-notify-v1", "MIT-SCREEN-SAVER", ...
  virtual const char* Name() const = 0;
  // The descriptor to sleep on (readable means: call Dispatch).
  virtual int Descriptor() const = 0;
  // Whether the session is idle already when the watcher starts (a source that reports only
  // changes would otherwise leave that period unseen).
  virtual bool IdleNow() { return false; }
  // Called before every sleep: sends what is queued.
  virtual void Flush() {}
  // Whether events wait already, read off the descriptor by an earlier request's reply: the
  // descriptor would not wake the watcher for them. Reads nothing that would block.
  virtual bool Queued() { return false; }
  // What happened since the last call. Throws ESourceLost.
  virtual std::vector<TIdleEvent> Dispatch() = 0;

  // The idle time; nullopt asks for the desktop's own (DesktopTimeout, else a default the
  // watcher picked). Applies from the next idle period.
  virtual void SetTimeout(std::optional<std::chrono::seconds> timeout) = 0;
  // The desktop's own idle time where it has one the source follows by itself (X11's server
  // timeout): the watcher then leaves the time to it.
  virtual bool FollowsDesktopTimeout() const { return false; }

  // Right before the saver starts: undo what the desktop did at that moment (X11's blanking).
  virtual void BeforeSaverStart() {}
  // Whether the user gave input since the saver started, for a source that cannot report
  // Active while the saver holds the input (X11 while the server's saver is suspended).
  virtual bool InputSinceSaverStart() { return false; }
  // Another screen saver that owns the session's idleness ("" when none): the watcher then
  // stays out of its way.
  virtual const char* OtherSaver() { return ""; }
  // Why not to start now, beyond what every source checks ("" when nothing stands against it).
  virtual const char* ReasonToStayOut() { return ""; }
};
