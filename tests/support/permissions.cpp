#include "permissions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_dir.h"

namespace lx::test {

bool PermissionsApply() {
  // Asked of the kernel rather than of the user id: capabilities decide.
  static const bool apply = [] {
    TempDir dir("lx-permission-probe");
    const std::string file = dir.File("closed");
    WriteFile(file, "x");
    ::chmod(file.c_str(), 0);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd < 0;
  }();
  return apply;
}

}  // namespace lx::test
