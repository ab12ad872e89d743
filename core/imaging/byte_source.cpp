/*
 * Serves bounded reads from a regular file (by pread) or a caller's buffer (by memcpy). Each Read
 * checks the range against Size() and then draws on one budget of reads and bytes shared by every
 * walk over the source; once that budget is spent, ok_ turns false and every later read fails.
 */
#include "imaging/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace lx {

ByteSource::ByteSource(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) return;
  struct stat st {};
  // A failed fstat, or a FIFO, device or directory, leaves ok_ false; the descriptor stays open
  // until the destructor closes it.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
  size_ = static_cast<std::uint64_t>(st.st_size);
  ok_ = true;
}

ByteSource::ByteSource(std::string_view bytes) : bytes_(bytes), size_(bytes.size()), ok_(true) {}

ByteSource::~ByteSource() {
  if (fd_ >= 0) ::close(fd_);
}

bool ByteSource::Read(std::uint64_t offset, void* buffer, std::size_t size) {
  if (!ok_ || offset > size_ || size > size_ - offset) return false;
  if (readsLeft_ <= 0 || size > bytesLeft_) {
    ok_ = false;  // spent: the walk ends here, whatever it was doing
    return false;
  }
  --readsLeft_;
  bytesLeft_ -= size;
  auto* out = static_cast<unsigned char*>(buffer);
  if (fd_ < 0) {
    if (size > 0) std::memcpy(out, bytes_.data() + offset, size);
    return true;
  }
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
    if (got <= 0) return false;  // the file shrank under us, or an I/O error
    done += static_cast<std::size_t>(got);
  }
  return true;
}

bool ByteSource::Read(std::uint64_t offset, std::size_t size, std::string& bytes) {
  // A bad range or too few bytes left is handed to the other Read to reject, which marks the
  // budget spent when that is the cause, before bytes is resized to a length taken from the file.
  if (!ok_ || offset > size_ || size > size_ - offset || size > bytesLeft_) return Read(offset, nullptr, size);
  bytes.resize(size);
  return Read(offset, bytes.data(), size);
}

std::uint64_t BigEndian(const unsigned char* p, int bytes) {
  std::uint64_t value = 0;
  // Example: bytes 01 02 give 0x0102 = 258 here and 0x0201 = 513 in LittleEndian.
  for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
  return value;
}

std::uint64_t LittleEndian(const unsigned char* p, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

}  // namespace lx
