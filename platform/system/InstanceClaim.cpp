/*
 * Folds each byte of the text into the running hash by an XOR and then a multiply, wrapping modulo
 * 2^64.
 */
#include "platform/system/InstanceClaim.h"

std::uint64_t TitleHash(const std::string& text, std::uint64_t hash) {
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}
