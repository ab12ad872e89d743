/*
 * Gives each benchmark program its own HOME and XDG folders inside one temporary folder, plus a
 * fixed time zone, then runs Google Benchmark's usual start, run and shutdown.
 */
#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "temp_dir.h"

namespace lx::bench {

void UsePrivateUserFolders() {
  // Static, so the folder lives as long as the environment points at it.
  static test::TempDir home("lx-bench-home");
  setenv("HOME", home.Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.Path() + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home.Path() + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home.Path() + "/cache").c_str(), 1);
  setenv("XDG_STATE_HOME", (home.Path() + "/state").c_str(), 1);
  setenv("TZ", "Europe/Paris", 1);
  // Makes the C library take up the new TZ.
  tzset();
}

int RunBenchmarks(int argc, char** argv) {
  UsePrivateUserFolders();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace lx::bench
