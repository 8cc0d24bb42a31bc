/*
 * Reads the settings file, lets edit change its text in memory, and replaces the file only when
 * edit succeeds and the file was not unusable.
 */
#include "platform/system/SettingsFile.h"

#include "platform/system/ProfileFolder.h"

bool UpdateSettingsFile(const std::string& path, bool makeFolder,
                        const std::function<bool(std::string& text)>& edit) {
  if (path.empty()) return false;
  if (makeFolder && !MakeFolderPrivate(FolderOfPath(path))) return false;
  TSettingsFileText file = ReadSettingsFile(path);
  if (file.State == TSettingsFileState::Unusable) return false;
  return edit(file.Text) && ReplaceSettingsFile(path, file.Text);
}
