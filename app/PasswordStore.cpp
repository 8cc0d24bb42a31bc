/*
 * Reads, writes and checks the saver's password value in control.ini. ParseHashedPassword splits
 * the stored text into count, salt and key, and PasswordMatches either re-derives the key with
 * DerivePasswordKey and compares it in constant time or, for a value that does not parse, compares
 * the text itself. MakeStoredPassword builds the hashed form from a random salt and
 * NewPasswordIterations, and UpgradePlainPassword writes it in place of a plain value once that
 * value has opened. Secrets held in buffers are wiped with WipeSecret or WipeText before their
 * memory is released.
 */
#include "app/PasswordStore.h"

#include <charconv>
#include <climits>
#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/system/Crypto.h"
#include "platform/system/IniFiles.h"
#include "platform/system/Registry.h"

namespace {

constexpr std::string_view kHashPrefix = "PBKDF2-SHA256$";
// Two hex digits per byte: 32 for the 16-byte salt and 64 for the 32-byte key.
constexpr size_t kSaltDigits = 2 * sizeof(THashedPassword::Salt);
constexpr size_t kKeyDigits = 2 * sizeof(THashedPassword::Key);
constexpr size_t kMaxCountDigits = 8;  // kMaxPasswordIterations has eight digits

// 0 means no override; it is set only through SetNewPasswordIterations, which caps it at
// kMaxPasswordIterations.
uint32_t IterationsOverride = 0;

// Wipes a fixed-size secret when it goes out of scope, whichever way that happens.
template <size_t N>
struct TSecretBytes {
  uint8_t Bytes[N] = {};
  TSecretBytes() = default;
  // Copies are refused, so the bytes are never duplicated into another TSecretBytes.
  TSecretBytes(const TSecretBytes&) = delete;
  TSecretBytes& operator=(const TSecretBytes&) = delete;
  ~TSecretBytes() { WipeSecret(Bytes, N); }
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper-case digits are not the stored form either
}

bool ParseHex(std::string_view digits, uint8_t* out, size_t size) {
  if (digits.size() != 2 * size) return false;
  for (size_t i = 0; i < size; ++i) {
    int high = HexValue(digits[2 * i]);
    int low = HexValue(digits[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // Pairs are read high digit first, so "1f" gives 1 * 16 + 15 = 31.
    out[i] = uint8_t(high * 16 + low);
  }
  return true;
}

std::string ToHex(const uint8_t* bytes, size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(2 * size, '0');
  for (size_t i = 0; i < size; ++i) {
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  return text;
}

// Decimal digits only, no sign and no leading zero, within 1..kMaxPasswordIterations.
bool ParseCount(std::string_view digits, uint32_t& count) {
  // The eight-digit cap keeps from_chars within uint32 range before the range check: eight digits
  // are at most 99999999.
  if (digits.empty() || digits.size() > kMaxCountDigits || digits[0] == '0') return false;
  uint32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  if (value > kMaxPasswordIterations) return false;
  count = value;
  return true;
}

bool SameBytes(std::string_view a, std::string_view b) {
  // Lengths are compared first, since SameSecretBytes takes a single length.
  return a.size() == b.size() && SameSecretBytes(a.data(), b.data(), a.size());
}

}  // namespace

void DerivePasswordKey(std::string_view Password, std::span<const uint8_t> Salt, uint32_t Iterations,
                       std::span<uint8_t> Key) {
  // An entry longer than int can count cannot be typed; refuse rather than truncate it.
  if (Password.size() > size_t(INT_MAX)) throw Exception("Password too long");
  if (!DerivePbkdf2Sha256(Password, Salt, Iterations, Key)) throw Exception("Unable to derive the password key");
}

uint32_t NewPasswordIterations() {
  return IterationsOverride != 0 ? IterationsOverride : kDefaultNewPasswordIterations;
}

void SetNewPasswordIterations(uint32_t Iterations) {
  // Tests may lower the count freely; 0 restores the default through NewPasswordIterations.
  IterationsOverride = Iterations > kMaxPasswordIterations ? kMaxPasswordIterations : Iterations;
}

bool ParseHashedPassword(std::string_view StoredValue, THashedPassword& Hashed) {
  if (!StoredValue.starts_with(kHashPrefix)) return false;
  std::string_view rest = StoredValue.substr(kHashPrefix.size());
  size_t countEnd = rest.find('$');
  if (countEnd == std::string_view::npos) return false;
  std::string_view count = rest.substr(0, countEnd);
  rest = rest.substr(countEnd + 1);
  // After the count the rest must be exactly 32 digits, a '$' and 64 digits: 97 characters.
  if (rest.size() != kSaltDigits + 1 + kKeyDigits || rest[kSaltDigits] != '$') return false;
  THashedPassword parsed;
  if (!ParseCount(count, parsed.Iterations) ||
      !ParseHex(rest.substr(0, kSaltDigits), parsed.Salt, sizeof(parsed.Salt)) ||
      !ParseHex(rest.substr(kSaltDigits + 1), parsed.Key, sizeof(parsed.Key)))
    return false;
  // Only a fully parsed value reaches Hashed, so a failure leaves the caller's struct as it was;
  // the local copy of the key is then wiped.
  Hashed = parsed;
  WipeSecret(parsed.Key, sizeof(parsed.Key));
  return true;
}

bool IsHashedPassword(std::string_view StoredValue) {
  THashedPassword hashed;
  return ParseHashedPassword(StoredValue, hashed);
}

bool PasswordCheckIsSlow(std::string_view StoredValue) {
  THashedPassword hashed;
  return ParseHashedPassword(StoredValue, hashed) && hashed.Iterations > kQuickCheckIterations;
}

bool PasswordMatches(std::string_view Entry, std::string_view StoredValue) {
  if (StoredValue.empty()) return Entry.empty();
  THashedPassword hashed;
  // A value that is not exactly the hashed form is taken as a plain password and compared byte for
  // byte.
  if (!ParseHashedPassword(StoredValue, hashed)) return SameBytes(Entry, StoredValue);
  TSecretBytes<sizeof(hashed.Key)> derived;
  DerivePasswordKey(Entry, hashed.Salt, hashed.Iterations, derived.Bytes);
  bool match = SameSecretBytes(derived.Bytes, hashed.Key, sizeof(hashed.Key));
  // hashed is a plain struct, so its copy of the key is wiped here; derived wipes itself when it
  // goes out of scope.
  WipeSecret(hashed.Key, sizeof(hashed.Key));
  return match;
}

std::string MakeStoredPassword(std::string_view NewPassword) {
  if (NewPassword.empty()) return std::string();
  THashedPassword hashed;
  hashed.Iterations = NewPasswordIterations();
  if (!FillWithRandomBytes(hashed.Salt))
    throw Exception("The system's random source failed; the password was not stored");
  TSecretBytes<sizeof(hashed.Key)> key;
  DerivePasswordKey(NewPassword, hashed.Salt, hashed.Iterations, key.Bytes);
  // For example PBKDF2-SHA256$600000$ followed by 32 digits, a '$' and 64 digits; key wipes its
  // bytes when the function returns.
  return std::string(kHashPrefix) + std::to_string(hashed.Iterations) + "$" +
         ToHex(hashed.Salt, sizeof(hashed.Salt)) + "$" + ToHex(key.Bytes, sizeof(key.Bytes));
}

std::string ReadStoredPassword() {
  return TIniFile(kPasswordFileName).ReadString(kPasswordSection, kPasswordKey, "");
}

void WriteStoredPassword(const std::string& StoredValue) {
  TIniFile(kPasswordFileName).WriteString(kPasswordSection, kPasswordKey, StoredValue);
}

std::string PasswordInForce() {
  std::string stored = ReadStoredPassword();
  if (stored.empty()) return stored;
  try {
    TRegistry registry(HKEY_CURRENT_USER);
    // Only an explicit 0 drops the password; WipeText empties stored, so the saver asks for
    // nothing.
    if (registry.OpenKey("Control Panel\\desktop", false) &&
        registry.ReadInteger("ScreenSaveUsePassword") == 0)
      WipeText(stored);
  } catch (const std::exception&) {
    // An unreadable setting must never end the saver unasked: the prompt stays on.
  }
  return stored;
}

void UpgradePlainPassword(std::string_view Entry, const std::string& ExpectedValue) {
  if (ExpectedValue.empty() || IsHashedPassword(ExpectedValue)) return;
  try {
    std::string current = ReadStoredPassword();
    // The current value is read again and wiped once compared, so only the comparison's result
    // outlives it.
    bool unchanged = SameBytes(current, ExpectedValue);
    WipeText(current);
    // Someone changed the password since the saver read it: theirs wins.
    if (!unchanged) return;
    WriteStoredPassword(MakeStoredPassword(Entry));
  } catch (const std::exception&) {
    // The plain value stays; it still works and is hashed at the next chance.
  }
}

void WipeText(std::string& Text) {
  if (!Text.empty()) WipeSecret(Text.data(), Text.size());
  Text.clear();
}
