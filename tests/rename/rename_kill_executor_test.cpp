// A rename run killed at a random moment: every photo is under its old or its
// new name, none lost, none twice, and the stored counter is never behind the
// highest number used.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "platform/text.h"
#include "rename_list_world.h"
#include "temp_dir.h"
#include "test_seed.h"

namespace lx {
namespace {

using test::ReadFile;
using test::WriteFile;

constexpr int kFiles = 400;
constexpr int kFirstCounter = 1000;

std::string OldName(int i) { return StrFormat("a%04d.jpg", i); }

void MakeFolder(const std::string& folder) {
  for (int i = 0; i < kFiles; ++i) WriteFile(folder + OldName(i), StrFormat("photo %d", i));
}

// Lists the photo folder and renames every file; ready is written once the list is made.
void RenameAll(test::RenameListWorld& world, int readyFd) {
  world.settings.SetNumber("PictureCounter", kFirstCounter);
  world.settings.SetNumber("ShowRenameOutline", 0);
  world.Start();
  world.engine.SetRenameType(SimpleRename);
  world.list.SetMaskText("P%C6");
  world.list.RefreshList(RunList);
  if (readyFd >= 0) {
    char ready = 1;
    (void)!::write(readyFd, &ready, 1);
  }
  world.list.RefreshList(RunRenameAll);
}

struct Outcome {
  int renamed = 0;
  int lastCounterUsed = kFirstCounter;
  std::uint32_t storedCounter = 0;
};

// Checks that every photo is there exactly once, under its old name or the new name of its counter.
Outcome Inspect(const test::RenameListWorld& world) {
  const std::string folder = world.photos.Slash();
  Outcome outcome;
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadFile(entry.path().string());
  EXPECT_EQ(files.size(), static_cast<size_t>(kFiles)) << "a photo was lost or duplicated";
  bool renamedPrefix = true;
  for (int i = 0; i < kFiles; ++i) {
    const std::string content = StrFormat("photo %d", i);
    const std::string newName = StrFormat("P%06d.jpg", kFirstCounter + 1 + i);
    const bool old = files.count(OldName(i)) && files[OldName(i)] == content;
    const bool renamed = files.count(newName) && files[newName] == content;
    EXPECT_TRUE(old != renamed) << "photo " << i << " old " << old << " new " << renamed;
    if (renamed) {
      EXPECT_TRUE(renamedPrefix) << "files are renamed in list order";
      ++outcome.renamed;
      outcome.lastCounterUsed = kFirstCounter + 1 + i;
    } else {
      renamedPrefix = false;
    }
  }
  auto stored = world.settings.FindNumber("PictureCounter");
  EXPECT_TRUE(stored.has_value()) << "the counter must survive the kill";
  outcome.storedCounter = stored.value_or(0);
  return outcome;
}

// Forks a child that renames every photo of the folder; returns its pid once
// the child has begun the run, -1 when it could not be started.
pid_t StartRenameInChild(test::RenameListWorld& world) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    RenameAll(world, ready[1]);
    ::_exit(0);
  }
  char byte;
  bool begun = child > 0 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  ::close(ready[1]);
  if (child > 0 && !begun) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  return begun ? child : -1;
}

TEST(RenameKillTest, AKilledRunLosesNoFileAndKeepsTheCounter) {
  // How long an undisturbed run takes here, to aim the kills inside the run.
  std::chrono::microseconds fullRun{};
  {
    test::RenameListWorld world("lx-kill");
    MakeFolder(world.photos.Slash());
    pid_t child = StartRenameInChild(world);
    ASSERT_GT(child, 0);
    auto t0 = std::chrono::steady_clock::now();
    int status = 0;
    ::waitpid(child, &status, 0);
    fullRun = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Outcome done = Inspect(world);
    EXPECT_EQ(done.renamed, kFiles);
    EXPECT_EQ(done.storedCounter, static_cast<std::uint32_t>(kFirstCounter + kFiles));
  }

  const unsigned seed = test::TestSeed();
  std::mt19937 random(seed);
  SCOPED_TRACE("LX_TEST_SEED=" + std::to_string(seed) + ", full run " + std::to_string(fullRun.count()) + " us");
  for (int round = 0; round < 6; ++round) {
    test::RenameListWorld world("lx-kill");
    MakeFolder(world.photos.Slash());
    pid_t child = StartRenameInChild(world);
    ASSERT_GT(child, 0);
    // The child's exit is part of the measured run: aim a little short of its end.
    std::uniform_int_distribution<long long> delay(0, fullRun.count() * 3 / 4);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    SCOPED_TRACE("round " + std::to_string(round));
    Outcome outcome = Inspect(world);
    // The run stores the numbers it takes before its first rename: a kill
    // leaves a gap up to the run's last number, never a repeat.
    EXPECT_GE(outcome.storedCounter, static_cast<std::uint32_t>(outcome.lastCounterUsed));
    EXPECT_LE(outcome.storedCounter, static_cast<std::uint32_t>(kFirstCounter + kFiles));
  }
}

}  // namespace
}  // namespace lx
