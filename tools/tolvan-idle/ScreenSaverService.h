#pragma once
// org.freedesktop.ScreenSaver on the session bus, for sessions where nobody serves it (plain
// X11, wlroots compositors): players and browsers ask it to keep the saver away while a video
// plays. Where the desktop owns the name (KDE, GNOME, xfce4-screensaver) this stays silent.
// The name is taken allowing replacement and never queued for: a desktop that comes later
// takes it, and then this stops serving.

#include <systemd/sd-bus.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class TScreenSaverService {
 public:
  // bus stays the caller's. changed is called when the inhibitors go from some to none.
  TScreenSaverService(sd_bus* bus, std::function<void()> released);
  ~TScreenSaverService();
  TScreenSaverService(const TScreenSaverService&) = delete;
  TScreenSaverService& operator=(const TScreenSaverService&) = delete;

  // Whether we hold the name now.
  bool Serving() const { return Serving_; }
  bool Inhibited() const { return !Inhibits_.empty(); }
  // The saver runs (GetActive, ActiveChanged).
  void SetActive(bool active);

 private:
  struct TInhibit {
    std::string Caller;  // unique bus name
    std::string Application;
  };
  static int Inhibit(sd_bus_message* message, void* data, sd_bus_error* error);
  static int UnInhibit(sd_bus_message* message, void* data, sd_bus_error* error);
  static int SimulateUserActivity(sd_bus_message* message, void* data, sd_bus_error* error);
  static int GetActive(sd_bus_message* message, void* data, sd_bus_error* error);
  static int NameLost(sd_bus_message* message, void* data, sd_bus_error* error);
  static int OwnerChanged(sd_bus_message* message, void* data, sd_bus_error* error);
  void StopServing();
  void Drop(const std::function<bool(const TInhibit&)>& which);

  sd_bus* Bus_;
  std::function<void()> Released_;
  bool Serving_ = false;
  bool Active_ = false;
  uint32_t NextCookie_ = 1;
  std::map<uint32_t, TInhibit> Inhibits_;
  sd_bus_slot* Objects_[2] = {nullptr, nullptr};
  sd_bus_slot* LostMatch_ = nullptr;
  sd_bus_slot* OwnerMatch_ = nullptr;
};
