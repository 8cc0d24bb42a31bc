// fuzz-link: tolvan_fuzz_password tolvan_system tolvan_core
// A stored "PWD" value from arbitrary bytes, checked against a fixed entry. Nothing may crash
// or read past the value; a value taken as the hashed form is exactly that form, written
// back digit for digit, and opens with the key derived from its own salt and count; any
// other non-empty value is a plain password that only its own text opens.
//
// Deriving a key costs the stored count in rounds, so counts above kMostRounds are only
// parsed here: the search would otherwise spend its time inside PBKDF2.

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/PasswordStore.h"

namespace {

constexpr uint32_t kMostRounds = 64;
constexpr std::string_view kEntry = "Secret 1";

std::string Hex(const uint8_t* bytes, size_t size) {
  std::string text;
  char digits[3];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
    text += digits;
  }
  return text;
}

std::string StoredForm(const THashedPassword& hashed, const uint8_t* key) {
  return "PBKDF2-SHA256$" + std::to_string(hashed.Iterations) + "$" + Hex(hashed.Salt, sizeof hashed.Salt) +
         "$" + Hex(key, sizeof hashed.Key);
}

void CheckHashed(std::string_view value, const THashedPassword& hashed) {
  if (hashed.Iterations < 1 || hashed.Iterations > kMaxPasswordIterations) std::abort();
  if (StoredForm(hashed, hashed.Key) != value) std::abort();
  if (PasswordCheckIsSlow(value) != (hashed.Iterations > kQuickCheckIterations)) std::abort();
  if (hashed.Iterations > kMostRounds) return;

  uint8_t key[sizeof hashed.Key];
  if (PKCS5_PBKDF2_HMAC(kEntry.data(), int(kEntry.size()), hashed.Salt, int(sizeof hashed.Salt),
                        int(hashed.Iterations), EVP_sha256(), int(sizeof key), key) != 1)
    std::abort();
  const bool sameKey = std::string_view(reinterpret_cast<const char*>(key), sizeof key) ==
                       std::string_view(reinterpret_cast<const char*>(hashed.Key), sizeof key);
  if (PasswordMatches(kEntry, value) != sameKey) std::abort();
  if (!PasswordMatches(kEntry, StoredForm(hashed, key))) std::abort();
  // The value's own text is not its password.
  if (PasswordMatches(value, value)) std::abort();
}

void CheckPlain(std::string_view value) {
  if (PasswordCheckIsSlow(value)) std::abort();
  if (value.empty()) {
    if (!PasswordMatches("", value) || PasswordMatches(kEntry, value)) std::abort();
    return;
  }
  if (!PasswordMatches(value, value)) std::abort();
  if (PasswordMatches(kEntry, value) != (value == kEntry)) std::abort();
  if (PasswordMatches(std::string(value) + "x", value)) std::abort();
  if (PasswordMatches(value.substr(0, value.size() - 1), value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  THashedPassword hashed;
  const bool isHashed = ParseHashedPassword(value, hashed);
  if (IsHashedPassword(value) != isHashed) std::abort();
  if (isHashed) {
    CheckHashed(value, hashed);
  } else {
    CheckPlain(value);
  }
  return 0;
}
