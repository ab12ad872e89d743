// Recovery under the kills and faults a run is held to. For each rename type
// the run is killed just before each of its file-system calls in turn; from
// each of those states, recover (and recover --undo) is killed just before
// each of its own calls in turn, then made to fail each of them (EIO). After
// that, a later recover must end with nothing left to do and every photo
// exactly once under its old or its new name, byte for byte (after an undo:
// the folders as they were). The states are snapshots by hard link, so the
// files keep the identities the journal recorded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "base/log.h"
#include "engine/engine.h"
#include "masks/keyword_source.h"
#include "masks/mask_data.h"
#include "cli_runner.h"
#include "photo_factory.h"
#include "platform/fault_injection.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/journal/recover_runs.h"
#include "rename/list/rename_list.h"
#include "rename/journal/run_journal.h"
#include "scripted_prompts.h"
#include "storage/picture_counter.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedEnv;
using test::TempDir;
using Files = std::map<std::string, std::string>;  // relative path -> bytes

struct Scenario {
  const char* name;
  int renameType;
  const char* mask;
  // The photos: old name, date taken (the date mask swaps the first two, so one is parked).
  std::vector<std::pair<std::string, std::string>> photos;
  std::vector<std::string> newNames;  // in the same order
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

const std::vector<std::pair<std::string, std::string>> kSwap = {{"2021-07-05.jpg", "2021:07:04 10:00:00"},
                                                                {"2021-07-04.jpg", "2021:07:05 10:00:00"}};
const std::vector<std::pair<std::string, std::string>> kTwo = {{"a.jpg", "2021:07:04 10:00:00"},
                                                               {"b.jpg", "2021:07:05 10:00:00"}};

bool OwnerGone(const std::string& name) {
  // ".lx-partial-PID-…", ".lx-deleting-PID-…": a hidden file of a process.
  const size_t dash = name.find('-', 4);
  if (name.rfind(".lx-", 0) != 0 || dash == std::string::npos) return true;
  const int pid = std::atoi(name.c_str() + name.find('-', dash) + 1);
  return pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH);
}

// Forks the children that are killed. A process the size of a test that has
// run a while is slow to fork (its page tables are copied), so the children
// come from a small process forked at the start, which only forks them.
class ChildMaker {
 public:
  using Work = std::function<void(long failAt, int what)>;
  explicit ChildMaker(Work work) : work_(std::move(work)) {
    if (::pipe(toMaker_) != 0 || ::pipe(fromMaker_) != 0) return;
    maker_ = ::fork();
    if (maker_ == 0) {
      ::close(toMaker_[1]);
      ::close(fromMaker_[0]);
      Serve();
    }
    ::close(toMaker_[0]);
    ::close(fromMaker_[1]);
  }
  ~ChildMaker() {
    ::close(toMaker_[1]);  // the maker sees the end and leaves
    ::close(fromMaker_[0]);
    if (maker_ > 0) ::waitpid(maker_, nullptr, 0);
  }
  ChildMaker(const ChildMaker&) = delete;
  ChildMaker& operator=(const ChildMaker&) = delete;

  // Runs work(failAt, what) in a child; true when the child was killed.
  bool KilledInChild(long failAt, int what) {
    const long request[2] = {failAt, what};
    int killed = 0;
    return maker_ > 0 && ::write(toMaker_[1], request, sizeof request) == sizeof request &&
           ::read(fromMaker_[0], &killed, sizeof killed) == sizeof killed && killed == 1;
  }

 private:
  [[noreturn]] void Serve() {
    long request[2];
    while (::read(toMaker_[0], request, sizeof request) == sizeof request) {
      const pid_t child = ::fork();
      if (child == 0) {
        CapturingLogSink log;
        ScopedLogSink attach(log);
        work_(request[0], static_cast<int>(request[1]));
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      const int killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 1 : 0;
      if (::write(fromMaker_[1], &killed, sizeof killed) != sizeof killed) break;
    }
    ::_exit(0);
  }

  Work work_;
  int toMaker_[2] = {-1, -1};
  int fromMaker_[2] = {-1, -1};
  pid_t maker_ = -1;
};

class RecoverLoop : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    if (::access("/dev/shm", W_OK) == 0) inMemory_ = std::make_unique<ScopedEnv>("TMPDIR", "/dev/shm");
    root_ = std::make_unique<TempDir>("lx-recover-loop");
    state_ = std::make_unique<ScopedEnv>("XDG_STATE_HOME", root_->File("state"));
    for (const char* sub : {"src", "dst", "snap", "config", "state", "photos"}) fs::create_directory(root_->File(sub));
    for (const auto& [name, taken] : GetParam().photos) {
      test::WritePhotoTakenAt(root_->File("photos/" + name), taken);
      original_["src/" + name] = ReadFile(root_->File("photos/" + name));
    }
  }
  void TearDown() override {
    state_.reset();
    root_.reset();
    inMemory_.reset();
  }

  std::string Src() const { return root_->File("src") + "/"; }
  std::string Dst() const { return root_->File("dst") + "/"; }

  void Clear(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  }

  // A fresh source folder, empty target, journal and settings.
  void Reset() {
    for (const char* sub : {"src", "dst", "config", "state"}) Clear(root_->File(sub));
    for (const auto& [name, taken] : GetParam().photos)
      fs::copy_file(root_->File("photos/" + name), root_->File("src/" + name));
    SettingsStore settings(root_->File("config"));
    settings.SetNumber(setting::kShowRenameOutline, 0);
    settings.SetNumber(setting::kPictureCounter, 7);
  }

  // Lists and renames every photo; the fault switch starts after the listing.
  void RenameAll(long failAt, int error) {
    SettingsStore settings(root_->File("config"));
    CLorvexandrinEngine engine(settings);
    engine.LoadEngineSettings(false);
    engine.UseFolderSource(Src());
    engine.SetRenamePath(GetParam().renameType == SimpleRename ? Src() : Dst());
    engine.SetRenameType(GetParam().renameType);
    NoKeywordSource keywords;
    test::ScriptedPrompts prompts;
    CMaskData mask;
    RenameListModel list(engine, prompts, keywords, mask);
    list.SetMaskText(GetParam().mask);
    list.RefreshList(RunList);
    StartFaultInjection(failAt, error);
    list.RefreshList(RunRenameAll);
    StopFaultInjection();
  }

  RecoverySummary Recover(bool undo, long failAt, int error) {
    SettingsStore settings(root_->File("config"));
    StartFaultInjection(failAt, error);
    const RecoverySummary summary = RecoverInterruptedRuns(settings, undo);
    StopFaultInjection();
    return summary;
  }

  // The folders and the journal and settings files, their files kept by hard link.
  void Snapshot() {
    Clear(root_->File("snap"));
    for (const char* sub : {"src", "dst", "state", "config"}) {
      fs::create_directory(root_->File(std::string("snap/") + sub));
      for (const auto& entry : fs::recursive_directory_iterator(root_->File(sub))) {
        const fs::path to = root_->File("snap") / fs::relative(entry.path(), root_->Path());
        if (entry.is_directory())
          fs::create_directories(to);
        else if (std::string(sub) == "src" || std::string(sub) == "dst")
          fs::create_hard_link(entry.path(), to);
        else
          fs::copy_file(entry.path(), to);  // written in place by recovery: a copy of its own
      }
    }
  }
  void Restore() {
    for (const char* sub : {"src", "dst", "state", "config"}) {
      Clear(root_->File(sub));
      for (const auto& entry : fs::recursive_directory_iterator(root_->File(std::string("snap/") + sub))) {
        const fs::path to = root_->File(sub) / fs::relative(entry.path(), root_->File(std::string("snap/") + sub));
        if (entry.is_directory())
          fs::create_directories(to);
        else if (std::string(sub) == "src" || std::string(sub) == "dst")
          fs::create_hard_link(entry.path(), to);
        else
          fs::copy_file(entry.path(), to);
      }
    }
  }

  // What recovery reads of a state: the journal's records and the files'
  // names and sizes, process ids and run ids left out.
  std::string StateSignature() {
    auto masked = [](std::string text) {
      for (char& c : text)
        if (c >= '0' && c <= '9') c = '#';
      return text;
    };
    std::string signature;
    for (const std::string& journal : ListJournals())
      for (const std::string& line : test::Lines(ReadFile(journal))) {
        const std::vector<std::string> f = Split(line, '\t');
        if (f[0] == "I" && f.size() > 4)
          signature += "I " + f[1] + " " + f[2] + " " + masked(FileNameOf(f[3])) + " " + masked(FileNameOf(f[4])) + "\n";
        else if (f[0].size() == 1)
          signature += f[0] + " " + (f.size() > 1 ? f[1] : "") + "\n";
      }
    for (const char* sub : {"src", "dst"}) {
      std::set<std::string> names;
      for (const auto& entry : fs::directory_iterator(root_->File(sub)))
        names.insert(masked(entry.path().filename().string()) + " " + std::to_string(fs::file_size(entry.path())));
      for (const std::string& name : names) signature += std::string(sub) + "/" + name + "\n";
    }
    return signature;
  }

  // Every photo exactly once under a name it may have, nothing else left; "" when so.
  std::string Check(bool undone) {
    Files files;
    std::string problems;
    for (const char* sub : {"src", "dst"})
      for (const auto& entry : fs::directory_iterator(root_->File(sub))) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.') {
          if (OwnerGone(name)) problems += "hidden file left: " + name + "\n";
          continue;
        }
        files[std::string(sub) + "/" + name] = ReadFile(entry.path().string());
      }
    const Scenario& s = GetParam();
    Files expected;
    if (undone) {
      if (files != original_) problems += "the folders are not as before the run\n";
    } else {
      for (size_t i = 0; i < s.photos.size(); ++i) {
        const std::string bytes = original_.at("src/" + s.photos[i].first);
        const std::string old = "src/" + s.photos[i].first;
        const std::string renamed = (s.renameType <= BackupRename ? "src/" : "dst/") + s.newNames[i];
        const std::string backup = "dst/" + s.photos[i].first;
        auto holds = [&](const std::string& path) { return files.count(path) && files.at(path) == bytes; };
        const bool inPlace = s.renameType <= BackupRename || s.renameType == TargetRenameDelete;
        if (inPlace && holds(old) == holds(renamed))
          problems += "photo " + s.photos[i].first + " is not under exactly one of its names\n";
        if (s.renameType == TargetRename && !holds(old)) problems += "source " + old + " is gone\n";
        for (const std::string& path : {old, renamed})
          if (holds(path)) expected[path] = bytes;
        if (s.renameType == BackupRename && holds(backup)) expected[backup] = bytes;
      }
      if (files != expected) problems += "files other than the photos' own are there\n";
    }
    if (!FindUnfinishedJournals().empty()) problems += "a run is still unfinished\n";
    if (!problems.empty())
      for (const auto& [path, bytes] : files) problems += "  " + path + "\n";
    return problems;
  }

  // Kills the run at each call, then disturbs recover (undo: recover --undo) at each of its calls.
  void Loop(bool undo);

  Files original_;
  std::unique_ptr<ScopedEnv> inMemory_;
  std::unique_ptr<TempDir> root_;
  std::unique_ptr<ScopedEnv> state_;
};

void RecoverLoop::Loop(bool undo) {
  const auto t0 = std::chrono::steady_clock::now();
  // what: 0 the run, 1 recover, 2 recover --undo.
  ChildMaker children([this](long failAt, int what) {
    if (what == 0)
      RenameAll(failAt, kFaultKill);
    else
      Recover(what == 2, failAt, kFaultKill);
  });
  CapturingLogSink log;
  ScopedLogSink attach(log);
  Reset();
  RenameAll(0, 0);
  const long runCalls = FaultInjectionCalls();
  ASSERT_GT(runCalls, 0);
  long scenarios = 0;
  std::set<std::string> states;
  for (long kill = 1; kill <= runCalls; ++kill) {
    Reset();
    if (!children.KilledInChild(kill, 0)) continue;
    if (FindUnfinishedJournals().empty()) continue;  // killed after its end: nothing to recover
    // Kills between two calls that change nothing recovery reads (the settings
    // file, a flush) leave the same state: it is disturbed once.
    if (!states.insert(StateSignature()).second) continue;
    Snapshot();
    {
      const std::string what = StrFormat("run killed at call %ld of %ld, recover%s", kill, runCalls,
                                         undo ? " --undo" : "");
      Restore();
      log.Clear();
      const RecoverySummary clean = Recover(undo, 0, 0);
      const long calls = FaultInjectionCalls();
      std::string logText;
      for (const std::string& text : log.Texts()) logText += text + "\n";
      ASSERT_TRUE(clean.notDone == 0 && !clean.refused && clean.damaged == 0) << what << "\n" << logText;
      std::string problems = Check(undo);
      ASSERT_EQ(problems, "") << what << "\n" << logText;
      for (long at = 1; at <= calls; ++at) {
        for (const int error : {kFaultKill, EIO}) {
          ++scenarios;
          Restore();
          if (error == kFaultKill)
            children.KilledInChild(at, undo ? 2 : 1);
          else
            Recover(undo, at, error);
          log.Clear();
          const RecoverySummary later = Recover(undo, 0, 0);
          logText.clear();
          for (const std::string& text : log.Texts()) logText += text + "\n";
          std::string where =
              what + StrFormat(" %s at its call %ld of %ld", error == kFaultKill ? "killed" : "failing", at, calls);
          for (const std::string& journal : ListJournals()) where += "\njournal:\n" + ReadFile(journal);
          EXPECT_TRUE(later.notDone == 0 && !later.refused && later.damaged == 0)
              << where << ": the later recover did not finish\n"
              << logText;
          problems = Check(undo);
          EXPECT_EQ(problems, "") << where << "\n" << logText;
          if (HasFailure()) return;
        }
      }
    }
  }
  const auto seconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count() / 1000.0;
  std::cout << GetParam().name << (undo ? " undo" : "") << ": run of " << runCalls << " calls, " << states.size()
            << " states, " << scenarios << " recoveries disturbed in " << seconds << " s\n";
}

TEST_P(RecoverLoop, RecoverKilledOrFailedAtEachCallLosesNothingAndALaterOneFinishes) { Loop(false); }

TEST_P(RecoverLoop, RecoverUndoKilledOrFailedAtEachCallLosesNothingAndALaterOneFinishes) {
  Loop(true);
}

INSTANTIATE_TEST_SUITE_P(
    RenameTypes, RecoverLoop,
    ::testing::Values(Scenario{"SimpleDates", SimpleRename, "%Y-%m-%d", kSwap, {"2021-07-04.jpg", "2021-07-05.jpg"}},
                      Scenario{"BackupCounter", BackupRename, "P%C3", kTwo, {"P008.jpg", "P009.jpg"}},
                      Scenario{"TargetCounter", TargetRename, "P%C3", kTwo, {"P008.jpg", "P009.jpg"}},
                      Scenario{"TargetDeleteCounter", TargetRenameDelete, "P%C3", kTwo, {"P008.jpg", "P009.jpg"}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lx
