#pragma once
// A private profile folder per test, and small file helpers for the settings tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/system/IniFiles.h"

// Sets or unsets an environment variable for one scope.
class TScopedEnvironment {
 public:
  TScopedEnvironment(const char* name, const std::optional<std::string>& value) : Name_(name) {
    if (const char* old = std::getenv(name)) Old_ = old;
    Apply(value);
  }
  ~TScopedEnvironment() { Apply(Old_); }
  TScopedEnvironment(const TScopedEnvironment&) = delete;
  TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
#ifdef _WIN32
    // The wide call, so that a UTF-8 value arrives as the text it is rather than in the ANSI
    // code page. An empty value removes the variable there, so an empty one cannot be set.
    std::wstring name = std::filesystem::u8path(Name_).wstring();
    _wputenv_s(name.c_str(), value ? std::filesystem::u8path(*value).wstring().c_str() : L"");
#else
    if (value)
      setenv(Name_, value->c_str(), 1);
    else
      unsetenv(Name_);
#endif
  }
  const char* Name_;
  std::optional<std::string> Old_;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline unsigned ModeOf(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(path, error);
  return error ? 0 : unsigned(status.permissions()) & 07777;
}

// Every test gets an empty profile folder of its own, set through TOLVAN_CONFIG_DIR.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest()
      : Root(MakeRoot()),
        Profile(Root / "profile"),
        ProfileEnvironment("TOLVAN_CONFIG_DIR", Profile.string()) {}
  ~SettingsTest() override {
    // Tests may leave read-only folders behind; make them removable again.
    std::error_code ignored;
    for (auto& entry : std::filesystem::recursive_directory_iterator(Root, ignored))
      if (entry.is_directory(ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Root, ignored);
  }

  void MakeProfile() { std::filesystem::create_directories(Profile); }
  std::filesystem::path InProfile(const std::string& name) const { return Profile / name; }
  // The folder's entries other than the ones named: left-over temporary files show up here.
  std::size_t EntriesIn(const std::filesystem::path& folder) const {
    std::size_t count = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
  }

  std::filesystem::path Root;
  std::filesystem::path Profile;

 private:
  static std::filesystem::path MakeRoot() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::path root = std::filesystem::temp_directory_path() /
                                   ("tolvan-system-" + std::to_string(random()));
      // False when it exists already: somebody else's.
      if (std::filesystem::create_directory(root)) return root;
    }
    throw std::runtime_error("no temporary folder could be made");
  }
  TScopedEnvironment ProfileEnvironment;
};

// An existing file that is not a readable settings file: it reads as the default and a
// write raises and leaves it as it was.
struct TOddFile {
  const char* Label;
  std::function<void(const std::filesystem::path&)> Make;
  std::function<bool(const std::filesystem::path&)> StillThere;
};

class IniFileTestBase : public SettingsTest {
 protected:
  // What the write raised, or "" when it did not raise.
  static std::string WriteError(TIniFile& ini, const std::string& section, const std::string& key,
                                const std::string& value) {
    try {
      ini.WriteString(section, key, value);
    } catch (const EIniFileException& error) {
      return error.Message;
    }
    return "";
  }

  void ExpectOddFileKept(const TOddFile& c) {
    std::filesystem::path path = Root / c.Label;
    c.Make(path);
    TIniFile ini(path.string());
    EXPECT_EQ(ini.ReadString("S", "K", "default"), "default") << c.Label;
    EXPECT_EQ(WriteError(ini, "S", "K", "v"), "Unable to write to " + path.string()) << c.Label;
    EXPECT_TRUE(c.StillThere(path)) << c.Label;
  }
};
