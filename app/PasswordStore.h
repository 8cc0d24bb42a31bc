#pragma once
// The saver's own password: kept as "PWD" in section "ScreenSaver.Tolvan" of control.ini in
// the profile folder, either as a salted PBKDF2 hash
//
//   PBKDF2-SHA256$<iterations>$<salt: 32 lower-case hex digits>$<key: 64 lower-case hex digits>
//
// or, when an older release wrote it, as the password itself. An empty value means no
// password. Passwords are hashed as their UTF-8 bytes, the platform's encoding of text.
//
// The dialogs, the saver and tools/tolvan-passwd all go through these functions, so a value
// written by one is understood by the others.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr const char* kPasswordFileName = "control.ini";
inline constexpr const char* kPasswordSection = "ScreenSaver.Tolvan";
inline constexpr const char* kPasswordKey = "PWD";

// Current guidance for PBKDF2-HMAC-SHA256. The count is part of each stored value, so
// raising it later leaves older values valid.
inline constexpr uint32_t kDefaultNewPasswordIterations = 600000;

// A stored count above this is not taken as the hashed form (the value is then a plain
// password like any other text): a planted or damaged value must not keep the saver busy
// for minutes on every check. Ten million is about sixteen times the count for new values,
// seconds rather than minutes on slow machines.
inline constexpr uint32_t kMaxPasswordIterations = 10000000;

// Up to this count one check is quick enough to run on every key typed into the old
// password field; above it the change dialog waits for a pause in typing.
inline constexpr uint32_t kQuickCheckIterations = 50000;

// The count given to new values: kDefaultNewPasswordIterations unless the program itself
// chose another with SetNewPasswordIterations. Nothing from outside the program (no
// environment variable, no setting) can lower it: whoever could set one could make every
// password written afterwards cheap to guess.
uint32_t NewPasswordIterations();
// For tests, which store many values and need them fast; 0 goes back to the default.
void SetNewPasswordIterations(uint32_t Iterations);

struct THashedPassword {
  uint32_t Iterations = 0;
  uint8_t Salt[16] = {};
  uint8_t Key[32] = {};
};

// PBKDF2 (RFC 8018) with HMAC-SHA-256 over Password's bytes: fills all of Key, whatever its
// length. Raises Exception when the derivation fails or an input is too long for it.
void DerivePasswordKey(std::string_view Password, std::span<const uint8_t> Salt, uint32_t Iterations,
                       std::span<uint8_t> Key);

// True and Hashed filled when StoredValue has exactly the hashed form with a count of
// 1..kMaxPasswordIterations.
bool ParseHashedPassword(std::string_view StoredValue, THashedPassword& Hashed);
bool IsHashedPassword(std::string_view StoredValue);

// Whether checking an entry against StoredValue costs a full key derivation of more than
// kQuickCheckIterations rounds.
bool PasswordCheckIsSlow(std::string_view StoredValue);

// Whether Entry opens StoredValue: an empty stored value only by an empty entry, a hashed
// one by the same derived key (compared in constant time), a plain one by the same text.
bool PasswordMatches(std::string_view Entry, std::string_view StoredValue);

// The stored form of a new password: empty for an empty password, else the hashed form with
// a fresh random salt and NewPasswordIterations(). Raises Exception when the system's random
// source fails.
std::string MakeStoredPassword(std::string_view NewPassword);

// "PWD" as control.ini holds it now, empty when the file or the key is missing.
std::string ReadStoredPassword();
// Raises EIniFileException "Unable to write to control.ini" when the file cannot be written.
void WriteStoredPassword(const std::string& StoredValue);

// The value the saver asks for when it ends: the stored value, or empty when the system's
// "ScreenSaveUsePassword" (current user, Control Panel\desktop) is the integer 0. A missing
// key, a missing value, a value of another type or an unreadable registry file leave the
// stored value in force.
std::string PasswordInForce();

// After Entry was accepted against a plain ExpectedValue: stores Entry's hashed form in its
// place, provided control.ini still holds ExpectedValue. Quiet: a failed write leaves the
// file as it was and is not reported. Does nothing for hashed or empty values.
void UpgradePlainPassword(std::string_view Entry, const std::string& ExpectedValue);

// Overwrites the text's bytes before emptying it, so that a password does not linger in
// memory that is handed back to the allocator.
void WipeText(std::string& Text);
