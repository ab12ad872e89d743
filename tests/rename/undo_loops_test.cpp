// The undo of a run held to the run's own standard: for each rename type, a
// run is made, then its undo has every file-system call fail in turn (EIO,
// then ENOSPC; in process) and, in a real lorvexandrin-cli child, is killed
// with SIGKILL at each of its calls in turn (LX_FAULT_INJECT="N:KILL"). After
// each, every photo is whole under its old name or a name the run gave it, a
// failure was reported as one, and a plain undo afterwards finishes the job
// (exit 0): the folders exactly as before the run, nothing left hidden, the
// run marked undone. The same for `recover --undo` of a run killed half-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "cli_runner.h"
#include "platform/fault_injection.h"
#include "platform/system_error.h"
#include "rename/journal/journal_undo.h"
#include "rename/journal/run_journal.h"
#include "rename/run/rename_run.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;

// Every file below root, hidden ones included (relative path -> bytes).
using Files = std::map<std::string, std::string>;

Files AllFiles(const std::string& root) {
  Files files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadFile(entry.path().string());
  return files;
}

std::string Names(const Files& files) {
  std::string names;
  for (const auto& [path, bytes] : files) names += "  " + path + "\n";
  return names;
}

constexpr const char* kPhotoNames[] = {"a.jpg", "b.jpg", "c.jpg"};

// Photos of different sizes, so that no two can pass for each other.
std::string PhotoBytes(int i) { return "photo " + std::to_string(i) + std::string(100 + 900 * i, 'a' + i); }

// A source and a rename folder (src, dst) with a journal and settings of their own.
struct World : test::RenameListWorld {
  TempDir root{"lx-undo-loop"};
  std::string src = root.Slash() + "src/";
  std::string dst = root.Slash() + "dst/";
  Files before;

  explicit World(int count) : RenameListWorld("lx-undo-loop") {
    fs::create_directories(src);
    fs::create_directories(dst);
    for (int i = 0; i < count; ++i) {
      test::WriteFile(src + kPhotoNames[i], PhotoBytes(i));
      before[std::string("src/") + kPhotoNames[i]] = PhotoBytes(i);
    }
  }
  // The photos' folders as they are now (the settings and journal left out).
  Files Photos() const {
    Files files;
    for (const char* folder : {"src", "dst"})
      for (const auto& [path, bytes] : AllFiles(root.File(folder))) files[std::string(folder) + "/" + path] = bytes;
    return files;
  }
};

// Renames every photo of the world in this process, with the P%C3 mask.
bool RenameAll(World& world, int renameType) {
  world.settings.SetNumber(setting::kShowRenameOutline, 0);
  world.Start();
  world.ChooseFolder(world.src);
  world.engine.SetRenamePath(renameType == SimpleRename ? world.src : world.dst);
  world.engine.SetRenameType(renameType);
  world.list.SetMaskText("P%C3");
  world.list.RefreshList(RunList);
  return world.list.RefreshList(RunRenameAll) && world.list.LastRun().failedCount == 0;
}

std::string JournalOf(const World& world) {
  test::ScopedEnv stateHome("XDG_STATE_HOME", world.StateFolder());
  const std::vector<std::string> files = ListJournals();
  return files.empty() ? std::string() : files.back();
}

bool MarkedUndone(const std::string& journal) {
  JournalRun run;
  return ReadJournal(journal, run) && run.undone;
}

// What a photo may be called: its old name, or any name the run left its
// bytes under (a copy being written under a hidden name is not one).
using Allowed = std::map<std::string, std::vector<std::string>>;  // bytes -> paths

bool IsHidden(const std::string& path) { return fs::path(path).filename().string().front() == '.'; }

Allowed AllowedPlaces(const Files& before, const Files& afterRun) {
  Allowed allowed;
  for (const auto& [path, bytes] : before) allowed[bytes].push_back(path);
  for (const auto& [path, bytes] : afterRun)
    if (before.count(path) == 0 && !IsHidden(path) && allowed.count(bytes)) allowed[bytes].push_back(path);
  return allowed;
}

// Every visible file is a whole photo under one of its names, and every photo
// is under at least one of them. A hidden file may only be a removal the undo
// had not finished (killed), holding a whole photo.
void ExpectEveryPhotoWhole(const Files& files, const Allowed& allowed, bool killed, const std::string& where) {
  for (const auto& [path, bytes] : files) {
    if (IsHidden(path)) {
      EXPECT_TRUE(killed) << where << ": " << path << " left hidden by an undo that was not killed";
      continue;
    }
    auto it = allowed.find(bytes);
    EXPECT_TRUE(it != allowed.end() && std::find(it->second.begin(), it->second.end(), path) != it->second.end())
        << where << ": " << path << " is not a whole photo under one of its names\n"
        << Names(files);
  }
  for (const auto& [bytes, paths] : allowed) {
    bool found = false;
    for (const std::string& path : paths) found = found || (files.count(path) && files.at(path) == bytes);
    EXPECT_TRUE(found) << where << ": the photo of " << paths.front() << " is under none of its names\n"
                       << Names(files);
  }
}

struct TypeCase {
  const char* name;
  int renameType;
};

class UndoLoops : public ::testing::TestWithParam<TypeCase> {
 protected:
  // Hundreds of runs: their folders go to memory where it is offered, since
  // what is tested is the order of the calls, not the disk under them.
  std::unique_ptr<test::ScopedEnv> inMemory =
      ::access("/dev/shm", W_OK) == 0 ? std::make_unique<test::ScopedEnv>("TMPDIR", "/dev/shm") : nullptr;

  // A fresh world with the fault-free run done; its journal.
  std::string Prepare(World& world) {
    if (!RenameAll(world, GetParam().renameType)) return {};
    return JournalOf(world);
  }
};

TEST_P(UndoLoops, EveryCallOfAnUndoFailingInTurnLosesNothingAndAPlainUndoFinishes) {
  const auto t0 = std::chrono::steady_clock::now();
  // The fault-free undo: its call count, and where the run put the photos.
  long calls = 0;
  Allowed allowed;
  {
    World world(3);
    const std::string journal = Prepare(world);
    ASSERT_FALSE(journal.empty());
    allowed = AllowedPlaces(world.before, world.Photos());
    CapturingLogSink log;
    ScopedLogSink attach(log);
    StartFaultInjection(0, 0);
    const JournalRepair repair = UndoJournalRun(journal);
    StopFaultInjection();
    calls = FaultInjectionCalls();
    ASSERT_EQ(repair.notDone, 0);
    ASSERT_TRUE(world.Photos() == world.before) << Names(world.Photos());
  }
  ASSERT_GT(calls, 0);
  for (int error : {EIO, ENOSPC}) {
    for (long failAt = 1; failAt <= calls; ++failAt) {
      const std::string where =
          "call " + std::to_string(failAt) + " of " + std::to_string(calls) + " failing with " + SystemErrorText(error);
      World world(3);
      const std::string journal = Prepare(world);
      ASSERT_FALSE(journal.empty()) << where;
      CapturingLogSink log;
      ScopedLogSink attach(log);
      StartFaultInjection(failAt, error);
      const JournalRepair faulted = UndoJournalRun(journal);
      StopFaultInjection();
      const Files afterFault = world.Photos();
      std::string undoLog;
      for (const std::string& text : log.Texts()) undoLog += text + "\n";
      ExpectEveryPhotoWhole(afterFault, allowed, false, where);
      const bool claimedDone = faulted.notDone == 0 && !faulted.notRecorded && !faulted.journalUnwritable;
      if (claimedDone) {
        EXPECT_TRUE(afterFault == world.before) << where << ": a different result reported as done\n" << undoLog;
        EXPECT_TRUE(MarkedUndone(journal)) << where << ": reported done, not marked undone\n" << undoLog;
      } else {
        EXPECT_NE(undoLog.find(SystemErrorText(error)), std::string::npos)
            << where << ": a failure without its reason\n"
            << undoLog;
      }
      log.Clear();
      const JournalRepair again = UndoJournalRun(journal);
      const bool finished = again.alreadyUndone || (again.notDone == 0 && !again.notRecorded);
      std::string nextLog;
      for (const std::string& text : log.Texts()) nextLog += text + "\n";
      EXPECT_TRUE(finished) << where << ": the next undo did not finish\n" << undoLog << "next:\n" << nextLog;
      EXPECT_TRUE(world.Photos() == world.before) << where << "\n" << Names(world.Photos()) << undoLog;
      EXPECT_TRUE(MarkedUndone(journal)) << where;
    }
  }
  std::cout << GetParam().name << ": " << calls << " calls failed in turn, twice, in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count()
            << " ms\n";
}

// The calls of a CLI undo of world's run ("LX_FAULT_INJECT: N file-system calls").
long CountCliCalls(const test::CliResult& r) {
  const std::string text = "LX_FAULT_INJECT: ";
  const size_t at = r.err.rfind(text);
  return at == std::string::npos ? -1 : std::stol(r.err.substr(at + text.size()));
}

constexpr int kKilled = 128 + 9;  // the exit code RunCli gives a child killed by SIGKILL

// Kills a command of a real child at each of its calls in turn; after each,
// the photos are whole and `finish` (run plainly) completes the undo.
void KillAtEveryCall(const std::function<bool(World&)>& prepare, const std::vector<std::string>& command,
                     const std::vector<std::string>& finish, const std::string& label) {
  const auto t0 = std::chrono::steady_clock::now();
  long calls = 0;
  Allowed allowed;
  {
    World world(2);
    ASSERT_TRUE(prepare(world));
    allowed = AllowedPlaces(world.before, world.Photos());
    auto env = world.CliEnv();
    env["LX_FAULT_INJECT"] = "0:EIO";
    const test::CliResult r = test::RunCli(command, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    calls = CountCliCalls(r);
    ASSERT_TRUE(world.Photos() == world.before) << Names(world.Photos()) << r.err;
  }
  ASSERT_GT(calls, 0);
  for (long killAt = 1; killAt <= calls; ++killAt) {
    const std::string where = label + " killed at call " + std::to_string(killAt) + " of " + std::to_string(calls);
    World world(2);
    ASSERT_TRUE(prepare(world)) << where;
    auto env = world.CliEnv();
    env["LX_FAULT_INJECT"] = std::to_string(killAt) + ":KILL";
    const test::CliResult killed = test::RunCli(command, env);
    EXPECT_EQ(killed.exitCode, kKilled) << where << "\n" << killed.err;
    ExpectEveryPhotoWhole(world.Photos(), allowed, true, where);
    const test::CliResult again = test::RunCli(finish, world.CliEnv());
    EXPECT_EQ(again.exitCode, 0) << where << "\nkilled:\n" << killed.err << "then:\n" << again.err;
    EXPECT_TRUE(world.Photos() == world.before) << where << "\n" << Names(world.Photos()) << again.err;
    EXPECT_TRUE(MarkedUndone(JournalOf(world))) << where;
  }
  std::cout << label << ": killed at each of " << calls << " calls in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count()
            << " ms\n";
}

TEST_P(UndoLoops, AnUndoKilledAtAnyCallIsFinishedByTheNextUndo) {
  const int type = GetParam().renameType;
  KillAtEveryCall([&](World& world) { return RenameAll(world, type); }, {"undo"}, {"undo"},
                  std::string(GetParam().name) + " undo");
}

INSTANTIATE_TEST_SUITE_P(Types, UndoLoops,
                         ::testing::Values(TypeCase{"Simple", SimpleRename}, TypeCase{"Backup", BackupRename},
                                           TypeCase{"Target", TargetRename},
                                           TypeCase{"TargetDelete", TargetRenameDelete}),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

// recover --undo takes back a copy-and-delete run killed half-way, and is
// itself finished by the next one after a kill at any of its calls.
TEST(UndoLoopsRecover, ARecoverUndoKilledAtAnyCallIsFinishedByTheNextOne) {
  std::unique_ptr<test::ScopedEnv> inMemory =
      ::access("/dev/shm", W_OK) == 0 ? std::make_unique<test::ScopedEnv>("TMPDIR", "/dev/shm") : nullptr;
  // The calls of the whole run, to kill it two thirds of the way.
  long runCalls = 0;
  {
    World world(2);
    StartFaultInjection(0, 0);
    const bool renamed = RenameAll(world, TargetRenameDelete);
    StopFaultInjection();
    ASSERT_TRUE(renamed);
    runCalls = FaultInjectionCalls();
  }
  ASSERT_GT(runCalls, 2);
  // The run in a child of this process, killed there by SIGKILL.
  auto prepare = [&](World& world) {
    const pid_t child = ::fork();
    if (child == 0) {
      StartFaultInjection(runCalls * 2 / 3, kFaultKill);
      RenameAll(world, TargetRenameDelete);
      ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  };
  KillAtEveryCall(prepare, {"recover", "--undo"}, {"recover", "--undo"}, "TargetDelete recover --undo");
}

}  // namespace
}  // namespace lx
