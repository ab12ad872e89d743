#include "scratch_mount.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace lx::test {

namespace {

std::string NewMountPoint() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lx-mount-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Runs a command quietly; true when it exits 0.
bool RunQuietly(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

ScratchMount ScratchMount::Tmpfs(int sizeKb) {
  ScratchMount m;
  if (::geteuid() != 0) {
    m.why_ = "mounting a tmpfs needs root";
    return m;
  }
  m.path_ = NewMountPoint();
  const std::string options = "size=" + std::to_string(sizeKb) + "k";
  if (m.path_.empty() || ::mount("tmpfs", m.path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    m.why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    return m;
  }
  m.mounted_ = true;
  return m;
}

ScratchMount ScratchMount::Ext4(int sizeKb) {
  ScratchMount m;
  if (::geteuid() != 0) {
    m.why_ = "mounting an ext4 image needs root";
    return m;
  }
  m.path_ = NewMountPoint();
  m.image_ = m.path_ + ".img";
  const int fd = m.path_.empty() ? -1 : ::open(m.image_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const bool sized = fd >= 0 && ::ftruncate(fd, static_cast<off_t>(sizeKb) * 1024) == 0;
  if (fd >= 0) ::close(fd);
  if (!sized || !RunQuietly("mkfs.ext4 -q -F -m 0 -b 1024 " + m.image_)) {
    m.why_ = "cannot make an ext4 image here (mkfs.ext4 missing?)";
    return m;
  }
  if (!RunQuietly("mount -o loop,nodelalloc " + m.image_ + " " + m.path_)) {
    m.why_ = "cannot mount an ext4 image on a loop device here";
    return m;
  }
  m.mounted_ = true;
  // The top folder of a new file system holds lost+found; tests start empty.
  std::filesystem::remove_all(m.path_ + "/lost+found");
  return m;
}

ScratchMount::ScratchMount(ScratchMount&& other) noexcept
    : path_(std::move(other.path_)),
      image_(std::move(other.image_)),
      why_(std::move(other.why_)),
      mounted_(other.mounted_) {
  other.mounted_ = false;
  other.path_.clear();
  other.image_.clear();
}

ScratchMount::~ScratchMount() {
  // Lazily, so that a test that failed with a file still open does not leave the mount behind.
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  if (!path_.empty()) ::rmdir(path_.c_str());
  if (!image_.empty()) ::unlink(image_.c_str());
}

bool ScratchMount::SetReadOnly(bool readOnly) {
  const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
  if (::mount(nullptr, path_.c_str(), nullptr, flags, nullptr) == 0) return true;
  // A loop mount's options are easier left to mount(8).
  return RunQuietly(std::string("mount -o remount,") + (readOnly ? "ro " : "rw ") + path_);
}

bool ScratchMount::FillUp(const std::string& name) {
  const int fd = ::open((path_ + "/" + name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  static const std::string chunk(64 * 1024, 'f');
  // Large writes first, then single bytes, until the last byte is refused even after a sync.
  for (size_t size = chunk.size(); size > 0; size /= 2) {
    while (::write(fd, chunk.data(), size) == static_cast<ssize_t>(size)) {
    }
    ::fsync(fd);
  }
  const bool full = ::write(fd, "f", 1) < 0 && errno == ENOSPC;
  ::close(fd);
  return full;
}

}  // namespace lx::test
