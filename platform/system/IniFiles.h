#pragma once
// The profile-file class: one INI file, read afresh on every call so that a value written by
// another program (or another instance of ours) is seen at once.

#include <cstddef>
#include <string>

// The classic profile functions fill a buffer of 1024 characters, NUL included.
inline constexpr std::size_t kMaxProfileValueLength = 1023;

class TIniFile {
 public:
  // A bare name lives in the profile folder (ProfileFolder.h); a name with a slash is a path.
  explicit TIniFile(std::string fileName);

  const std::string& FileName() const { return FileName_; }

  // The value, or defaultValue when the file, section or key is missing or the file cannot be
  // read. Cut to kMaxProfileValueLength bytes, never inside a UTF-8 character.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;

  // Raises EIniFileException "Unable to write to <file name as given>" when the file cannot be
  // replaced, when the existing file is not a readable regular file (it is never overwritten
  // blind), or when a name or the value holds a line break or NUL.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

 private:
  std::string FileName_;
  std::string Path_;
  bool InProfileFolder_;
};

// At most maxBytes bytes of text, cut back to the start of a UTF-8 character.
std::string CutToCharacterBoundary(const std::string& text, std::size_t maxBytes);
