/*
 * Holds a registry file as editable lines and answers every query and edit by parsing those lines
 * afresh with ParseRegistryLines, so no parse outlives a change. Lookups scan the parse from its
 * end, so the last line of a repeated value or key section wins. Set and AddKey run CanStore, then
 * EnsureHeader, and only then add or replace lines.
 */
#include "platform/system/RegistryDocument.h"

#include <cstdio>

#include "platform/system/RegistryFileParser.h"

namespace {

// The length 3 puts the NUL into the view; built from the literal alone, the view would stop
// before it.
const std::string_view kLineBreaks("\r\n\0", 3);

// For key A\B, path A\B\C matches and A\BC does not, because the character right after the key
// must be a backslash.
bool IsAtOrBelow(std::string_view path, std::string_view key) {
  if (path.size() == key.size()) return SameNameIgnoringCase(path, key);
  return path.size() > key.size() && path[key.size()] == '\\' &&
         SameNameIgnoringCase(path.substr(0, key.size()), key);
}

// Escapes only backslashes and quotes, the two escapes the parser reads back.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// An empty name is written as @; any type but String is written as a dword of eight lowercase hex
// digits, so 255 becomes dword:000000ff.
std::string FormatValueLine(std::string_view name, const TRegValue& value) {
  std::string line = name.empty() ? std::string("@") : Quoted(name);
  if (value.Type == TRegDataType::String) return line + "=" + Quoted(value.Text);
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", unsigned(value.Dword));
  return line + "=dword:" + digits;
}

const TParsedRegistryValue* FindParsed(const TParsedRegistryFile& parsed, std::string_view keyPath,
                                       std::string_view name) {
  // Walking backwards makes the last matching line win, as on import.
  for (auto it = parsed.Values.rbegin(); it != parsed.Values.rend(); ++it)
    if (SameNameIgnoringCase(it->Name, name) &&
        SameNameIgnoringCase(parsed.Keys[it->Key].Path, keyPath))
      return &*it;
  return nullptr;
}

const TParsedRegistryKey* FindLastBlock(const TParsedRegistryFile& parsed,
                                        std::string_view keyPath) {
  for (auto it = parsed.Keys.rbegin(); it != parsed.Keys.rend(); ++it)
    if (SameNameIgnoringCase(it->Path, keyPath)) return &*it;
  return nullptr;
}

}  // namespace

bool TRegistryDocument::KeyExists(std::string_view keyPath) const {
  keyPath = NormalisedKeyPath(keyPath);
  TParsedRegistryFile parsed = ParseRegistryLines(Lines_.Lines());
  for (const TParsedRegistryKey& key : parsed.Keys)
    if (IsAtOrBelow(key.Path, keyPath)) return true;
  return false;
}

std::optional<TRegValue> TRegistryDocument::Find(std::string_view keyPath,
                                                 std::string_view name) const {
  TParsedRegistryFile parsed = ParseRegistryLines(Lines_.Lines());
  const TParsedRegistryValue* found = FindParsed(parsed, NormalisedKeyPath(keyPath), name);
  if (!found) return std::nullopt;
  return found->Value;
}

bool TRegistryDocument::CanStore(std::string_view keyPath, std::string_view name,
                                 const TRegValue& value) {
  auto clean = [](std::string_view text) {
    return text.find_first_of(kLineBreaks) == std::string_view::npos;
  };
  std::string_view path = NormalisedKeyPath(keyPath);
  // A leading '-' would read back as the deletion form.
  return !path.empty() && path.front() != '-' && clean(keyPath) && clean(name) &&
         clean(value.Text) && value.Type != TRegDataType::Other;
}

void TRegistryDocument::EnsureHeader() {
  auto& lines = Lines_.Lines();
  if (!lines.empty() && IsRegistryHeader(lines[0].Text)) return;
  bool wasEmpty = lines.empty();
  if (!wasEmpty) lines[0].Text = std::string(WithoutByteOrderMark(lines[0].Text));
  Lines_.Insert(0, std::string(kRegistryFileHeader));
  if (!wasEmpty) Lines_.Insert(1, "");
}

void TRegistryDocument::AppendKey(std::string_view keyPath) {
  auto& lines = Lines_.Lines();
  // EnsureHeader has run before every call, so back() has a line; a blank line goes before the
  // section unless the last line is already blank.
  if (!TrimBlanks(lines.back().Text).empty()) Lines_.Insert(lines.size(), "");
  Lines_.Insert(lines.size(), "[" + std::string(NormalisedKeyPath(keyPath)) + "]");
}

bool TRegistryDocument::AddKey(std::string_view keyPath) {
  // The Dword value only lets the key path pass CanStore; nothing of it is written.
  if (!CanStore(keyPath, "", TRegValue{TRegDataType::Dword, 0, {}})) return false;
  if (KeyExists(keyPath)) return true;
  EnsureHeader();
  AppendKey(keyPath);
  return true;
}

bool TRegistryDocument::Set(std::string_view keyPath, std::string_view name,
                            const TRegValue& value) {
  if (!CanStore(keyPath, name, value)) return false;
  EnsureHeader();
  keyPath = NormalisedKeyPath(keyPath);
  std::string line = FormatValueLine(name, value);
  auto& lines = Lines_.Lines();
  TParsedRegistryFile parsed = ParseRegistryLines(lines);
  if (const TParsedRegistryValue* old = FindParsed(parsed, keyPath, name)) {
    lines[old->First].Text = std::move(line);
    lines[old->First].Ending = lines[old->Last].Ending;
    lines.erase(lines.begin() + std::ptrdiff_t(old->First + 1),
                lines.begin() + std::ptrdiff_t(old->Last + 1));
    return true;
  }
  // The value goes after the last line of the key's last section.
  if (const TParsedRegistryKey* block = FindLastBlock(parsed, keyPath)) {
    std::size_t at = block->LastLine + 1;
    // Hex data cut off by the end of the file would swallow the new line; a blank line ends it.
    if (parsed.EndsInContinuation && at == lines.size()) Lines_.Insert(at++, "");
    Lines_.Insert(at, std::move(line));
    return true;
  }
  AppendKey(keyPath);
  Lines_.Insert(lines.size(), std::move(line));
  return true;
}
