#include "platform/system/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>

bool DerivePbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                        std::uint32_t iterations, std::span<std::uint8_t> key) {
  // OpenSSL counts in int; a size it cannot count is refused rather than truncated. No rounds
  // at all is no derivation, whatever a library version makes of it.
  if (password.size() > std::size_t(INT_MAX) || salt.size() > std::size_t(INT_MAX) ||
      key.size() > std::size_t(INT_MAX) || iterations == 0 || iterations > std::uint32_t(INT_MAX))
    return false;
  return PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()),
                           int(iterations), EVP_sha256(), int(key.size()), key.data()) == 1;
}

bool FillWithRandomBytes(std::span<std::uint8_t> bytes) {
  return bytes.size() <= std::size_t(INT_MAX) && RAND_bytes(bytes.data(), int(bytes.size())) == 1;
}

bool SameSecretBytes(const void* a, const void* b, std::size_t size) {
  return CRYPTO_memcmp(a, b, size) == 0;
}

void WipeSecret(void* data, std::size_t size) { OPENSSL_cleanse(data, size); }
