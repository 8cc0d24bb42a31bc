/*
 * Holds the process-wide backend registry, the display-use setting and the installed backend.
 * ChosenBackendName picks a name, CreateBackend runs its factory, and SelectBackend installs the
 * result.
 */
#include "platform/ui/Backend.h"

#include <cstdlib>
#include <map>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/ui/BackendHolder.h"

namespace {

// Function-local statics are built on first use, so registrations made by static initialisers
// before main find the map ready.
std::map<std::string, TBackendFactory>& Factories() {
  static std::map<std::string, TBackendFactory> factories;
  return factories;
}

// The names in the order they were first registered: the order of preference.
std::vector<std::string>& Preference() {
  static std::vector<std::string> names;
  return names;
}

TDisplayUse& Use() {
  // The use is Windows until SetDisplayUse says otherwise.
  static TDisplayUse use = TDisplayUse::Windows;
  return use;
}

}  // namespace

void RegisterBackend(const std::string& name, TBackendFactory factory) {
  // Only a new name joins the preference order; a repeat replaces its factory in place.
  if (Factories().count(name) == 0) Preference().push_back(name);
  Factories()[name] = std::move(factory);
}

std::string PreferredBackendName() { return Preference().empty() ? std::string() : Preference().front(); }

bool IsBackendRegistered(const std::string& name) { return Factories().count(name) != 0; }

std::string ChosenBackendName(const std::string& programDefault) {
  const char* chosen = std::getenv("TOLVAN_BACKEND");
  // An empty variable counts as unset.
  if (chosen != nullptr && *chosen != '\0') return chosen;
  return programDefault;
}

void SetDisplayUse(TDisplayUse use) { Use() = use; }

TDisplayUse DisplayUse() { return Use(); }

std::unique_ptr<TBackend> CreateBackend(const std::string& name) {
  // An empty name is what PreferredBackendName gives when nothing is registered, hence its own
  // message.
  if (name.empty()) throw Exception("No backend is registered");
  auto it = Factories().find(name);
  if (it == Factories().end()) throw Exception("Unknown backend: " + name);
  return it->second();
}

void SelectBackend(const std::string& name) { InstallBackend(CreateBackend(name)); }

// The assignment destroys the previously installed backend.
void InstallBackend(std::unique_ptr<TBackend> backend) { InstalledBackend() = std::move(backend); }

TBackend* CurrentBackend() { return InstalledBackend().get(); }
