// fuzz-link: tolvan_system tolvan_core
// The INI reader and editor on arbitrary text: no crash, the text comes back byte for byte,
// a write reads back, and it leaves another key's answer alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/system/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  TIniDocument document(text);
  if (document.Text() != text) std::abort();
  auto other = document.Find("Desktop", "Wallpaper");
  document.Find("ScreenSaver.Tolvan", "PWD");
  if (!document.Set("ScreenSaver.Tolvan", "PWD", "PBKDF2-SHA256$1$00$00")) std::abort();
  TIniDocument written(document.Text());
  if (written.Find("screensaver.tolvan", "pwd") != "PBKDF2-SHA256$1$00$00") std::abort();
  if (written.Find("Desktop", "Wallpaper") != other) std::abort();
  return 0;
}
