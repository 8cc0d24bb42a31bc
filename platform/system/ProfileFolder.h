#pragma once
// Where the settings files live. A bare name such as "control.ini" stands for a file in the
// user's profile folder, the way the classic profile functions put bare names in one
// system folder; a name with a folder separator is a path and is used as given.

#include <string>

// The characters that separate a path's parts on this system: "/" on Linux, "\\/" on
// Windows. The first is the one written when joining.
extern const char* const kPathSeparators;

// $TOLVAN_CONFIG_DIR when set and not empty; else, on Linux,
// ${XDG_CONFIG_HOME:-$HOME/.config}/tolvan-saver (a relative XDG_CONFIG_HOME is ignored, as the
// XDG rules say), on Windows the user's roaming application data folder, %APPDATA%\tolvan-saver.
// Empty when no such folder can be found; every file of such a folder then reads as empty and
// cannot be written.
std::string ProfileFolder();

struct TProfilePath {
  std::string Path;              // what to open; empty when it cannot be known
  bool InProfileFolder = false;  // the folder is ours to create before a write
};

TProfilePath ResolveProfilePath(const std::string& fileName);

// The folder part of a path: "." for a bare name, the root itself for a file in a root.
std::string FolderOfPath(const std::string& path);

// Creates the folder and any missing parents for the current user only: mode 0700 on Linux,
// on Windows a protected access list that gives the user full control and nobody else any.
// Folders that already exist keep their access. False when a part of the path is not a
// folder or cannot be made.
bool MakeFolderPrivate(const std::string& folder);
