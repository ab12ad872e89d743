// The environment of a fuzz target, set before the first input (libFuzzer
// calls LLVMFuzzerInitialize once per process), and the scratch files.
#include "fuzz_support.h"

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace lx::fuzz {

namespace {

std::string MakeScratchFolder() {
  // TMPDIR when the caller chose one (scripts/fuzz removes it afterwards, also
  // after a crash); else memory-backed when the machine has it, as the readers
  // under test open files thousands of times a second.
  const char* tmp = getenv("TMPDIR");
  const char* base = tmp && *tmp ? tmp : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = std::string(base) + "/lx-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("lx-fuzz: cannot make a scratch folder");
    std::abort();
  }
  return pattern;
}

void RemoveScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

const std::string& ScratchFolder() {
  static const std::string folder = MakeScratchFolder();
  return folder;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
  std::string path = ScratchFolder() + "/" + name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "lx-fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}

void RemoveScratch(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchFolder() + "/" + name, ignored);
}

}  // namespace lx::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using lx::fuzz::ScratchFolder;
  const std::string home = ScratchFolder() + "/home";
  std::filesystem::create_directories(home);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
  setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
  setenv("TZ", "Europe/Paris", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  unsetenv("LX_FAKE_DEVICES");
  unsetenv("LX_FAULT_INJECT");
  tzset();
  std::atexit(lx::fuzz::RemoveScratchFolder);
  return 0;
}
