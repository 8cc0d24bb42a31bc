/*
 * Gets an xdg-activation token over a Wayland connection of its own. A roundtrip lets OnGlobal
 * bind the compositor's activation global into a TAsk. The token is then requested and committed,
 * and the display is dispatched until OnDone stores the string. Everything is destroyed and the
 * connection closed afterwards, and every failure leaves the token empty.
 */
#include "tools/tolvan-idle/ActivationToken.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

#include "xdg-activation-v1-client-protocol.h"

namespace {

struct TAsk {
  xdg_activation_v1* Activation = nullptr;
  std::string Token;
  bool Done = false;
};

void OnGlobal(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t) {
  auto* ask = static_cast<TAsk*>(Data);
  // Only the first activation global is bound, at version 1.
  if (std::strcmp(Interface, xdg_activation_v1_interface.name) == 0 && ask->Activation == nullptr)
    ask->Activation = static_cast<xdg_activation_v1*>(wl_registry_bind(Registry, Name, &xdg_activation_v1_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

void OnDone(void* Data, xdg_activation_token_v1*, const char* Token) {
  auto* ask = static_cast<TAsk*>(Data);
  ask->Token = Token;
  ask->Done = true;
}

}  // namespace

// A connection of its own for the one question: the idle source's may be another
// compositor's protocol or none (mutter's idleness comes over D-Bus).
std::string RequestActivationToken() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  // Checked here because wl_display_connect(nullptr) would otherwise fall back to a default socket
  // name.
  if (name == nullptr || *name == '\0') return "";
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return "";
  TAsk ask;
  wl_registry* registry = wl_display_get_registry(display);
  static const wl_registry_listener registryListener = {OnGlobal, OnGlobalRemove};
  wl_registry_add_listener(registry, &registryListener, &ask);
  // The roundtrip is what delivers the registry's globals, so Activation can be set only after it.
  if (wl_display_roundtrip(display) >= 0 && ask.Activation != nullptr) {
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(ask.Activation);
    static const xdg_activation_token_v1_listener tokenListener = {OnDone};
    xdg_activation_token_v1_add_listener(token, &tokenListener, &ask);
    xdg_activation_token_v1_set_app_id(token, "tolvan-saver");
    xdg_activation_token_v1_commit(token);
    // Ends on OnDone or on a dispatch error; after an error Token stays empty.
    while (!ask.Done && wl_display_dispatch(display) >= 0) {
    }
    xdg_activation_token_v1_destroy(token);
  }
  if (ask.Activation != nullptr) xdg_activation_v1_destroy(ask.Activation);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return ask.Token;
}
