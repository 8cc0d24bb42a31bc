/*
 * Implements the byte streams. The base class builds size, exact reads and writes, and copying on
 * its three virtual primitives. Both memory streams share reading, seeking and in-place access
 * through helpers over a pointer, a size and a position. The owning one grows on write up to an
 * optional limit, and the file stream hands calls to C stdio.
 */
#include "platform/core/Streams.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace {

// The reading side of both memory streams, over Size bytes at Data.
int64_t ReadAt(const uint8_t* Data, int64_t Size, int64_t& Position, void* Buffer, int64_t Count) {
  // At or past the end this gives 0, which ReadBuffer turns into EReadError. With Size 10,
  // Position 8 and Count 5, two bytes move.
  if (Count <= 0 || Position >= Size) return 0;
  const int64_t n = std::min(Count, Size - Position);
  std::memcpy(Buffer, Data + Position, size_t(n));
  Position += n;
  return n;
}

int64_t SeekIn(int64_t Size, int64_t& Position, int64_t Offset, TSeekOrigin Origin) {
  const int64_t base = Origin == TSeekOrigin::Beginning ? 0 : Origin == TSeekOrigin::Current ? Position : Size;
  // A seek before the start clamps to 0. A seek past the end is kept, and a later write there
  // resizes the vector, which zero-fills the gap.
  Position = std::max<int64_t>(0, base + Offset);
  return Position;
}

const uint8_t* AheadOf(const uint8_t* Data, int64_t Size, int64_t Position, int64_t Count) {
  // Position <= Size keeps Size - Position non-negative, and comparing Count against it avoids
  // overflowing Position + Count.
  return Count >= 0 && Position <= Size && Count <= Size - Position ? Data + Position : nullptr;
}

}  // namespace

const uint8_t* TStream::BytesAhead(int64_t) { return nullptr; }

// Seeks to the end and back, so the position is left unchanged.
int64_t TStream::Size() {
  int64_t here = Seek(0, TSeekOrigin::Current);
  int64_t end = Seek(0, TSeekOrigin::End);
  Seek(here, TSeekOrigin::Beginning);
  return end;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  // A zero count succeeds without calling Read; a negative count or a short read raises.
  if (count < 0 || (count != 0 && Read(buffer, count) != count)) throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || (count != 0 && Write(buffer, count) != count)) throw EWriteError();
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // Zero rewinds the source to 0 and copies its whole size, not only the bytes after its old
  // position.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // Copies in chunks, so 20000 bytes move as 8192, 8192 and 3616.
  uint8_t chunk[8192];
  int64_t left = count;
  while (left > 0) {
    int64_t n = std::min<int64_t>(left, sizeof chunk);
    source.ReadBuffer(chunk, n);
    WriteBuffer(chunk, n);
    left -= n;
  }
  return count;
}

TMemoryStream::TMemoryStream(const void* data, size_t size)
    : Bytes_(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  return ReadAt(Bytes_.data(), Size(), Position_, buffer, count);
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t end = Position_ + count;
  // A negative limit means none. With limit 100 and Position 95, a 10-byte write stores 5 and
  // returns 5, so WriteBuffer raises EWriteError.
  if (WriteLimit_ >= 0 && end > WriteLimit_) {
    count = std::max<int64_t>(0, WriteLimit_ - Position_);
    end = Position_ + count;
    if (count == 0) return 0;
  }
  if (end > Size()) Bytes_.resize(size_t(end));
  std::memcpy(Bytes_.data() + Position_, buffer, size_t(count));
  Position_ = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) { return SeekIn(Size(), Position_, offset, origin); }

const uint8_t* TMemoryStream::BytesAhead(int64_t count) { return AheadOf(Bytes_.data(), Size(), Position_, count); }

int64_t TBorrowedMemoryStream::Read(void* buffer, int64_t count) {
  return ReadAt(Data_, Size_, Position_, buffer, count);
}

int64_t TBorrowedMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  return SeekIn(Size_, Position_, offset, origin);
}

const uint8_t* TBorrowedMemoryStream::BytesAhead(int64_t count) { return AheadOf(Data_, Size_, Position_, count); }

void TMemoryStream::SetSize(int64_t size) {
  Bytes_.resize(size_t(std::max<int64_t>(0, size)));
  // Shrinking below the position pulls the position back to the new end.
  Position_ = std::min(Position_, Size());
}

void TMemoryStream::Clear() {
  Bytes_.clear();
  Position_ = 0;
}

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) {
  // Create opens with w+b, which truncates an existing file and allows reading back.
  File_ = std::fopen(fileName.c_str(), mode == TFileMode::OpenRead ? "rb" : "w+b");
  if (File_ == nullptr) {
    throw EFOpenError(std::string(mode == TFileMode::OpenRead ? "Cannot open file \"" : "Cannot create file \"") +
                      fileName + "\"");
  }
}

TFileStream::~TFileStream() {
  if (File_ != nullptr) std::fclose(File_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  if (count <= 0) return 0;
  return int64_t(std::fread(buffer, 1, size_t(count), File_));
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  return int64_t(std::fwrite(buffer, 1, size_t(count), File_));
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::Beginning ? SEEK_SET : origin == TSeekOrigin::Current ? SEEK_CUR : SEEK_END;
  std::fseek(File_, long(offset), whence);
  return int64_t(std::ftell(File_));
}
