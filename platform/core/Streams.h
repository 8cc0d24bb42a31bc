#pragma once
// Byte streams. ReadBuffer/WriteBuffer move exactly the bytes asked for or raise
// EReadError ("Stream read error") / EWriteError ("Stream write error").

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

enum class TSeekOrigin { Beginning, Current, End };

class TStream {
 public:
  virtual ~TStream() = default;

  // Moves up to count bytes; returns how many moved.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

  int64_t Position() { return Seek(0, TSeekOrigin::Current); }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::Beginning); }
  virtual int64_t Size();

  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);

  // The next count bytes where the stream holds them in memory, for a reader that parses
  // them in place instead of copying them out; nullptr when the stream holds them elsewhere
  // or has fewer. The position stays where it is.
  virtual const uint8_t* BytesAhead(int64_t count);

  // Little-endian integers, as every stored format of ours uses.
  template <class T>
  T ReadLE() {
    static_assert(std::is_integral_v<T>);
    uint8_t bytes[sizeof(T)];
    ReadBuffer(bytes, sizeof(T));
    std::make_unsigned_t<T> value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value |= std::make_unsigned_t<T>(bytes[i]) << (8 * i);
    return static_cast<T>(value);
  }
  template <class T>
  void WriteLE(T value) {
    static_assert(std::is_integral_v<T>);
    uint8_t bytes[sizeof(T)];
    auto u = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = uint8_t(u >> (8 * i));
    WriteBuffer(bytes, sizeof(T));
  }

  // Copies count bytes from source (all of the rest when count is 0).
  int64_t CopyFrom(TStream& source, int64_t count);
};

// A growable stream in memory. A capacity limit makes writes past it fail, which tests use
// to provoke write errors.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : Bytes_(std::move(bytes)) {}
  TMemoryStream(const void* data, size_t size);

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return int64_t(Bytes_.size()); }

  void SetSize(int64_t size);
  void SetWriteLimit(int64_t limit) { WriteLimit_ = limit; }
  void Clear();
  const std::vector<uint8_t>& Bytes() const { return Bytes_; }
  const uint8_t* Memory() const { return Bytes_.data(); }
  const uint8_t* BytesAhead(int64_t count) override;

 private:
  std::vector<uint8_t> Bytes_;
  int64_t Position_ = 0;
  int64_t WriteLimit_ = -1;
};

// Bytes that belong to someone else, read where they are: a block of a parsed form file
// read into its component without a copy. Writing fails. The bytes must outlive the stream.
class TBorrowedMemoryStream : public TStream {
 public:
  TBorrowedMemoryStream(const uint8_t* data, size_t size) : Data_(data), Size_(int64_t(size)) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return Size_; }
  const uint8_t* BytesAhead(int64_t count) override;

 private:
  const uint8_t* Data_;
  int64_t Size_;
  int64_t Position_ = 0;
};

enum class TFileMode { OpenRead, Create };

// A file on disk. Opening failures raise EFOpenError with the file name.
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& fileName, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;

 private:
  std::FILE* File_ = nullptr;
};
