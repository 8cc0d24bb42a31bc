#pragma once
// What the password tests share: a private profile folder, control.ini contents, a fast
// iteration count for new values, and stored values from an independent PBKDF2.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/PasswordStore.h"
#include "tests/platform/system/SettingsTestSupport.h"

// New values in tests get few rounds; the count is part of each value, so nothing else
// changes.
inline constexpr uint32_t kTestIterations = 1000;

class PasswordTest : public SettingsTest {
 protected:
  PasswordTest() {
    MakeProfile();
    SetNewPasswordIterations(kTestIterations);
  }
  ~PasswordTest() override { SetNewPasswordIterations(0); }

  void WriteControlIni(const std::string& text) { WriteWholeFile(InProfile("control.ini"), text); }
  void StorePwd(const std::string& value) { WriteControlIni("[ScreenSaver.Tolvan]\nPWD=" + value + "\n"); }
  std::string ControlIni() const { return ReadWholeFile(InProfile("control.ini")); }
};

// Stored values made by another PBKDF2 implementation, so that a fault shared by our
// writing and our checking of the stored form (salt as text instead of bytes, another
// encoding of the password, digits in the wrong order) cannot hide.
struct TIndependentValue {
  std::string Password;
  std::string Stored;
};
inline const TIndependentValue kIndependentValues[] = {
    {"Secret 1",
     "PBKDF2-SHA256$1500$f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff$"
     "bf76bfd4090f71de5fdff41b98f1b482d9d241349ca1be56ad9b94964443707d"},
    {"pässwörd ✓",
     "PBKDF2-SHA256$1000$000102030405060708090a0b0c0d0e0f$"
     "f82c708c2298e13beeff065189bf03ae7cf0beaa66d302e3cd6a7ff049e8bdce"},
    {"from outside",
     "PBKDF2-SHA256$2000$a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5a5$"
     "d9a742e26868d8826786b512ee438b94c7672b6f305b40cc0d9ee12ffab566fa"},
};

// Whether Stored is the hashed form whose key is PBKDF2-HMAC-SHA256 of Password's bytes
// with the stored salt and count (the derivation itself is pinned to published answers).
inline bool KeyIsDerivedFrom(const std::string& Password, const std::string& Stored) {
  THashedPassword hashed;
  if (!ParseHashedPassword(Stored, hashed)) return false;
  uint8_t key[sizeof(hashed.Key)];
  DerivePasswordKey(Password, hashed.Salt, hashed.Iterations, key);
  return std::equal(std::begin(key), std::end(key), std::begin(hashed.Key));
}
