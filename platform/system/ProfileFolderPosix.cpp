/*
 * Finds the Linux settings folder from the environment and creates folders for it that only the
 * owner can use. ProfileFolder takes TOLVAN_CONFIG_DIR first, then an absolute XDG_CONFIG_HOME,
 * then the home folder's .config. HomeFolder falls back to the password database when HOME is
 * empty. MakeFolderPrivate recurses up to the first folder that exists and creates each missing
 * level on the way back down.
 */
#include "platform/system/ProfileFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = EnvironmentValue("HOME");
  if (!home.empty()) return home;
  // Daemons that start the saver sometimes run with a bare environment.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

const char* const kPathSeparators = "/";

std::string ProfileFolder() {
  std::string own = EnvironmentValue("TOLVAN_CONFIG_DIR");
  if (!own.empty()) return own;
  std::string configHome = EnvironmentValue("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME falls back to $HOME/.config, the same as an unset one.
  if (configHome.empty() || configHome.front() != '/') {
    std::string home = HomeFolder();
    if (home.empty()) return {};
    configHome = home + "/.config";
  }
  return configHome + "/tolvan-saver";
}

bool MakeFolderPrivate(const std::string& folder) {
  if (folder.empty()) return false;
  if (IsFolder(folder)) return true;
  std::string::size_type slash = folder.find_last_of('/');
  // A slash at 0 stops the recursion at the root: for "/a" the parent "/" is never tried. For
  // "/home/u/.config/tolvan-saver" with only /home/u present, .config is made first, then
  // tolvan-saver.
  if (slash != std::string::npos && slash > 0 && !MakeFolderPrivate(folder.substr(0, slash)))
    return false;
  // EEXIST with a folder now in place means another process made it meanwhile, which counts as
  // success.
  if (mkdir(folder.c_str(), 0700) != 0) return errno == EEXIST && IsFolder(folder);
  // The umask may have taken bits we need; the settings are nobody else's business either way.
  return chmod(folder.c_str(), 0700) == 0;
}
