// Bounded reads for the container readers (movie boxes, Matroska elements,
// RIFF chunks): the bytes of a file or of a buffer, every read checked against
// their length, and one budget of reads and bytes per source, so that no walk
// over a damaged or hostile file can run long or grow without end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lx {

class ByteSource {
 public:
  // Every walk over one file together: a real file needs a few hundred reads
  // and, with an Exif item or an XMP packet, a few megabytes.
  static constexpr int kMaxReads = 16384;
  static constexpr std::uint64_t kMaxBytes = 16 * 1024 * 1024;

  // The bytes of a regular file (never a FIFO or a device: it is opened without
  // blocking and refused). Ok() is false when it cannot be read.
  explicit ByteSource(const std::string& path);
  // The bytes of a buffer that outlives the source.
  explicit ByteSource(std::string_view bytes);
  ~ByteSource();
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  bool Ok() const { return ok_; }
  std::uint64_t Size() const { return size_; }

  // Exactly size bytes at offset; false when they run past the end, the
  // system read fails, or the budget is spent (every later read fails too).
  bool Read(std::uint64_t offset, void* buffer, std::size_t size);
  bool Read(std::uint64_t offset, std::size_t size, std::string& bytes);

 private:
  int fd_ = -1;
  std::string_view bytes_;
  std::uint64_t size_ = 0;
  bool ok_ = false;
  int readsLeft_ = kMaxReads;
  std::uint64_t bytesLeft_ = kMaxBytes;
};

// Unsigned numbers of 0 to 8 bytes in either byte order.
std::uint64_t BigEndian(const unsigned char* p, int bytes);
std::uint64_t LittleEndian(const unsigned char* p, int bytes);

}  // namespace lx
