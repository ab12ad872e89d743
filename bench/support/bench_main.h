// The start of every benchmark program: the user's own folders are never
// touched (a rename benchmark's journals would otherwise push a user's real
// journals out of the kept history), then the registered benchmarks run.
#pragma once

namespace lx::bench {

// Points HOME and the XDG_* folders at a private temporary folder for the
// program's lifetime, and fixes the time zone. Call first in main.
void UsePrivateUserFolders();

// UsePrivateUserFolders, then Google Benchmark's usual run; the exit status.
int RunBenchmarks(int argc, char** argv);

}  // namespace lx::bench
