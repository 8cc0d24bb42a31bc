/*
 * Works out the program's scale factor. A factor given to UseScaleFactor wins; otherwise
 * ChooseScaleFactor weighs the control.ini setting, two environment variables and the backend's
 * desktop DPI, in that order. An embedded run then passes the result through EmbeddedScaleFactor
 * with the screen size, even when the factor was chosen.
 */
#include "app/DisplayScale.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "app/PasswordStore.h"
#include "platform/system/IniFiles.h"
#include "platform/ui/Backend.h"
#include "platform/ui/ScaleFactor.h"

namespace {

std::optional<int32_t>& ChosenFactor() {
  static std::optional<int32_t> factor;
  return factor;
}

std::string Setting() {
  try {
    return TIniFile(kPasswordFileName).ReadString(kPasswordSection, kScaleKey, "");
  } catch (const std::exception&) {
    return {};  // unreadable: the desktop decides
  }
}

const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads as an empty string, the same as one set to nothing.
  return value != nullptr ? value : "";
}

}  // namespace

int32_t ProgramScaleFactor(bool Embedded) {
  TBackend* backend = CurrentBackend();
  int32_t factor = 1;
  if (ChosenFactor()) {
    factor = *ChosenFactor();
  } else {
    const std::string setting = Setting();
    const std::string dpi = backend != nullptr ? backend->DesktopDpi() : std::string();
    factor = ChooseScaleFactor({setting, Environment("GDK_SCALE"), Environment("QT_SCALE_FACTOR"), dpi});
  }
  if (Embedded && backend != nullptr) factor = EmbeddedScaleFactor(factor, backend->ScreenSize());
  return factor;
}

void UseScaleFactor(std::optional<int32_t> Factor) { ChosenFactor() = Factor; }
