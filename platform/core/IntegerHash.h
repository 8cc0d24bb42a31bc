#pragma once
// Integer hashes for things laid out on a grid: neighbouring points must get unrelated
// values, or patterns chosen from them fall into rows and columns. The artwork tools and the
// program share them, so the marble a tool designs is the marble the program lays.

#include <cstdint>

// A well-mixed 32-bit hash (two multiply-xorshift rounds).
constexpr uint32_t HashInt(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Two coordinates and a seed to one hash.
constexpr uint32_t HashInts(uint32_t a, uint32_t b, uint32_t seed) {
  return HashInt(a ^ HashInt(b ^ HashInt(seed + 0x9e3779b9U)));
}
