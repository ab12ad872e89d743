// The help-video data file (Lorvexandrin.lxd) as it comes from the web site:
// an archive stream of a signature, a count and (name, size) entries. What a
// good file gives must survive being written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "online/video_help.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  lx::VideoTable table;
  if (lx::ParseVideoFileData(bytes, table) != lx::VideoDataStatus::Ok) return 0;
  for (int i = 0; i <= lx::kMaxVideoEntries; ++i) {
    table.FindSize(table.GetVHFName(i));
    table.GetVHFSize(i);
  }
  lx::VideoTable again;
  bool same = lx::ParseVideoFileData(lx::BuildVideoFileData(table.entries), again) == lx::VideoDataStatus::Ok &&
              again.entries.size() == table.entries.size();
  for (std::size_t i = 0; same && i < table.entries.size(); ++i)
    same = again.entries[i].name == table.entries[i].name && again.entries[i].size == table.entries[i].size;
  if (!same) {
    std::fprintf(stderr, "a help-video table written back does not read again\n");
    std::abort();
  }
  return 0;
}
