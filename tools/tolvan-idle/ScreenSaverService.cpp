#include "tools/tolvan-idle/ScreenSaverService.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* kName = "org.freedesktop.ScreenSaver";
constexpr const char* kInterface = "org.freedesktop.ScreenSaver";
// Programs use either path; both have been the documented one at some time.
constexpr const char* kPaths[2] = {"/org/freedesktop/ScreenSaver", "/ScreenSaver"};

}  // namespace

TScreenSaverService::TScreenSaverService(sd_bus* bus, std::function<void()> released)
    : Bus_(bus), Released_(std::move(released)) {
  static const sd_bus_vtable vtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Inhibit", "ss", "u", Inhibit, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("UnInhibit", "u", "", UnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("SimulateUserActivity", "", "", SimulateUserActivity, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("GetActive", "", "b", GetActive, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_SIGNAL("ActiveChanged", "b", 0),
      SD_BUS_VTABLE_END};
  // The matches come first, so that no caller can leave between its Inhibit and our watch.
  if (sd_bus_match_signal(Bus_, &LostMatch_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameLost", NameLost, this) < 0 ||
      sd_bus_match_signal(Bus_, &OwnerMatch_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus", "NameOwnerChanged", OwnerChanged, this) < 0)
    return;
  for (int i = 0; i < 2; ++i)
    if (sd_bus_add_object_vtable(Bus_, &Objects_[i], kPaths[i], kInterface, vtable, this) < 0) {
      StopServing();
      return;
    }
  // No SD_BUS_NAME_QUEUE: when someone has it, we do not wait in line for it.
  Serving_ = sd_bus_request_name(Bus_, kName, SD_BUS_NAME_ALLOW_REPLACEMENT) >= 0;
  if (!Serving_) StopServing();
}

TScreenSaverService::~TScreenSaverService() {
  if (Serving_) sd_bus_release_name(Bus_, kName);
  StopServing();
  sd_bus_slot_unref(LostMatch_);
  sd_bus_slot_unref(OwnerMatch_);
}

void TScreenSaverService::StopServing() {
  Serving_ = false;
  for (sd_bus_slot*& slot : Objects_) slot = sd_bus_slot_unref(slot);
  Drop([](const TInhibit&) { return true; });
}

void TScreenSaverService::Drop(const std::function<bool(const TInhibit&)>& which) {
  bool had = !Inhibits_.empty();
  for (auto it = Inhibits_.begin(); it != Inhibits_.end();) it = which(it->second) ? Inhibits_.erase(it) : std::next(it);
  if (had && Inhibits_.empty() && Released_) Released_();
}

void TScreenSaverService::SetActive(bool active) {
  if (active == Active_) return;
  Active_ = active;
  if (!Serving_) return;
  for (const char* path : kPaths) sd_bus_emit_signal(Bus_, path, kInterface, "ActiveChanged", "b", int(active));
}

int TScreenSaverService::Inhibit(sd_bus_message* message, void* data, sd_bus_error*) {
  auto* self = static_cast<TScreenSaverService*>(data);
  const char *application = nullptr, *reason = nullptr;
  int r = sd_bus_message_read(message, "ss", &application, &reason);
  if (r < 0) return r;
  const char* sender = sd_bus_message_get_sender(message);
  uint32_t cookie = self->NextCookie_++;
  if (cookie == 0) cookie = self->NextCookie_++;
  self->Inhibits_[cookie] = TInhibit{sender != nullptr ? sender : "", application};
  return sd_bus_reply_method_return(message, "u", cookie);
}

int TScreenSaverService::UnInhibit(sd_bus_message* message, void* data, sd_bus_error*) {
  auto* self = static_cast<TScreenSaverService*>(data);
  uint32_t cookie = 0;
  int r = sd_bus_message_read(message, "u", &cookie);
  if (r < 0) return r;
  const char* sender = sd_bus_message_get_sender(message);
  // Only its own: a cookie is a small number another program could guess.
  auto found = self->Inhibits_.find(cookie);
  if (found != self->Inhibits_.end() && sender != nullptr && found->second.Caller == sender) {
    self->Inhibits_.erase(found);
    if (self->Inhibits_.empty() && self->Released_) self->Released_();
  }
  return sd_bus_reply_method_return(message, "");
}

// Input that did not go through the display: the idle time belongs to the desktop, which we
// do not touch, so there is nothing to do but answer.
int TScreenSaverService::SimulateUserActivity(sd_bus_message* message, void*, sd_bus_error*) {
  return sd_bus_reply_method_return(message, "");
}

int TScreenSaverService::GetActive(sd_bus_message* message, void* data, sd_bus_error*) {
  return sd_bus_reply_method_return(message, "b", int(static_cast<TScreenSaverService*>(data)->Active_));
}

int TScreenSaverService::NameLost(sd_bus_message* message, void* data, sd_bus_error*) {
  auto* self = static_cast<TScreenSaverService*>(data);
  const char* name = nullptr;
  if (sd_bus_message_read(message, "s", &name) >= 0 && name != nullptr && std::strcmp(name, kName) == 0)
    self->StopServing();
  return 0;
}

// An inhibit ends with its caller's connection: a player that crashes keeps nothing away.
int TScreenSaverService::OwnerChanged(sd_bus_message* message, void* data, sd_bus_error*) {
  auto* self = static_cast<TScreenSaverService*>(data);
  const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
  if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0 || name == nullptr) return 0;
  if (name[0] != ':' || (newOwner != nullptr && newOwner[0] != '\0')) return 0;
  std::string gone = name;
  self->Drop([&](const TInhibit& inhibit) { return inhibit.Caller == gone; });
  return 0;
}
