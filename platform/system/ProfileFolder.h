#pragma once
// Where the settings files live. A bare name such as "control.ini" stands for a file in the
// user's profile folder, the way the classic profile functions put bare names in one
// system folder; a name with a slash is a path and is used as given.

#include <string>

// $TOLVAN_CONFIG_DIR when set and not empty, else ${XDG_CONFIG_HOME:-$HOME/.config}/tolvan-saver
// (a relative XDG_CONFIG_HOME is ignored, as the XDG rules say). Empty when no home folder
// can be found; every file of such a folder then reads as empty and cannot be written.
std::string ProfileFolder();

struct TProfilePath {
  std::string Path;              // what to open; empty when it cannot be known
  bool InProfileFolder = false;  // the folder is ours to create before a write
};

TProfilePath ResolveProfilePath(const std::string& fileName);

// Creates the folder and any missing parents with mode 0700; folders that already exist keep
// their mode. False when a part of the path is not a folder or cannot be made.
bool MakeFolderPrivate(const std::string& folder);
