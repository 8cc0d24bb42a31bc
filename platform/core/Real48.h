#pragma once
// The six-byte real of the stored sequence lists and drawing scales: byte 0 an exponent
// biased by 129 (0 means the value 0), bytes 1 to 5 a little-endian 39-bit fraction with the
// sign in the top bit of byte 5.

#include <cstdint>

struct TReal48 {
  uint8_t Bytes[6] = {0, 0, 0, 0, 0, 0};

  double ToDouble() const;

  // Rounds to the nearest representable value, ties to even. Magnitudes below half the
  // smallest one (2^-128) become 0; NaN, infinities and magnitudes that round above the
  // largest one (just under 2^127) raise EConvertError rather than being stored as
  // something else.
  static TReal48 FromDouble(double value);

  // Equal representations, byte for byte (a zero with stray fraction bytes differs from a
  // clean zero, as it would in a stream).
  friend bool operator==(const TReal48&, const TReal48&) = default;
};
