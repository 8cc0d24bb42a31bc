#include "platform/system/Crypto.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (std::uint8_t byte : bytes) text += "0123456789abcdef"[byte >> 4], text += "0123456789abcdef"[byte & 15];
  return text;
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Published PBKDF2-HMAC-SHA256 answers (RFC 7914 section 11 and the widely used 32-byte ones),
// and two with an empty input, which the library must take rather than refuse: an empty entry
// is checked against a stored password like any other.
TEST(CryptoTest, Pbkdf2Sha256GivesThePublishedAnswers) {
  struct TCase {
    std::string Password, Salt;
    std::uint32_t Iterations;
    std::string Key;  // hex; its length is the length asked for
  };
  const TCase cases[] = {
      {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
      {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
      {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
      // Longer than one hash: the second block has its own counter.
      {"passwd", "salt", 1,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"", "salt", 1, "f135c27993baf98773c5cdb40a5706ce6a345cde61b000a67858650cd6a324d7"},
      {"password", "", 1, "c1232f10f62715fda06ae7c0a2037ca19b33cf103b727ba56d870c11f290a2ab"},
  };
  for (const TCase& c : cases) {
    std::vector<std::uint8_t> key(c.Key.size() / 2);
    ASSERT_TRUE(DerivePbkdf2Sha256(c.Password, Bytes(c.Salt), c.Iterations, key))
        << '"' << c.Password << "\" / \"" << c.Salt << "\" / " << c.Iterations;
    EXPECT_EQ(Hex(key), c.Key) << '"' << c.Password << "\" / \"" << c.Salt << "\" / " << c.Iterations;
  }
  std::array<std::uint8_t, 32> key{};
  EXPECT_FALSE(DerivePbkdf2Sha256("password", Bytes("salt"), 0, key)) << "no rounds at all";
}

TEST(CryptoTest, RandomBytesAreNotAllTheSame) {
  // Two draws of 32 bytes agree, or come out all zero, once in 2^256 if the source works.
  std::array<std::uint8_t, 32> first{}, second{};
  ASSERT_TRUE(FillWithRandomBytes(first));
  ASSERT_TRUE(FillWithRandomBytes(second));
  EXPECT_NE(first, second);
  EXPECT_NE(first, (std::array<std::uint8_t, 32>{}));
  EXPECT_TRUE(FillWithRandomBytes({}));
}

TEST(CryptoTest, SecretsCompareWholeAndWipeToZero) {
  const std::string secret = "correct horse";
  struct TCase {
    std::string Other;
    bool Same;
  } cases[] = {{"correct horse", true}, {"Correct horse", false}, {"correct horsf", false}};
  for (const TCase& c : cases) EXPECT_EQ(SameSecretBytes(secret.data(), c.Other.data(), secret.size()), c.Same) << c.Other;
  EXPECT_TRUE(SameSecretBytes(secret.data(), "", 0));

  std::string wiped = secret;
  WipeSecret(wiped.data(), wiped.size());
  EXPECT_EQ(wiped, std::string(secret.size(), '\0'));
}

}  // namespace
