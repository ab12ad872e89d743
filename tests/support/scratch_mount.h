// A real file system mounted for one test, for the cases only a real one
// shows: a tmpfs (no Trash there), a read-only remount, a full disk (an ext4
// image on a loop device). Needs root and the right to mount; where the
// machine does not allow it, Ready() is false and Why() says why, for
// GTEST_SKIP. The mount point is unique and is unmounted (and removed) when
// the object goes.
#pragma once

#include <string>

namespace lx::test {

class ScratchMount {
 public:
  // A tmpfs of sizeKb.
  static ScratchMount Tmpfs(int sizeKb);
  // An ext4 image of sizeKb on a loop device, blocks allocated as they are
  // written (so a full disk is full at once) and none reserved for root.
  static ScratchMount Ext4(int sizeKb);

  ScratchMount(ScratchMount&& other) noexcept;
  ScratchMount& operator=(ScratchMount&&) = delete;
  ScratchMount(const ScratchMount&) = delete;
  ~ScratchMount();

  bool Ready() const { return why_.empty(); }
  const std::string& Why() const { return why_; }
  const std::string& Path() const { return path_; }  // no trailing "/"
  std::string Slash() const { return path_ + "/"; }

  // mount -o remount,ro (or rw); false when it did not work.
  bool SetReadOnly(bool readOnly);

  // Fills the file system with a file named name until not one more byte
  // fits; false when it could not be filled.
  bool FillUp(const std::string& name = ".filler");

 private:
  ScratchMount() = default;
  std::string path_;   // the mount point
  std::string image_;  // the ext4 image, removed with the mount
  std::string why_;
  bool mounted_ = false;
};

}  // namespace lx::test
