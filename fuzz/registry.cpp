// fuzz-link: tolvan_system tolvan_core
// The registry-file reader and editor on arbitrary text: no crash, the text comes back byte
// for byte, a write reads back with its type, and it leaves another value's answer alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/system/RegistryDocument.h"

namespace {

bool SameValue(const std::optional<TRegValue>& a, const std::optional<TRegValue>& b) {
  if (!a || !b) return !a && !b;
  return a->Type == b->Type && a->Dword == b->Dword && a->Text == b->Text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* desktop = "HKEY_CURRENT_USER\\Control Panel\\desktop";
  std::string text(reinterpret_cast<const char*>(data), size);
  TRegistryDocument document(text);
  if (document.Text() != text) std::abort();
  auto other = document.Find(desktop, "Wallpaper");
  document.KeyExists("HKEY_CURRENT_USER\\Control Panel");
  if (!document.Set(desktop, "ScreenSaveUsePassword", {TRegDataType::Dword, 0, {}})) std::abort();
  TRegistryDocument written(document.Text());
  auto value = written.Find("hkey_current_user\\control panel\\DESKTOP", "screensaveusepassword");
  if (!value || value->Type != TRegDataType::Dword || value->Dword != 0) std::abort();
  if (!SameValue(written.Find(desktop, "Wallpaper"), other)) std::abort();
  if (!written.KeyExists("HKEY_CURRENT_USER\\Control Panel")) std::abort();
  return 0;
}
