#pragma once
// Reading and replacing the small text files that hold settings. Reads never block or
// fail loudly: a settings file that is odd in any way reads as absent. Writes replace the
// whole file atomically, so a crash or a full disk leaves either the old file or the new one.

#include <cstddef>
#include <functional>
#include <string>

// Bigger files are not settings files of ours. The cap also bounds the memory an edit takes:
// a file of nothing but line breaks costs some 64 bytes per byte once split into lines.
inline constexpr std::size_t kMaxSettingsFileSize = 1u << 20;

enum class TSettingsFileState {
  Missing,   // nothing there: reads as empty, a write creates it
  Readable,  // a regular file of at most kMaxSettingsFileSize bytes
  Unusable,  // a folder, FIFO, device, unreadable or oversized file, or a path the system
             // cannot name: reads as empty, never replaced
};

struct TSettingsFileText {
  TSettingsFileState State = TSettingsFileState::Missing;
  std::string Text;
};

TSettingsFileText ReadSettingsFile(const std::string& path);

// Writes text to a temporary file in the target's folder that only the current user may
// open (mode 0600 on Linux; on Windows a protected access list with the user alone), flushes
// it to the disk and renames it over path. On Linux a symbolic link is followed, so a linked
// settings file stays linked. False on any failure; the old file is then untouched and no
// temporary file is left.
bool ReplaceSettingsFile(const std::string& path, const std::string& text);

// Read, edit in memory, replace: the one way our settings files change. The folder of a file
// in the profile folder is made first (MakeFolderPrivate). An unusable existing file is never
// replaced: it may be someone's data that only we cannot read. False when anything fails,
// edit included; the file is then as it was.
bool UpdateSettingsFile(const std::string& path, bool makeFolder,
                        const std::function<bool(std::string& text)>& edit);
