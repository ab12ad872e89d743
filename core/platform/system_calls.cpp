/*
 * Each disk-changing system call is wrapped so that a test can make any one of them fail. Before
 * calling the system, each wrapper asks NextFileSystemCallFault for an error, and a nonzero one
 * goes into errno and comes back as -1. Open asks only when it creates a file, and Close still
 * closes the descriptor before it reports the injected error.
 */
#include "platform/system_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/fault_injection.h"

namespace lx::sys {

namespace {

// True (errno set) when this call is the one chosen to fail.
bool Faulted() {
  // A zero means this call runs for real; any other value is the errno to report.
  const int error = NextFileSystemCallFault();
  if (error == 0) return false;
  errno = error;
  return true;
}

}  // namespace

int Open(const char* path, int flags, mode_t mode) {
  // Only an open that may create a file asks for a fault, so plain reads never use one up.
  if ((flags & O_CREAT) != 0 && Faulted()) return -1;
  return ::open(path, flags, mode);
}

ssize_t Write(int fd, const void* data, size_t size) { return Faulted() ? -1 : ::write(fd, data, size); }

ssize_t CopyFileRange(int in, int out, size_t size) {
  return Faulted() ? -1 : ::copy_file_range(in, nullptr, out, nullptr, size, 0);
}

int Fsync(int fd) { return Faulted() ? -1 : ::fsync(fd); }

int Fdatasync(int fd) { return Faulted() ? -1 : ::fdatasync(fd); }

int Close(int fd) {
  const int error = NextFileSystemCallFault();
  if (error == 0) return ::close(fd);
  ::close(fd);
  errno = error;
  return -1;
}

int Futimens(int fd, const timespec times[2]) { return Faulted() ? -1 : ::futimens(fd, times); }

int Utimensat(const char* path, const timespec times[2]) {
  return Faulted() ? -1 : ::utimensat(AT_FDCWD, path, times, AT_SYMLINK_NOFOLLOW);
}

int Ftruncate(int fd, off_t size) { return Faulted() ? -1 : ::ftruncate(fd, size); }

int Rename(const char* from, const char* to) { return Faulted() ? -1 : ::rename(from, to); }

int Renameat2(const char* from, const char* to, unsigned flags) {
  return Faulted() ? -1 : ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int Link(const char* from, const char* to) { return Faulted() ? -1 : ::link(from, to); }

int Unlink(const char* path) { return Faulted() ? -1 : ::unlink(path); }

int UnlinkAt(int folderFd, const char* name) { return Faulted() ? -1 : ::unlinkat(folderFd, name, 0); }

int Mkdir(const char* path, mode_t mode) { return Faulted() ? -1 : ::mkdir(path, mode); }

}  // namespace lx::sys
