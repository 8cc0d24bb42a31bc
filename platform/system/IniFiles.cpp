/*
 * Reads and writes one INI value per call over the whole file text. The constructor resolves the
 * file name once. ReadString parses a fresh copy of the file with TIniDocument on each call.
 * WriteString passes the edit to UpdateSettingsFile as a callback that rewrites the text it is
 * given.
 */
#include "platform/system/IniFiles.h"

#include "platform/core/Exceptions.h"
#include "platform/system/IniDocument.h"
#include "platform/system/ProfileFolder.h"
#include "platform/system/SettingsFile.h"

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string CutToCharacterBoundary(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t cut = maxBytes;
  // A lead byte followed by at most three continuation bytes: look back no further.
  for (int back = 0; back < 3 && cut > 0 && IsContinuationByte(text[cut]); ++back) --cut;
  if (IsContinuationByte(text[cut])) cut = maxBytes;  // not UTF-8 after all: cut where asked
  return text.substr(0, cut);
}

TIniFile::TIniFile(std::string fileName) : FileName_(std::move(fileName)) {
  TProfilePath resolved = ResolveProfilePath(FileName_);
  Path_ = std::move(resolved.Path);
  InProfileFolder_ = resolved.InProfileFolder;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  TSettingsFileText file = ReadSettingsFile(Path_);
  std::optional<std::string> value = TIniDocument(file.Text).Find(section, key);
  // The default value is cut the same way as a stored one.
  return CutToCharacterBoundary(value ? *value : defaultValue, kMaxProfileValueLength);
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  bool written = UpdateSettingsFile(Path_, InProfileFolder_, [&](std::string& text) {
    TIniDocument document(text);
    // A name or value that CanStore refuses leaves the text untouched and reports failure, which
    // ends in the throw below.
    if (!document.Set(section, key, value)) return false;
    text = document.Text();
    return true;
  });
  if (!written) throw EIniFileException::UnableToWrite(FileName_);
}
