// The calls that change the disk (write, flush, copy, rename, link, unlink,
// truncate, file and folder creation, file times, and the close that may
// report a delayed write), each as the system call of the same
// name: -1 and errno on failure. Code that changes users' files or the
// program's own files calls these rather than the system directly, so that
// a test can fail any one of them (fault_injection.h).
#pragma once

#include <sys/types.h>
#include <time.h>

namespace lx::sys {

// Counted as a file creation when flags hold O_CREAT, else not at all.
int Open(const char* path, int flags, mode_t mode = 0);
ssize_t Write(int fd, const void* data, size_t size);
ssize_t CopyFileRange(int in, int out, size_t size);
int Fsync(int fd);
int Fdatasync(int fd);
// The descriptor is closed even when the call fails, as the system does.
int Close(int fd);
int Futimens(int fd, const timespec times[2]);
// Never follows a symbolic link.
int Utimensat(const char* path, const timespec times[2]);
int Ftruncate(int fd, off_t size);
int Rename(const char* from, const char* to);
int Renameat2(const char* from, const char* to, unsigned flags);
int Link(const char* from, const char* to);
int Unlink(const char* path);
int UnlinkAt(int folderFd, const char* name);
int Mkdir(const char* path, mode_t mode);

}  // namespace lx::sys
