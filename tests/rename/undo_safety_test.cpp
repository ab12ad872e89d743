// Undo and delete where the disk says no, through lorvexandrin-cli on real
// mounts: a copy-and-delete import whose card cannot take a photo back keeps
// the photo's copy; a journal folder that is read-only or full is found out;
// two undos at once; a deletion of a photo with its companions comes back
// whole; a trashed file's inode reused after the Trash was emptied; a
// deletion that deleted nothing says so in its exit status; and an undo's
// mark written after a record a full disk cut off.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>

#include "cli_runner.h"
#include "photo_factory.h"
#include "platform/trash.h"
#include "rename/journal/journal_marks.h"
#include "rename/journal/run_journal.h"
#include "scratch_mount.h"
#include "temp_dir.h"

namespace lx {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::ReadFile;
using test::ScratchMount;
using test::TempDir;
using Files = std::map<std::string, std::string>;  // name -> bytes

Files FilesIn(const std::string& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path().string());
  return files;
}

// The names of a folder's files, for messages that do not print photos' bytes.
std::string Names(const Files& files) {
  std::string names;
  for (const auto& [name, bytes] : files) names += " " + name;
  return names;
}

bool Has(const CliResult& r, const std::string& text) { return r.err.find(text) != std::string::npos; }

class UndoSafety : public ::testing::Test {
 protected:
  TempDir config{"lx-undo-config"};
  TempDir data{"lx-undo-data"};
  TempDir state{"lx-undo-state"};
  std::map<std::string, std::string> env{
      {"XDG_CONFIG_HOME", config.Path()}, {"XDG_DATA_HOME", data.Path()}, {"XDG_STATE_HOME", state.Path()}};

  void SetUp() override { Run({"settings", "set", "ShowRenameOutline", "0"}); }
  CliResult Run(const std::vector<std::string>& args) { return test::RunCli(args, env); }

  // Photos IMG_0001.JPG ... in folder (made), each with its own date and bytes.
  Files MakePhotos(const std::string& folder, int count) {
    fs::create_directories(folder);
    for (int i = 1; i <= count; ++i)
      test::WritePhotoTakenAt(folder + "IMG_000" + std::to_string(i) + ".JPG",
                              "2021:07:0" + std::to_string(i) + " 10:00:00");
    return FilesIn(folder);
  }
  std::string History() { return Run({"history"}).out; }
};

// What stops a card from taking a photo back.
enum class CardTrouble { NameTaken, ReadOnly, Full };

void PrintTo(CardTrouble trouble, std::ostream* out) { *out << static_cast<int>(trouble); }

class UndoOfAnImport : public UndoSafety, public ::testing::WithParamInterface<CardTrouble> {};

TEST_P(UndoOfAnImport, KeepsTheOnlyCopyWhenTheCardCannotTakeThePhotoBack) {
  ScratchMount card = GetParam() == CardTrouble::Full ? ScratchMount::Ext4(4096) : ScratchMount::Tmpfs(4096);
  if (!card.Ready()) GTEST_SKIP() << card.Why();
  TempDir pictures{"lx-undo-pictures"};
  const std::string dcim = card.Slash() + "DCIM/";
  const Files shot = MakePhotos(dcim, 3);
  const CliResult run =
      Run({"rename", "--type", "target-delete", "--rename-path", pictures.Slash(), "--mask", "P%C3", "--yes", dcim});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(FilesIn(dcim).empty());
  const Files imported = FilesIn(pictures.Path());
  ASSERT_EQ(imported.size(), 3u);

  switch (GetParam()) {
    case CardTrouble::NameTaken:  // numbering restarts after a format
      test::WritePhotoTakenAt(dcim + "IMG_0001.JPG", "2022:01:01 09:00:00");
      break;
    case CardTrouble::ReadOnly:  // the lock switch
      ASSERT_TRUE(card.SetReadOnly(true));
      break;
    case CardTrouble::Full:
      ASSERT_TRUE(card.FillUp());
      break;
  }
  const Files newShot = GetParam() == CardTrouble::NameTaken ? FilesIn(dcim) : Files{};
  const CliResult undo = Run({"undo"});
  EXPECT_EQ(undo.exitCode, 3) << undo.err;
  EXPECT_TRUE(Has(undo, "Made by the Run Kept: its Source '" + dcim + "IMG_0001.JPG' is Not Back in Place"))
      << undo.err;
  // Every photo is somewhere: back on the card, or still in Pictures.
  const Files onCard = FilesIn(dcim);
  const Files inPictures = FilesIn(pictures.Path());
  for (const auto& [name, bytes] : shot) {
    const std::string copy = "P00" + name.substr(7, 1) + ".JPG";
    const bool back = onCard.count(name) && onCard.at(name) == bytes;
    const bool kept = inPictures.count(copy) && inPictures.at(copy) == bytes;
    EXPECT_TRUE(back || kept) << name << " is lost";
    EXPECT_FALSE(back && kept) << name << ": its copy stays although it is back";
  }
  EXPECT_EQ(inPictures.count("P001.JPG"), 1u);
  if (GetParam() == CardTrouble::NameTaken) {
    EXPECT_EQ(onCard.at("IMG_0001.JPG"), newShot.at("IMG_0001.JPG")) << "the new shot was replaced";
  }

  // Once the card can take them, the next undo finishes the job.
  switch (GetParam()) {
    case CardTrouble::NameTaken:
      ASSERT_EQ(::rename((dcim + "IMG_0001.JPG").c_str(), (card.Slash() + "new shot.JPG").c_str()), 0);
      break;
    case CardTrouble::ReadOnly:
      ASSERT_TRUE(card.SetReadOnly(false));
      break;
    case CardTrouble::Full:
      ASSERT_TRUE(fs::remove(card.Slash() + ".filler"));
      break;
  }
  const CliResult again = Run({"undo"});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(FilesIn(dcim) == shot) << Names(FilesIn(dcim));
  EXPECT_TRUE(FilesIn(pictures.Path()).empty());
  EXPECT_NE(History().find("\tundone\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cards, UndoOfAnImport,
                         ::testing::Values(CardTrouble::NameTaken, CardTrouble::ReadOnly, CardTrouble::Full),
                         [](const ::testing::TestParamInfo<CardTrouble>& info) {
                           switch (info.param) {
                             case CardTrouble::NameTaken:
                               return std::string("NameTaken");
                             case CardTrouble::ReadOnly:
                               return std::string("ReadOnly");
                             default:
                               return std::string("Full");
                           }
                         });

// Makes the only journal below stateHome end on a block boundary, so that the
// next record needs a new block on a full disk: blank lines are no records.
void PadToBlock(const std::string& stateHome, long block) {
  std::string journal;
  for (const auto& entry : fs::recursive_directory_iterator(stateHome))
    if (entry.path().extension() == ".journal") journal = entry.path().string();
  ASSERT_FALSE(journal.empty());
  std::ofstream out(journal, std::ios::app | std::ios::binary);
  const long size = static_cast<long>(fs::file_size(journal));
  out << std::string(static_cast<size_t>((block - size % block) % block), '\n');
}

TEST_F(UndoSafety, AJournalFolderThatCannotBeWrittenIsFoundOutAndTheNextUndoFinishes) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full journal folder" : "read-only journal folder");
    ScratchMount journals = full ? ScratchMount::Ext4(4096) : ScratchMount::Tmpfs(1024);
    if (!journals.Ready()) GTEST_SKIP() << journals.Why();
    env["XDG_STATE_HOME"] = journals.Path();
    TempDir photos{"lx-undo-photos"};
    const Files before = MakePhotos(photos.Slash(), 5);
    const CliResult run = Run({"rename", "--mask", "P%C3", photos.Slash()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Files renamed = FilesIn(photos.Path());
    if (full) {
      PadToBlock(journals.Path(), 1024);
      ASSERT_TRUE(journals.FillUp());
    } else {
      ASSERT_TRUE(journals.SetReadOnly(true));
    }
    const CliResult undo = Run({"undo"});
    EXPECT_EQ(undo.exitCode, full ? 3 : 1) << undo.err;
    EXPECT_TRUE(Has(undo, "Unable to Write the Rename Journal")) << undo.err;
    // Read-only: nothing is done. Full: the undo stops where its journal did.
    if (!full) {
      EXPECT_TRUE(FilesIn(photos.Path()) == renamed) << Names(FilesIn(photos.Path()));
    }
    EXPECT_EQ(History().find("\tundone\n"), std::string::npos);

    if (full) {
      ASSERT_TRUE(fs::remove(journals.Path() + "/.filler"));
    } else {
      ASSERT_TRUE(journals.SetReadOnly(false));
    }
    const CliResult again = Run({"undo"});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(FilesIn(photos.Path()) == before) << Names(FilesIn(photos.Path()));
    EXPECT_NE(History().find("\tundone\n"), std::string::npos) << History();
    env["XDG_STATE_HOME"] = state.Path();
  }
}

TEST_F(UndoSafety, TwoUndosStartedTogetherTakeTheRunBackOnceWithoutFalseFailures) {
  TempDir photos{"lx-undo-photos"};
  for (int i = 0; i < 300; ++i) test::WriteFile(photos.Slash() + "f" + std::to_string(1000 + i) + ".jpg", "x");
  const Files before = FilesIn(photos.Path());
  ASSERT_EQ(Run({"rename", "--mask", "P%C3", photos.Slash()}).exitCode, 0);
  auto first = std::async(std::launch::async, [&] { return Run({"undo"}); });
  auto second = std::async(std::launch::async, [&] { return Run({"undo"}); });
  for (const CliResult& r : {first.get(), second.get()}) {
    // Each either took the run back, found it taken back, or found the folder busy.
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode << "\n" << r.err.substr(0, 3000);
    EXPECT_FALSE(Has(r, "Not Renamed Back")) << r.err.substr(0, 3000);
  }
  EXPECT_TRUE(FilesIn(photos.Path()) == before) << Names(FilesIn(photos.Path()));
  EXPECT_NE(History().find("\tundone\n"), std::string::npos);
}

TEST_F(UndoSafety, UndoOfADeletionBringsBackThePhotoWithItsCompanions) {
  TempDir photos{"lx-undo-photos"};
  const std::string dir = photos.Slash();
  test::WritePhotoTakenAt(dir + "IMG_0001.JPG", "2021:07:04 10:00:00");
  test::WriteFile(dir + "IMG_0001.CR2", "raw bytes");
  test::WriteFile(dir + "IMG_0001.xmp", "<x:xmpmeta/>");
  const Files before = FilesIn(photos.Path());
  const CliResult deletion = Run({"delete", "--companions", "all", "--select", "0", "--yes", dir});
  ASSERT_EQ(deletion.exitCode, 0) << deletion.err;
  ASSERT_TRUE(FilesIn(photos.Path()).empty());

  const CliResult undo = Run({"undo"});
  EXPECT_EQ(undo.exitCode, 0) << undo.err;
  EXPECT_TRUE(FilesIn(photos.Path()) == before) << Names(FilesIn(photos.Path()));
  EXPECT_TRUE(FilesIn(data.Path() + "/Trash/files").empty());
}

TEST_F(UndoSafety, AFileThatReusedTheInodeOfAnEmptiedTrashIsNotRestored) {
  ScratchMount volume = ScratchMount::Ext4(4096);
  if (!volume.Ready()) GTEST_SKIP() << volume.Why();
  const std::string photos = volume.Slash() + "photos/";
  MakePhotos(photos, 1);
  struct stat st {};
  ASSERT_EQ(::stat((photos + "IMG_0001.JPG").c_str(), &st), 0);
  const ino_t inode = st.st_ino;
  const CliResult deletion = Run({"delete", "--select", "0", "--yes", photos});
  ASSERT_EQ(deletion.exitCode, 0) << deletion.err;
  // The Trash of the photo's own volume; then it is emptied.
  const std::string trash = volume.Slash() + ".Trash-" + std::to_string(::getuid());
  ASSERT_TRUE(fs::exists(trash + "/files/IMG_0001.JPG")) << deletion.err;
  fs::remove(trash + "/files/IMG_0001.JPG");
  fs::remove(trash + "/info/IMG_0001.JPG.trashinfo");

  // A document made and trashed since takes the freed inode.
  test::WriteFile(photos + "notes.txt", "a document, not a photo");
  ASSERT_EQ(::stat((photos + "notes.txt").c_str(), &st), 0);
  if (st.st_ino != inode) GTEST_SKIP() << "the file system did not reuse the inode";
  std::string reason;
  ASSERT_EQ(MoveToTrash(photos + "notes.txt", reason), 0) << reason;

  const CliResult undo = Run({"undo"});
  EXPECT_EQ(undo.exitCode, 3) << undo.err;
  EXPECT_TRUE(Has(undo, "Not Restored: it is No Longer in the Trash")) << undo.err;
  EXPECT_FALSE(fs::exists(photos + "IMG_0001.JPG"));
  EXPECT_TRUE(fs::exists(trash + "/files/notes.txt"));
  EXPECT_TRUE(fs::exists(trash + "/info/notes.txt.trashinfo"));
}

TEST_F(UndoSafety, ADeletionThatDeletedNothingExitsThreeWithTheReason) {
  struct Case {
    const char* name;
    bool readOnly;
    bool permanent;
  };
  // A tmpfs has no Trash; a read-only folder keeps its files either way.
  for (const Case& c :
       {Case{"to the Trash on a tmpfs", false, false}, Case{"permanently on a read-only mount", true, true},
        Case{"to the Trash on a read-only mount", true, false}}) {
    SCOPED_TRACE(c.name);
    ScratchMount mount = ScratchMount::Tmpfs(2048);
    if (!mount.Ready()) GTEST_SKIP() << mount.Why();
    const std::string photos = mount.Slash() + "photos/";
    const Files before = MakePhotos(photos, 2);
    if (c.readOnly) {
      ASSERT_TRUE(mount.SetReadOnly(true));
    }
    std::vector<std::string> args{"delete", "--select", "0,1", "--yes", photos};
    if (c.permanent) args.push_back("--permanent");
    const CliResult r = Run(args);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_TRUE(Has(r, "2 Files Not Deleted")) << r.err;
    for (const char* name : {"IMG_0001.JPG", "IMG_0002.JPG"}) {
      EXPECT_TRUE(Has(r, c.permanent ? std::string("Error Deleting File ") + name + " - Error: "
                                     : std::string("Error Moving File ") + name + " to the Trash - "))
          << r.err;
    }
    EXPECT_TRUE(FilesIn(photos) == before) << Names(FilesIn(photos));
  }
}

TEST_F(UndoSafety, AnUndoMarkAfterARecordCutOffByAFullDiskStartsOnALineOfItsOwn) {
  test::ScopedEnv stateHome("XDG_STATE_HOME", state.Path());
  TempDir photos{"lx-undo-photos"};
  test::WriteFile(photos.File("a.jpg"), "photo");
  RunJournal journal;
  ASSERT_EQ(journal.Open({{}, 0, 0, photos.Slash(), photos.Slash(), "P%C3", "test", {}}), 0);
  const int seq = journal.Intent(kStepRename, photos.File("a.jpg"), photos.File("P001.jpg"), 1);
  ASSERT_EQ(RenameNoReplace(photos.File("a.jpg"), photos.File("P001.jpg")), 0);
  ASSERT_EQ(journal.Done(seq, photos.File("P001.jpg")), 0);
  const std::string file = journal.File();
  ASSERT_EQ(journal.Finish(), 0);
  std::ofstream(file, std::ios::app | std::ios::binary) << "U\t";  // what a full disk let through

  JournalMarks marks;
  ASSERT_EQ(marks.Open(file), 0);
  ASSERT_EQ(marks.Undone(seq), 0);
  ASSERT_EQ(marks.Finish(false), 0);
  JournalRun run;
  ASSERT_TRUE(ReadJournal(file, run));
  ASSERT_EQ(run.steps.size(), 1u);
  EXPECT_TRUE(run.steps[0].undone);
  EXPECT_TRUE(run.undone);
}

}  // namespace
}  // namespace lx
