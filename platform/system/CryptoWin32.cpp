#include <windows.h>
#include <bcrypt.h>

#include <climits>

#include "platform/system/Crypto.h"

namespace {

bool Succeeded(NTSTATUS status) { return status >= 0; }

// An HMAC-SHA256 provider, closed again however the derivation ends.
class THmacSha256 {
 public:
  THmacSha256() {
    if (!Succeeded(BCryptOpenAlgorithmProvider(&Handle_, BCRYPT_SHA256_ALGORITHM, nullptr,
                                               BCRYPT_ALG_HANDLE_HMAC_FLAG)))
      Handle_ = nullptr;
  }
  ~THmacSha256() {
    if (Handle_ != nullptr) BCryptCloseAlgorithmProvider(Handle_, 0);
  }
  THmacSha256(const THmacSha256&) = delete;
  THmacSha256& operator=(const THmacSha256&) = delete;
  BCRYPT_ALG_HANDLE Get() const { return Handle_; }

 private:
  BCRYPT_ALG_HANDLE Handle_ = nullptr;
};

}  // namespace

bool DerivePbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                        std::uint32_t iterations, std::span<std::uint8_t> key) {
  // CNG counts in ULONG; a size it cannot count is refused rather than truncated. No rounds at
  // all is no derivation.
  if (password.size() > ULONG_MAX || salt.size() > ULONG_MAX || key.size() > ULONG_MAX || iterations == 0)
    return false;
  THmacSha256 hmac;
  if (hmac.Get() == nullptr) return false;
  // CNG takes no const input; it does not write to it.
  auto* passwordBytes = reinterpret_cast<PUCHAR>(const_cast<char*>(password.data()));
  auto* saltBytes = const_cast<PUCHAR>(salt.data());
  return Succeeded(BCryptDeriveKeyPBKDF2(hmac.Get(), passwordBytes, ULONG(password.size()), saltBytes,
                                         ULONG(salt.size()), iterations, key.data(), ULONG(key.size()), 0));
}

bool FillWithRandomBytes(std::span<std::uint8_t> bytes) {
  if (bytes.size() > ULONG_MAX) return false;
  // Nothing to fill; CNG refuses the null buffer an empty span has.
  if (bytes.empty()) return true;
  return Succeeded(BCryptGenRandom(nullptr, bytes.data(), ULONG(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

bool SameSecretBytes(const void* a, const void* b, std::size_t size) {
  // Every byte is looked at whatever came before; volatile keeps the compiler from stopping
  // at the first difference.
  const volatile auto* left = static_cast<const volatile unsigned char*>(a);
  const volatile auto* right = static_cast<const volatile unsigned char*>(b);
  unsigned char difference = 0;
  for (std::size_t i = 0; i < size; ++i) difference |= left[i] ^ right[i];
  return difference == 0;
}

void WipeSecret(void* data, std::size_t size) { SecureZeroMemory(data, size); }
