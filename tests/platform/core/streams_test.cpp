/*
 * Tests the stream classes: a memory stream that holds its own bytes, a borrowed one that reads
 * bytes it does not own, and a file stream, all sharing the little-endian integer helpers. Reads
 * that come up short raise EReadError and refused writes raise EWriteError, each with a fixed
 * message. A file that cannot be opened raises EFOpenError, and its message names the file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"

namespace {

TEST(MemoryStream, IntegersAreLittleEndian) {
  TMemoryStream stream;
  stream.WriteLE<int16_t>(-4);
  stream.WriteLE<int32_t>(60478);
  stream.WriteLE<uint8_t>(0xAB);
  // -4 as int16 is 0xFFFC, written FC FF, and 60478 is 0x0000EC3E, written 3E EC 00 00.
  EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{0xFC, 0xFF, 0x3E, 0xEC, 0x00, 0x00, 0xAB}));
  stream.SetPosition(0);
  EXPECT_EQ(stream.ReadLE<int16_t>(), -4);
  EXPECT_EQ(stream.ReadLE<int32_t>(), 60478);
  EXPECT_EQ(stream.ReadLE<uint8_t>(), 0xAB);
}

TEST(MemoryStream, ReadingPastTheEndRaisesReadError) {
  TMemoryStream stream(std::vector<uint8_t>{1, 2, 3});
  uint8_t buffer[4] = {};
  // Read returns the count it managed, here 3 of 4, and raises nothing, while ReadBuffer demands
  // every byte.
  EXPECT_EQ(stream.Read(buffer, 4), 3);  // Read moves what there is
  stream.SetPosition(1);
  try {
    // Only two bytes remain after position 1, so asking for three raises.
    stream.ReadBuffer(buffer, 3);
    ADD_FAILURE() << "no error";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  stream.SetPosition(2);
  EXPECT_THROW(stream.ReadLE<int32_t>(), EReadError);
  stream.Seek(10, TSeekOrigin::Beginning);
  EXPECT_THROW(stream.ReadLE<uint8_t>(), EReadError);
  // A negative count is an error, not an empty read.
  EXPECT_THROW(stream.ReadBuffer(buffer, -1), EReadError);
}

TEST(MemoryStream, WriteLimitRaisesWriteError) {
  TMemoryStream stream;
  // The limit caps the size at five bytes: the int32 fits, but the int16 after it would end at
  // byte six.
  stream.SetWriteLimit(5);
  stream.WriteLE<int32_t>(1);
  try {
    stream.WriteLE<int16_t>(2);
    ADD_FAILURE() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "Stream write error");
  }
  EXPECT_EQ(stream.Size(), 5);  // the bytes that fitted are there
  EXPECT_THROW(stream.WriteLE<uint8_t>(3), EWriteError);
}

TEST(MemoryStream, SeekingAndWritingPastTheEndFillsWithZeros) {
  TMemoryStream stream;
  // Seeking past the end is allowed, and the next write fills positions 0 to 2 with zeros.
  stream.Seek(3, TSeekOrigin::Beginning);
  stream.WriteLE<uint8_t>(7);
  EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{0, 0, 0, 7}));
  EXPECT_EQ(stream.Seek(-1, TSeekOrigin::End), 3);
  // A relative seek that would go before the start stops at 0.
  EXPECT_EQ(stream.Seek(-10, TSeekOrigin::Current), 0);
  stream.SetSize(2);
  EXPECT_EQ(stream.Position(), 0);
  EXPECT_EQ(stream.Size(), 2);
}

TEST(MemoryStream, CopyFromMovesTheRequestedBytes) {
  std::vector<uint8_t> source(20000);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 7);
  TMemoryStream from(source);
  TMemoryStream to;
  from.SetPosition(5);
  // CopyFrom starts at the source's current position, 5, so the copy holds source bytes 5 to
  // 10004.
  EXPECT_EQ(to.CopyFrom(from, 10000), 10000);
  EXPECT_EQ(to.Bytes(), std::vector<uint8_t>(source.begin() + 5, source.begin() + 10005));
  TMemoryStream all;
  EXPECT_EQ(all.CopyFrom(from, 0), 20000);  // 0: the whole source from its start
  EXPECT_EQ(all.Bytes(), source);
  from.SetPosition(19999);
  // Only one byte is left after 19999, so a copy of two raises.
  EXPECT_THROW(to.CopyFrom(from, 2), EReadError);
}

TEST(BorrowedMemoryStream, ReadsTheBytesWhereTheyAreAndRefusesWrites) {
  const std::vector<uint8_t> bytes{0x34, 0x12, 0xFF, 7};
  TBorrowedMemoryStream stream(bytes.data(), bytes.size());
  EXPECT_EQ(stream.Size(), 4);
  EXPECT_EQ(stream.ReadLE<uint16_t>(), 0x1234);
  // The pointer points into the caller's vector itself, at the current position.
  EXPECT_EQ(stream.BytesAhead(2), bytes.data() + 2);
  EXPECT_EQ(stream.Position(), 2) << "looking ahead does not read";
  EXPECT_EQ(stream.BytesAhead(3), nullptr) << "fewer bytes than asked for";
  EXPECT_THROW(stream.ReadLE<int32_t>(), EReadError);
  // Writes are refused, and the borrowed bytes stay unchanged.
  EXPECT_THROW(stream.WriteLE<uint8_t>(1), EWriteError);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(stream.Seek(-1, TSeekOrigin::End), 3);
  EXPECT_EQ(stream.ReadLE<uint8_t>(), 7);
  stream.Seek(10, TSeekOrigin::Beginning);
  EXPECT_EQ(stream.BytesAhead(0), nullptr) << "past the end";
}

TEST(MemoryStream, BytesAheadAreTheStreamsOwnFromThePosition) {
  TMemoryStream stream(std::vector<uint8_t>{1, 2, 3});
  stream.SetPosition(1);
  ASSERT_NE(stream.BytesAhead(2), nullptr);
  EXPECT_EQ(stream.BytesAhead(2)[1], 3);
  EXPECT_EQ(stream.BytesAhead(3), nullptr);
  // A negative count also gets null.
  EXPECT_EQ(stream.BytesAhead(-1), nullptr);
}

TEST(FileStream, WritesReadsAndReportsOpenErrors) {
  // The process id in the name keeps test runs that happen at the same time from sharing a file.
  auto path = std::filesystem::temp_directory_path() / ("tolvan_streams_" + std::to_string(::getpid()) + ".bin");
  {
    // The stream is closed at the end of its block, before the file is opened again for reading.
    TFileStream file(path.string(), TFileMode::Create);
    file.WriteLE<int32_t>(-2);
    file.WriteLE<uint16_t>(0x1234);
  }
  {
    TFileStream file(path.string(), TFileMode::OpenRead);
    EXPECT_EQ(file.Size(), 6);
    EXPECT_EQ(file.ReadLE<int32_t>(), -2);
    EXPECT_EQ(file.ReadLE<uint16_t>(), 0x1234);
    EXPECT_THROW(file.ReadLE<uint8_t>(), EReadError);
    EXPECT_THROW(file.WriteLE<uint8_t>(1), EWriteError);  // opened for reading only
  }
  std::filesystem::remove(path);
  try {
    TFileStream file(path.string(), TFileMode::OpenRead);
    ADD_FAILURE() << "opened a missing file";
  } catch (const EFOpenError& e) {
    EXPECT_NE(std::string(e.what()).find(path.filename().string()), std::string::npos) << e.what();
  }
  // A path that uses the deleted file as a directory cannot be created.
  EXPECT_THROW(TFileStream((path / "no" / "such").string(), TFileMode::Create), EFOpenError);
}

}  // namespace
