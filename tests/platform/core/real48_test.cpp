#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/core/Exceptions.h"
#include "platform/core/Real48.h"

namespace {

TReal48 Bytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
  return TReal48{{b0, b1, b2, b3, b4, b5}};
}

struct TEncodeCase {
  double Value;
  TReal48 Expected;
};

TEST(Real48, EncodesKnownValuesByteForByte) {
  const double kTwoPow127 = std::ldexp(1.0, 127);
  const TEncodeCase cases[] = {
      {1.0, Bytes(0x81, 0, 0, 0, 0, 0)},
      {0.1, Bytes(0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C)},
      {0.05, Bytes(0x7C, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C)},
      {-1.0, Bytes(0x81, 0, 0, 0, 0, 0x80)},
      {-0.1, Bytes(0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0xCC)},
      {1.5, Bytes(0x81, 0, 0, 0, 0, 0x40)},
      {0.0, Bytes(0, 0, 0, 0, 0, 0)},
      {-0.0, Bytes(0, 0, 0, 0, 0, 0)},
      // Ties between two neighbours go to the even fraction...
      {1.0 + std::ldexp(1.0, -40), Bytes(0x81, 0, 0, 0, 0, 0)},
      {1.0 + 3 * std::ldexp(1.0, -40), Bytes(0x81, 2, 0, 0, 0, 0)},
      // ...and just above a tie goes up.
      {1.0 + std::ldexp(1.0, -40) + std::ldexp(1.0, -52), Bytes(0x81, 1, 0, 0, 0, 0)},
      // Rounding up from an all-ones fraction carries into the exponent.
      {2.0 - std::ldexp(1.0, -40), Bytes(0x82, 0, 0, 0, 0, 0)},
      // The ends of the range.
      {std::ldexp(1.0, -128), Bytes(0x01, 0, 0, 0, 0, 0)},
      {kTwoPow127 - std::ldexp(1.0, 127 - 40), Bytes(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F)},
      // Below the smallest value: nearest is 0 up to half of it, 2^-128 above that.
      {std::ldexp(1.0, -129), Bytes(0, 0, 0, 0, 0, 0)},
      {std::ldexp(1.5, -129), Bytes(0x01, 0, 0, 0, 0, 0)},
      {-std::ldexp(1.5, -129), Bytes(0x01, 0, 0, 0, 0, 0x80)},
      {std::ldexp(1.0, -200), Bytes(0, 0, 0, 0, 0, 0)},
      {std::numeric_limits<double>::denorm_min(), Bytes(0, 0, 0, 0, 0, 0)},
  };
  for (const TEncodeCase& c : cases) {
    EXPECT_EQ(TReal48::FromDouble(c.Value), c.Expected) << c.Value;
  }
}

TEST(Real48, DecodesKnownValues) {
  EXPECT_EQ(Bytes(0x81, 0, 0, 0, 0, 0).ToDouble(), 1.0);
  EXPECT_EQ(Bytes(0x7C, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C).ToDouble(), std::ldexp(double(0xCCCCCCCCCDull), -44));
  EXPECT_EQ(Bytes(0x82, 0, 0, 0, 0, 0xC0).ToDouble(), -3.0);
  // Exponent 0 means zero whatever the other bytes hold, sign bit included.
  EXPECT_EQ(Bytes(0, 0xFF, 0x12, 0x34, 0x56, 0xFF).ToDouble(), 0.0);
  EXPECT_FALSE(std::signbit(Bytes(0, 0, 0, 0, 0, 0x80).ToDouble()));
}

TEST(Real48, ValuesOutOfRangeRaiseConvertError) {
  const double cases[] = {
      std::ldexp(1.0, 127),
      -std::ldexp(1.0, 127),
      std::ldexp(1.0, 127) - std::ldexp(1.0, 127 - 41),  // rounds up past the largest
      1e300,
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::quiet_NaN(),
  };
  for (double value : cases) {
    EXPECT_THROW(TReal48::FromDouble(value), EConvertError) << value;
  }
}

// Every representation with a non-zero exponent decodes to a double that encodes back to it,
// and arbitrary doubles come back within half a step of the 39-bit fraction.
TEST(Real48, RoundTripsRepresentationsAndRoundsDoublesToNearest) {
  std::mt19937_64 random(48);
  for (int i = 0; i < 20000; ++i) {
    TReal48 r;
    uint64_t bits = random();
    for (int k = 0; k < 6; ++k) r.Bytes[k] = uint8_t(bits >> (8 * k));
    if (r.Bytes[0] == 0) r.Bytes[0] = 1;
    ASSERT_EQ(TReal48::FromDouble(r.ToDouble()), r) << r.ToDouble();
  }
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-128, 126);
  for (int i = 0; i < 20000; ++i) {
    double value = std::ldexp(mantissa(random), exponent(random)) * (random() % 2 != 0 ? -1 : 1);
    double back = TReal48::FromDouble(value).ToDouble();
    int e = 0;
    std::frexp(value, &e);
    ASSERT_LE(std::fabs(back - value), std::ldexp(1.0, e - 1 - 40)) << value;
    ASSERT_EQ(std::signbit(back), std::signbit(value));
  }
}

}  // namespace
