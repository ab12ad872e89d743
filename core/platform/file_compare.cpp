#include "platform/file_compare.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace lx {

namespace {

// A regular file opened for reading, or -1; size receives its size.
int OpenRegular(const std::string& path, off_t& size) {
  // O_NONBLOCK: a FIFO under the name must not hang the check.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    size = st.st_size;
    return fd;
  }
  if (fd >= 0) ::close(fd);
  return -1;
}

// Fills the buffer unless the file ends first; the count read, -1 on error.
ssize_t ReadFull(int fd, char* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, buffer + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

bool SameBytes(int a, int b) {
  constexpr size_t kChunk = 1 << 16;
  const std::unique_ptr<char[]> bufferA(new char[kChunk]), bufferB(new char[kChunk]);
  for (;;) {
    const ssize_t n = ReadFull(a, bufferA.get(), kChunk);
    const ssize_t m = ReadFull(b, bufferB.get(), kChunk);
    if (n < 0 || n != m) return false;
    if (n == 0) return true;
    if (std::memcmp(bufferA.get(), bufferB.get(), static_cast<size_t>(n)) != 0) return false;
  }
}

}  // namespace

bool SameFileContent(const std::string& a, const std::string& b) {
  off_t sizeA = 0, sizeB = 0;
  const int fdA = OpenRegular(a, sizeA);
  const int fdB = fdA >= 0 ? OpenRegular(b, sizeB) : -1;
  const bool same = fdA >= 0 && fdB >= 0 && sizeA == sizeB && SameBytes(fdA, fdB);
  if (fdA >= 0) ::close(fdA);
  if (fdB >= 0) ::close(fdB);
  return same;
}

}  // namespace lx
