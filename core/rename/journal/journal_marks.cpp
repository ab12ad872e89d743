#include "rename/journal/journal_marks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/system_calls.h"
#include "platform/text.h"

namespace lx {

namespace {

// The length of the file up to and including its last line end.
off_t WholeRecordsLength(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  off_t end = st.st_size;
  char buffer[512];
  while (end > 0) {
    const off_t start = end > static_cast<off_t>(sizeof buffer) ? end - static_cast<off_t>(sizeof buffer) : 0;
    const ssize_t n = ::pread(fd, buffer, static_cast<size_t>(end - start), start);
    if (n != end - start) return -1;
    for (ssize_t i = n; i > 0; --i)
      if (buffer[i - 1] == '\n') return start + i;
    end = start;
  }
  return 0;
}

}  // namespace

JournalMarks::~JournalMarks() {
  if (fd_ >= 0) ::close(fd_);
}

int JournalMarks::Open(const std::string& file) {
  fd_ = ::open(file.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd_ < 0) return errno;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return errno;
  const off_t whole = WholeRecordsLength(fd_);
  if (whole < 0) return EIO;
  if (whole < st.st_size && sys::Ftruncate(fd_, whole) != 0) return errno;
  return 0;
}

int JournalMarks::Append(const std::string& record, bool sync) {
  if (fd_ < 0) return EBADF;
  // One write per record: a kill loses it whole or not at all. A short write
  // (a full disk) leaves a cut-off record that the next Open drops.
  const ssize_t n = sys::Write(fd_, record.data(), record.size());
  if (n < 0) return errno;
  if (static_cast<size_t>(n) != record.size()) return ENOSPC;
  if (sync && sys::Fdatasync(fd_) != 0) return errno;
  return 0;
}

int JournalMarks::Undone(int seq) { return Append(StrFormat("U\t%d\n", seq), false); }

int JournalMarks::Finish(bool withEnd) { return Append(withEnd ? "E\nX\n" : "X\n", true); }

}  // namespace lx
