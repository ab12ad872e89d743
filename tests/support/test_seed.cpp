#include "test_seed.h"

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

namespace lx::test {

unsigned TestSeed() {
  unsigned seed = 0;
  const char* given = std::getenv("LX_TEST_SEED");
  // An empty LX_TEST_SEED counts as unset, and a non-numeric one makes stoul throw.
  if (given && *given) {
    seed = static_cast<unsigned>(std::stoul(given));
  } else {
    seed = std::random_device{}();
  }
  std::cout << "seed " << seed << " (replay with LX_TEST_SEED=" << seed << ")\n";
  return seed;
}

}  // namespace lx::test
