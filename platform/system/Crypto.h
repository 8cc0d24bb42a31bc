#pragma once
// The few cryptographic operations the password store needs, from the system's own library:
// OpenSSL's libcrypto on Linux, CNG (bcrypt.dll) on Windows. Both give the same bytes for the
// same input, so a stored value made on one system verifies on the other.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// PBKDF2 with HMAC-SHA256 (RFC 8018), filling the whole key. False when the library refuses,
// for instance a size it cannot count; the key is then undefined.
bool DerivePbkdf2Sha256(std::string_view password, std::span<const std::uint8_t> salt,
                        std::uint32_t iterations, std::span<std::uint8_t> key);

// Bytes from the system's cryptographic random source; false when it fails.
bool FillWithRandomBytes(std::span<std::uint8_t> bytes);

// Equal bytes, compared in a time that depends only on the size, so that how long a check
// takes does not tell how much of a secret was right.
bool SameSecretBytes(const void* a, const void* b, std::size_t size);

// Zeroes memory in a way the compiler may not leave out because nothing reads it afterwards.
void WipeSecret(void* data, std::size_t size);
