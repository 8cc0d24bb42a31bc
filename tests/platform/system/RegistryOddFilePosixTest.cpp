// registry.reg files that are not registry files of ours. The saver reads the file at every
// start, so none of them may block it, and a key inside a file we do not take as ours must
// not count: an oversized file that starts with "ScreenSaveUsePassword"=dword:0 would
// otherwise switch the password prompt off.

#include <sys/stat.h>

#include <functional>

#include "platform/system/Registry.h"
#include "platform/system/SettingsFile.h"
#include "tests/platform/system/SettingsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::string kDesktopZero =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\desktop]\n\"ScreenSaveUsePassword\"=dword:00000000\n";

class RegistryOddFileTest : public SettingsTest {};

TEST_F(RegistryOddFileTest, OddFilesNeverBlockAndThoseNotOursAreKept) {
  struct TCase {
    const char* Label;
    std::function<void(const fs::path&)> Make;
    bool Unusable;  // read as empty and never replaced
    bool KeyOpens;
  };
  const TCase cases[] = {
      {"a FIFO without a writer", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }, true, false},
      {"oversized, the key at its top",
       [](const fs::path& p) { WriteWholeFile(p, kDesktopZero + std::string(kMaxSettingsFileSize, ';')); },
       true, false},
      {"a megabyte of line breaks", [](const fs::path& p) { WriteWholeFile(p, std::string(kMaxSettingsFileSize, '\n')); },
       false, false},
      {"binary bytes before the key",
       [](const fs::path& p) {
         std::string bytes;
         for (int b = 255; b >= 0; --b) bytes += char(b);
         WriteWholeFile(p, bytes + "\n" + kDesktopZero);
       },
       false, true},
      {"NUL inside the key line",
       [](const fs::path& p) {
         WriteWholeFile(p, "REGEDIT4\n[HKEY_CURRENT_USER\\Control Panel\0\\desktop]\n\"ScreenSaveUsePassword\"=dword:0\n"s);
       },
       false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    MakeProfile();
    const fs::path path = InProfile("registry.reg");
    fs::remove_all(path);
    c.Make(path);
    const auto before = fs::status(path).type();
    const auto size = fs::is_regular_file(path) ? fs::file_size(path) : 0;

    TRegistry registry;
    EXPECT_EQ(registry.OpenKey("Control Panel\\desktop", false), c.KeyOpens);
    if (c.KeyOpens) {
      EXPECT_EQ(registry.ReadInteger("ScreenSaveUsePassword"), 0);
    }
    if (!c.Unusable) continue;
    EXPECT_FALSE(registry.OpenKey("Control Panel\\desktop", true)) << "a file not ours was replaced";
    EXPECT_EQ(fs::status(path).type(), before);
    if (fs::is_regular_file(path)) {
      EXPECT_EQ(fs::file_size(path), size);
    }
  }
}

}  // namespace
