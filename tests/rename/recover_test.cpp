// Recovery holds to the rules of a run: a file that took the name of a copy
// being made is never taken for it, a damaged journal is set aside and never
// acted on, and files a killed deletion or undo left hidden are settled.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "cli_runner.h"
#include "platform/file_ops.h"
#include "platform/text.h"
#include "rename/journal/journal_undo.h"
#include "rename/journal/recover_runs.h"
#include "rename/journal/run_journal.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFile;
using Files = std::map<std::string, std::string>;

// Maps each top-level entry's name to its bytes. A non-regular entry, such as a folder, maps to an
// empty string, so it still shows in a comparison. Hidden names are included, which is how the
// tests see leftover .lx-partial and .lx-deleting files.
Files ReadFolder(const std::string& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = entry.is_regular_file() ? ReadFile(entry.path().string()) : "";
  return files;
}

// The temporary stream is flushed and closed at the end of the statement. No newline is added, so
// a caller can leave a record cut off mid-line.
void AppendText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// A journal home, a source (the photo folder) and a target folder, and the log.
struct World : test::RenameListWorld {
  // The run's destination, apart from the photo folder that is the source.
  TempDir target;

  // Full paths of a name in the source and in the target folder.
  std::string Src(const std::string& name) const { return photos.File(name); }
  std::string Dst(const std::string& name) const { return target.File(name); }

  // A run of this type that wrote the given intents and stopped (its process gone).
  std::string Journal(int type, const std::vector<std::pair<const char*, std::pair<std::string, std::string>>>& intents,
                      const std::vector<int>& done = {}) {
    // Every journal gets the same start time, mask and label; only the type and the intents vary.
    RunJournal journal;
    EXPECT_EQ(journal.Open({{}, 1700000000, type, photos.Slash(), target.Slash(), "P%C3", "test", {}}), 0);
    for (const auto& [op, paths] : intents) {
      const int seq = journal.Intent(op, paths.first, paths.second, -1);
      // A done entry marks only the intent whose sequence number it matches, with the target path;
      // numbers matching no intent are ignored.
      for (int d : done)
        if (d == seq) journal.Done(seq, paths.second);
    }
    // The path is taken before Close, and no Finish is written, so recovery sees a run that never
    // ended.
    const std::string file = journal.File();
    journal.Close();
    return file;
  }
  // Recovers every interrupted run under these settings, undoing them instead when undo is set.
  RecoverySummary Recover(bool undo = false) { return RecoverInterruptedRuns(settings, undo); }
};

// A photo B of the same size and time as photo A, with other bytes.
void WriteLookAlike(const std::string& path, const std::string& of) {
  // Same size as the original, filled with 'B' where the original has other bytes.
  WriteFile(path, std::string(ReadFile(of).size(), 'B'));
  struct stat st {};
  ASSERT_EQ(::stat(of.c_str(), &st), 0);
  // Copies the modification time down to the nanosecond, so size and time both match and only the
  // content differs.
  ASSERT_EQ(SetModificationTime(path, st.st_mtim.tv_sec, st.st_mtim.tv_nsec), 0);
}

TEST(RecoverCopyIdentity, AFileOfTheSameSizeUnderTheCopysNameIsNeverTakenForTheCopy) {
  // Both modes must refuse the look-alike: plain recovery cannot finish the copy, and undo must
  // not delete it as if it were the copy.
  for (const bool undo : {false, true}) {
    SCOPED_TRACE(undo ? "recover --undo" : "recover");
    World world;
    WriteFile(world.Src("a.raw"), std::string(4096, 'A'));
    const std::string copy = world.Dst("P001.raw");
    // Killed while copying a.raw: its finished partial copy, then B under the copy's name.
    const std::string journal = world.Journal(TargetRenameDelete, {{kStepCopy, {world.Src("a.raw"), copy}}});
    // The partial file holds every byte of a.raw, so only its name sets it apart from a finished
    // copy.
    ASSERT_EQ(CopyFileNoReplace(world.Src("a.raw"), world.Dst(".lx-partial-999999-0-P001.raw")), 0);
    WriteLookAlike(copy, world.Src("a.raw"));

    const RecoverySummary summary = world.Recover(undo);
    EXPECT_EQ(ReadFile(world.Src("a.raw")), std::string(4096, 'A')) << "the source must stay";
    // Only B remains in the target: the partial copy is gone and the look-alike is neither
    // replaced nor removed.
    EXPECT_EQ(ReadFolder(world.target.Path()), (Files{{"P001.raw", std::string(4096, 'B')}}));
    EXPECT_EQ(summary.notDone, undo ? 0 : 1) << "the copy cannot be made: its name is taken";
    JournalRun run;
    ASSERT_TRUE(ReadJournal(journal, run));
    // The journal is closed as finished either way, so a later recovery does not retry it.
    EXPECT_TRUE(run.finished);
  }
}

// A byte-identical file under the copy's name counts as the copy made. Because this type deletes
// sources, recovery then removes a.raw and the photo folder ends empty.
TEST(RecoverCopyIdentity, TheRealCopyIsRecognisedAndTheSourceThenGoes) {
  World world;
  WriteFile(world.Src("a.raw"), std::string(4096, 'A'));
  const std::string copy = world.Dst("P001.raw");
  world.Journal(TargetRenameDelete, {{kStepCopy, {world.Src("a.raw"), copy}}});
  ASSERT_EQ(CopyFileNoReplace(world.Src("a.raw"), copy), 0);
  const RecoverySummary summary = world.Recover();
  EXPECT_EQ(summary.notDone, 0);
  EXPECT_EQ(ReadFolder(world.photos.Path()), Files{});
  EXPECT_EQ(ReadFolder(world.target.Path()), (Files{{"P001.raw", std::string(4096, 'A')}}));
}

// The journaled source is replaced by a file with other bytes, so recovery must neither copy it
// nor delete it as a.raw.
TEST(RecoverCopyIdentity, ACopyWhoseSourceChangedSinceIsNeitherMadeNorDeleted) {
  World world;
  WriteFile(world.Src("a.raw"), "original");
  world.Journal(TargetRenameDelete, {{kStepCopy, {world.Src("a.raw"), world.Dst("P001.raw")}}});
  ASSERT_EQ(::unlink(world.Src("a.raw").c_str()), 0);
  WriteFile(world.Src("a.raw"), "another file");
  EXPECT_EQ(world.Recover().notDone, 1);
  EXPECT_EQ(ReadFolder(world.photos.Path()), (Files{{"a.raw", "another file"}}));
  EXPECT_EQ(ReadFolder(world.target.Path()), Files{});
  EXPECT_TRUE(world.log.Contains("Not Copied as")) << "the reason is said";
}

// Journals that prove nothing: set aside, named in one log line, never acted on.
TEST(RecoverDamagedJournal, ADamagedJournalIsSetAsideAndNothingIsTouched) {
  struct Case {
    const char* name;
    // Each case breaks the journal in a different way: no header, no source, an empty source,
    // relative step paths, a step record with too few fields, or bytes that are no record at all.
    std::string text;  // after the magic line; %S is the source folder
  };
  const std::vector<Case> cases = {
      {"only the magic line", ""},
      {"header without a source", "run\tr1\nstart\t1\ntype\t0\n"},
      {"empty source", "run\tr1\nstart\t1\ntype\t0\nsource\t\nrename\t\n"},
      {"relative path in a step",
       "run\tr1\nstart\t1\ntype\t0\nsource\t%S\nrename\t%S\n"
       "I\t1\trename\ta.jpg\tb.jpg\t\t1\t2\t3\t4\t5\t-1\n"},
      {"a record that does not read", "run\tr1\nstart\t1\ntype\t0\nsource\t%S\nrename\t%S\nI\t1\trename\n"},
      {"garbage", "\x01\x02 not a record\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    WriteFile(world.Src("a.jpg"), "photo");
    // A user's file that looks like a partial copy of a process long gone.
    WriteFile(world.Src(".lx-partial-999999-0-notes.txt"), "notes");
    // Running from the photo folder makes the relative step paths name the real a.jpg, so acting
    // on them would show on disk. The original directory is restored right after recovery.
    const std::string cwd = fs::current_path();
    fs::current_path(world.photos.Path());
    std::string text = "LXJOURNAL 1\n" + c.text;
    // Replaces every %S, searching from the start each time.
    for (size_t at; (at = text.find("%S")) != std::string::npos;) text.replace(at, 2, world.photos.Slash());
    fs::create_directories(JournalFolder());
    // Named like the journal files, so recovery picks it up.
    const std::string journal = JournalFolder() + "/20260101-000000-000-1.journal";
    WriteFile(journal, text);

    const RecoverySummary summary = world.Recover();
    fs::current_path(cwd);
    EXPECT_EQ(summary.damaged, 1);
    EXPECT_EQ(ReadFolder(world.photos.Path()),
              (Files{{"a.jpg", "photo"}, {".lx-partial-999999-0-notes.txt", "notes"}}));
    // The journal is renamed, not removed: the same bytes sit under the .damaged suffix.
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(ReadFile(journal + ".damaged"), text) << "kept as it was";
    EXPECT_TRUE(world.log.Contains("Set Aside as " + journal + ".damaged"));
    // The renamed journal is no longer read as a journal, so a second recovery finds nothing to
    // set aside.
    EXPECT_EQ(world.Recover().damaged, 0) << "set aside once";
  }
}

// The rename was done on disk, but its D record was cut without a newline.
TEST(RecoverDamagedJournal, AJournalCutMidRecordIsFinishedWithItsMarkOnALineOfItsOwn) {
  World world;
  WriteFile(world.Src("a.jpg"), "photo");
  // A run that renamed a.jpg to P001.jpg.
  const std::string journal = world.Journal(SimpleRename, {{kStepRename, {world.Src("a.jpg"), world.Src("P001.jpg")}}});
  ASSERT_EQ(::rename(world.Src("a.jpg").c_str(), world.Src("P001.jpg").c_str()), 0);
  AppendText(journal, "D\t1\t12");  // cut by a crash

  const RecoverySummary summary = world.Recover();
  EXPECT_EQ(summary.notDone, 0);
  EXPECT_EQ(summary.damaged, 0);
  JournalRun run;
  std::string damage;
  // The journal must still read cleanly after recovery appends its own records, even with the cut
  // line in it.
  ASSERT_TRUE(ReadJournal(journal, run, &damage)) << damage;
  EXPECT_TRUE(run.finished);
  ASSERT_EQ(run.steps.size(), 1u);
  EXPECT_TRUE(run.steps[0].done);
  // If recovery had not started its record on a new line, the cut D record would have run straight
  // into the E of the finish record.
  EXPECT_EQ(ReadFile(journal).find("D\t1\t12E"), std::string::npos);
  EXPECT_EQ(ReadFolder(world.photos.Path()), (Files{{"P001.jpg", "photo"}}));
}

// The journal home is set for the command through the environment, and through ScopedEnv for the
// in-process journal writing.
TEST(RecoverDamagedJournal, PlainUndoSetsAGarbageNewestJournalAsideAndUndoesTheLastRealRun) {
  TempDir state, config, source;
  WriteFile(source.File("P001.jpg"), "photo");
  const std::map<std::string, std::string> env{{"XDG_STATE_HOME", state.Path()}, {"XDG_CONFIG_HOME", config.Path()}};
  std::string journal;
  {
    ScopedEnv stateHome("XDG_STATE_HOME", state.Path());
    RunJournal run;
    // Its id sorts before the garbage journal's name, so the garbage one is the newest.
    ASSERT_EQ(run.Open({"20260101-000000-000-1", 1, SimpleRename, source.Slash(), source.Slash(), "P%C3", "t", {}}), 0);
    // Sets up a.jpg so that the journaled run, a.jpg to P001.jpg, really happens on disk.
    ASSERT_EQ(::rename(source.File("P001.jpg").c_str(), source.File("a.jpg").c_str()), 0);
    const int seq = run.Intent(kStepRename, source.File("a.jpg"), source.File("P001.jpg"), 1);
    ASSERT_EQ(::rename(source.File("a.jpg").c_str(), source.File("P001.jpg").c_str()), 0);
    run.Done(seq, source.File("P001.jpg"));
    run.Finish();
    journal = JournalFolder() + "/20260102-000000-000-1.journal";
    WriteFile(journal, "garbage\n");
  }
  const test::CliResult r = test::RunCli({"undo"}, env);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Set Aside as " + journal + ".damaged"), std::string::npos) << r.err;
  // Undoing the real run puts the photo back under a.jpg, even though the newest journal was
  // garbage.
  EXPECT_EQ(ReadFolder(source.Path()), (Files{{"a.jpg", "photo"}}));
}

// A deletion cut between its move aside and its removal leaves the file hidden.
TEST(RecoverHiddenLeftovers, AnUndoKilledWhileRemovingACopyIsSettled) {
  // With the source still in place, the copy is redundant and is removed. Without the source, the
  // copy is the only one left and is restored under its name.
  for (const bool sourceBack : {true, false}) {
    SCOPED_TRACE(sourceBack ? "source back in place: the copy goes" : "source gone: the copy comes back");
    World world;
    WriteFile(world.Src("a.jpg"), "photo");
    const std::string copy = world.Dst("P001.jpg");
    ASSERT_EQ(CopyFileNoReplace(world.Src("a.jpg"), copy), 0);
    const std::string journal = world.Journal(TargetRename, {{kStepCopy, {world.Src("a.jpg"), copy}}}, {1});
    // Marks the run finished, so only the hidden leftover is left to settle.
    AppendJournalRecord(journal, "E");
    if (!sourceBack) {
      ASSERT_EQ(::rename(world.Src("a.jpg").c_str(), world.Src("elsewhere.jpg").c_str()), 0);
    }
    const std::string hidden = world.Dst(".lx-deleting-999999-3-P001.jpg");
    // As if an undo had moved the copy aside to delete it and was killed before removing it.
    ASSERT_EQ(::rename(copy.c_str(), hidden.c_str()), 0);

    const RecoverySummary summary = world.Recover();
    EXPECT_EQ(summary.runs, 0) << "the run itself was finished";
    EXPECT_EQ(ReadFolder(world.target.Path()), sourceBack ? Files{} : (Files{{"P001.jpg", "photo"}}));
    JournalRun run;
    ASSERT_TRUE(ReadJournal(journal, run));
    // The step counts as undone only where the copy was actually removed.
    EXPECT_EQ(run.steps[0].undone, sourceBack);
  }
}

// The copy is done and the deletion only intended. The source was moved aside for deletion when
// the run died.
TEST(RecoverHiddenLeftovers, ASourceHalfDeletedByAKilledRunIsPutBackThenDeletedOnceItsCopyIsVerified) {
  World world;
  WriteFile(world.Src("a.jpg"), "photo");
  const std::string copy = world.Dst("P001.jpg");
  ASSERT_EQ(CopyFileNoReplace(world.Src("a.jpg"), copy), 0);
  world.Journal(TargetRenameDelete,
                {{kStepCopy, {world.Src("a.jpg"), copy}}, {kStepDelete, {world.Src("a.jpg"), copy}}}, {1});
  ASSERT_EQ(::rename(world.Src("a.jpg").c_str(), world.Src(".lx-deleting-999999-0-a.jpg").c_str()), 0);
  // A hidden file of a process that no journal knows goes back under its name.
  WriteFile(world.Src(".lx-deleting-999999-1-other.jpg"), "other");

  EXPECT_EQ(world.Recover().notDone, 0);
  // The hidden source is brought back, found to match its copy, and then deleted. The other hidden
  // file keeps its bytes under its own name.
  EXPECT_EQ(ReadFolder(world.photos.Path()), (Files{{"other.jpg", "other"}}));
  EXPECT_EQ(ReadFolder(world.target.Path()), (Files{{"P001.jpg", "photo"}}));
}

}  // namespace
}  // namespace lx
