// lx-bench-photos COUNT: prints the cached folder of COUNT benchmark photos,
// making it first when needed; scripts/bench times the peers on that folder.
#include <cstdio>
#include <cstdlib>

#include "photo_cache.h"

int main(int argc, char** argv) {
  const int count = argc == 2 ? std::atoi(argv[1]) : 0;
  if (count <= 0) {
    std::fprintf(stderr, "usage: lx-bench-photos COUNT\n");
    return 2;
  }
  std::printf("%s\n", lx::bench::CachedPhotoFolder(count).c_str());
  return 0;
}
