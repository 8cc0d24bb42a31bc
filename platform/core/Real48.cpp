#include "platform/core/Real48.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr uint64_t kFractionMask = (uint64_t(1) << kFractionBits) - 1;

[[noreturn]] void RaiseOutOfRange(double value) {
  char text[96];
  std::snprintf(text, sizeof text, "%g is out of the range of a six-byte real", value);
  throw EConvertError(text);
}

TReal48 Pack(int exponent, uint64_t fraction, bool negative) {
  TReal48 r;
  r.Bytes[0] = uint8_t(exponent);
  uint64_t low = fraction | (negative ? uint64_t(1) << kFractionBits : 0);
  for (int i = 0; i < 5; ++i) r.Bytes[1 + i] = uint8_t(low >> (8 * i));
  return r;
}

}  // namespace

double TReal48::ToDouble() const {
  if (Bytes[0] == 0) return 0.0;
  uint64_t low = 0;
  for (int i = 0; i < 5; ++i) low |= uint64_t(Bytes[1 + i]) << (8 * i);
  double magnitude = std::ldexp(1.0 + double(low & kFractionMask) / double(uint64_t(1) << kFractionBits),
                                Bytes[0] - kBias);
  return (low >> kFractionBits) != 0 ? -magnitude : magnitude;
}

TReal48 TReal48::FromDouble(double value) {
  if (!std::isfinite(value)) RaiseOutOfRange(value);
  if (value == 0.0) return TReal48{};
  bool negative = std::signbit(value);
  double magnitude = std::fabs(value);

  // magnitude = m * 2^k with m in [0.5, 1), i.e. 1.f * 2^(k-1).
  int k = 0;
  double m = std::frexp(magnitude, &k);
  int exponent = k - 1 + kBias;
  if (exponent < 1) {
    // Below the smallest representable 2^-128: the nearest value is 0 or 2^-128. Exactly
    // halfway goes to 0, the even choice.
    return exponent == 0 && m > 0.5 ? Pack(1, 0, negative) : TReal48{};
  }

  // 53 significant bits of the double, of which 39 fraction bits are kept.
  uint64_t significand = uint64_t(std::ldexp(m, 53));  // exact: in [2^52, 2^53)
  constexpr int kDropped = 53 - 1 - kFractionBits;
  uint64_t kept = significand >> kDropped;
  uint64_t rest = significand & ((uint64_t(1) << kDropped) - 1);
  uint64_t half = uint64_t(1) << (kDropped - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  if (kept >> (kFractionBits + 1)) {  // rounding carried into the next power of two
    kept >>= 1;
    ++exponent;
  }
  if (exponent > 255) RaiseOutOfRange(value);
  return Pack(exponent, kept & kFractionMask, negative);
}
