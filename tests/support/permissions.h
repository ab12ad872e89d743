// Cases about a refused permission mean nothing where nothing is refused:
// root (or any process with CAP_DAC_OVERRIDE) opens every file. Such cases
// skip visibly there; ctest runs them again as an unprivileged user
// (lx_unprivileged_test in tests/CMakeLists.txt).
#pragma once

#include <gtest/gtest.h>

namespace lx::test {

// True when this process is refused a file its mode denies it.
bool PermissionsApply();

}  // namespace lx::test

#define LX_SKIP_UNLESS_PERMISSIONS_APPLY()                                                     \
  if (!::lx::test::PermissionsApply())                                                         \
  GTEST_SKIP() << "this process reads and writes every file (root): the case runs in the "     \
                  "*_unprivileged ctest entry"
