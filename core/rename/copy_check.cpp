/*
 * Decides whether a file at a copy's path is a whole copy of a journalled step's source. It
 * compares identity, size and modification time against the step's recorded source, and compares
 * bytes when the source is still present. ReadFd opens read-only without following symlinks and
 * closes on scope exit. SameBytes compares two regular files in 64 KiB chunks, and IsCopyOfStep
 * also reads the run's header and later steps.
 */
#include "rename/copy_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "rename/run_journal.h"

namespace lx {

namespace {

class ReadFd {
 public:
  // With O_NOFOLLOW a symlink fails to open, so SameBytes returns false; O_NONBLOCK keeps the open
  // of a FIFO from waiting, and IsRegular then rejects it.
  explicit ReadFd(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)) {}
  ~ReadFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  ReadFd(const ReadFd&) = delete;
  ReadFd& operator=(const ReadFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool IsRegular(int fd, off_t& size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = st.st_size;
  return true;
}

// Reads up to size bytes (fewer only at the end of the file); -1 on error.
ssize_t ReadFull(int fd, char* buffer, size_t size) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, buffer + got, size - got);
    // Interrupted reads are retried; a read of 0 means end of file and gives a short count.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

}  // namespace

bool SameBytes(const std::string& a, const std::string& b) {
  ReadFd fa(a), fb(b);
  off_t sizeA = 0, sizeB = 0;
  if (fa.get() < 0 || fb.get() < 0 || !IsRegular(fa.get(), sizeA) || !IsRegular(fb.get(), sizeB) || sizeA != sizeB)
    return false;
  constexpr size_t kChunk = 1 << 16;
  // Per-thread static buffers keep the two 64 KiB chunks off the stack.
  static thread_local char bufferA[kChunk], bufferB[kChunk];
  for (;;) {
    const ssize_t na = ReadFull(fa.get(), bufferA, kChunk);
    const ssize_t nb = ReadFull(fb.get(), bufferB, kChunk);
    // Unequal counts mean a file's length changed while it was being read.
    if (na < 0 || na != nb) return false;
    if (na == 0) return true;
    if (std::memcmp(bufferA, bufferB, static_cast<size_t>(na)) != 0) return false;
  }
}

bool IsCopyOfStep(const JournalRun& run, const JournalStep& step, const std::string& copyPath, FileIdentity& now) {
  struct stat st {};
  if (::lstat(copyPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  IdentityOfPath(copyPath, now);
  const FileIdentity& source = step.before;
  // The same device and inode mean the path is the source itself, not a copy.
  if (now.device == source.device && now.inode == source.inode) return false;
  if (now.size != source.size) return false;
  const bool sameTime = now.mtimeSec == source.mtimeSec && now.mtimeNsec == source.mtimeNsec;
  // A differing modification time is accepted only when the run's header has a nonzero fileTimes.
  if (!sameTime && run.header.fileTimes == 0) return false;
  FileIdentity there;
  // The source still holds its recorded identity, so the contents decide.
  if (IdentityOfPath(step.from, there) && SameFile(there, source)) return SameBytes(step.from, copyPath);
  // The source is gone: only a later deletion of it, which the run writes
  // once the copy is whole, still tells; then size and time must do.
  if (!sameTime) return false;
  // Only a delete step later in sequence, with the same from and to, counts.
  for (const JournalStep& later : run.steps)
    if (later.seq > step.seq && later.op == kStepDelete && later.from == step.from && later.to == step.to) return true;
  return false;
}

}  // namespace lx
