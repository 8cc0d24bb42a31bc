#pragma once
// Where the saver finds Living.txt: the first of these places that holds the file wins.
//
// On Linux:
//   1. the user's own, in the settings folder ($TOLVAN_CONFIG_DIR, else
//      ${XDG_CONFIG_HOME:-~/.config}/tolvan-saver);
//   2. beside the program (a portable copy, the build tree);
//   3. the administrator's, SYSCONFDIR/tolvan-saver/Living.txt (/etc/tolvan-saver for a
//      package).
// The program path is the real one, with symbolic links resolved: the command
// /usr/bin/tolvan-saver links to /usr/libexec/xscreensaver/tolvan-saver, so "beside the
// program" is the libexec folder.
//
// On Windows:
//   1. the user's own, %APPDATA%\tolvan-saver (or $TOLVAN_CONFIG_DIR);
//   2. beside the .scr (a portable copy);
//   3. the administrator's, %ProgramData%\tolvan-saver, which the MSI never writes or removes;
//   4. the MSI's default, in the folder it was installed into (read from the registry).
// Linux has no fourth place: there the package's file is the administrator's, a conffile
// whose changes upgrades keep.

#include <string>
#include <vector>

// The administrator's folder: $TOLVAN_SYSCONFDIR/tolvan-saver when that is set and not empty
// (for tests). Else on Linux, for a program in a folder `cmake --install` puts programs in
// (PREFIX/bin, PREFIX/libexec/xscreensaver), PREFIX/etc/tolvan-saver, or /etc/tolvan-saver
// when PREFIX is a /usr, so that a package unpacked into another root finds its own; else the
// configured SYSCONFDIR/tolvan-saver (the build tree). On Windows the machine's application
// data folder, %ProgramData%\tolvan-saver; empty when that cannot be found.
std::string AdministratorRulesFolder(const std::string& programPath);

#ifdef _WIN32
// Where the MSI records the folder it installed into (HKLM, 64-bit view), which holds its
// default Living.txt.
inline constexpr const wchar_t* kPackageRegistryKey = L"SOFTWARE\\Tolvan Hallbrook\\tolvan-saver";
inline constexpr const wchar_t* kPackageFolderValue = L"InstallFolder";

// $TOLVAN_PACKAGE_DIR when set and not empty (for tests), else the folder the MSI recorded;
// empty when the package is not installed.
std::string PackageRulesFolder();
#endif

// The candidate files, in the order they are tried; the user's (and on Windows the
// administrator's and the package's) is left out when its folder cannot be known.
std::vector<std::string> RuleLinesPlaces(const std::string& programPath);

// The first candidate that is a regular file (after symbolic links); "" when there is none,
// which the reader takes as a missing file.
std::string FindRuleLinesFile(const std::string& programPath);

// A file to read instead of looking (tolvan-render --living); "" looks again.
void UseRuleLinesFile(std::string path);

// The file set by UseRuleLinesFile, else FindRuleLinesFile(programPath).
std::string RuleLinesFileFor(const std::string& programPath);
