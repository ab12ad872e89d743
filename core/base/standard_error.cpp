/*
 * Writes a line to standard error, retrying interrupted and partial writes until all of it is out
 * or a write fails.
 */
#include "base/standard_error.h"

#include <unistd.h>

#include <cerrno>

namespace lx {

void WriteStandardErrorLine(const std::string& line) {
  const std::string text = line + '\n';
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace lx
