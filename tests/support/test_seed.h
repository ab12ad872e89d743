// The seed of a test that draws random numbers: LX_TEST_SEED when it is set,
// so that a failure printed with its seed can be replayed, else a fresh one.
#pragma once

namespace lx::test {

unsigned TestSeed();

}  // namespace lx::test
