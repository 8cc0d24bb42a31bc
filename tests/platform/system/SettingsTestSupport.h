#pragma once
// A private profile folder per test, and small file helpers for the settings tests.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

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
    if (value)
      setenv(Name_, value->c_str(), 1);
    else
      unsetenv(Name_);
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
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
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
      if (entry.is_directory(ignored)) chmod(entry.path().c_str(), 0700);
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
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tolvan-system-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }
  TScopedEnvironment ProfileEnvironment;
};
