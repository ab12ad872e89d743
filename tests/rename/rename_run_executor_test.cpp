// The rename run over a real folder: list it, then rename selected or all rows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "photo_factory.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/journal/journal_undo.h"
#include "rename/journal/run_journal.h"
#include "rename/list/delete_files.h"
#include "rename/run/rename_run.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::WritePhotoTakenAt;

// Only regular files are kept, sorted, so folders made in the source are left out and the result
// does not depend on directory order.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The outline is switched off before Start so that runs raise no outline prompt unless a test
// turns it back on.
class RenameRunTest : public ::testing::Test, protected test::RenameListWorld {
 protected:
  std::string src = photos.Slash();

  void SetUp() override {
    settings.SetNumber("ShowRenameOutline", 0);
    Start();
  }

  // Lists the folder with the mask; the log starts empty afterwards.
  void ListWith(const std::string& maskText) {
    // Clearing the log after listing leaves later checks with only the run's own lines.
    ASSERT_TRUE(List(maskText));
    log.Clear();
  }

  // Each log line is cut at the first occurrence of timing, so lines ending in a varying elapsed
  // time can be compared exactly. Lines without it are kept whole.
  std::vector<std::string> LogTextsWithout(const std::string& timing) {
    std::vector<std::string> texts;
    for (auto text : log.Texts()) {
      size_t at = text.find(timing);
      if (at != std::string::npos) text = text.substr(0, at);
      texts.push_back(text);
    }
    return texts;
  }
};

// Both photos map to the same second. The run still gives each a distinct name that starts with
// the date, and it marks every row RowRenamed.
TEST_F(RenameRunTest, TwoPhotosOfTheSameSecondAreBothRenamed) {
  WritePhotoTakenAt(src + "a.jpg", "2021:07:04 10:00:00");
  WritePhotoTakenAt(src + "b.jpg", "2021:07:04 10:00:00");
  ListWith("%Y-%m-%d %H-%M-%S");
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  const auto names = FolderNames(src);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(StartsWith(names[0], "2021-07-04 10-00-00")) << names[0];
  EXPECT_TRUE(StartsWith(names[1], "2021-07-04 10-00-00")) << names[1];
  EXPECT_TRUE(log.Contains("Starting File Renaming with Mask '%Y-%m-%d %H-%M-%S'"));
  EXPECT_TRUE(log.Contains("2 Files Renamed (out of 2 Files ) in "));
  EXPECT_TRUE(log.Contains(" msec. using Mask %Y-%m-%d %H-%M-%S ..."));
  for (const auto& row : list.Rows()) EXPECT_NE(row.data.StateFlags & RowRenamed, 0u);
}

// Renaming a.jpg onto the folder's name fails with "File exists" and is logged with one beep.
// b.jpg is still renamed, giving 1 of 2.
TEST_F(RenameRunTest, ANameTakenByAnotherFileIsLoggedAndSkipped) {
  WritePhotoTakenAt(src + "a.jpg", "2021:07:04 10:00:00");
  WritePhotoTakenAt(src + "b.jpg", "2021:07:05 10:00:00");
  // A folder is never listed, yet its name is taken all the same.
  ::mkdir((src + "2021-07-04.jpg").c_str(), 0755);
  ListWith("%Y-%m-%d");
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  EXPECT_EQ(FolderNames(src), (std::vector<std::string>{"2021-07-05.jpg", "a.jpg"}));
  EXPECT_TRUE(FolderExists(src + "2021-07-04.jpg"));
  EXPECT_TRUE(log.Contains("Error Renaming File " + src + "a.jpg to " + src + "2021-07-04.jpg"));
  EXPECT_TRUE(log.Contains("Error Renaming File: File exists"));
  EXPECT_TRUE(log.Contains("1 File Renamed (out of 2 Files ) in "));
  EXPECT_EQ(prompts.beeps, 1);
}

// Traced: the stored counter is 41, and the selected rows 1, 2 and 4 take 42, 43 and 44 in list
// order. a.jpg and d.jpg keep their names, and the stored counter ends at 44, the last number
// used.
TEST_F(RenameRunTest, CounterAdvancesOnlyForRenamedRows) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
    WritePhotoTakenAt(src + name, "2021:07:04 10:00:00");
  settings.SetNumber("PictureCounter", 41);
  engine.SetPictureCounter(41);
  ListWith("P%C3");
  list.SelectRow(1);  // the list run selected and focused the first row
  for (int i : {2, 4}) list.SetRowSelected(i, true);
  ASSERT_TRUE(list.RefreshList(RunRenameSelected));
  EXPECT_EQ(FolderNames(src), (std::vector<std::string>{"P042.jpg", "P043.jpg", "P044.jpg", "a.jpg", "d.jpg"}));
  EXPECT_EQ(list.Row(1)->data.CounterValue, 42);
  EXPECT_EQ(list.Row(4)->data.CounterValue, 44);
  EXPECT_EQ(settings.GetNumber("PictureCounter"), 44u);
  EXPECT_TRUE(log.Contains("File '" + src + "e.jpg' Renamed as '" + src + "P044.jpg' with Counter 44 "));
  EXPECT_TRUE(log.Contains("3 Files Renamed (out of 5 Files ) in "));

  // The next run starts after the last counter used.
  list.SelectRow(0);
  for (int i : {2, 4}) list.SetRowSelected(i, false);
  ASSERT_TRUE(list.RefreshList(RunRenameSelected));
  EXPECT_EQ(list.Row(0)->data.CounterValue, 45);
  EXPECT_TRUE(PathExists(src + "P045.jpg"));
  EXPECT_EQ(settings.GetNumber("PictureCounter"), 45u);
}

// With the outline on, the log holds exactly three lines once the timings are cut, and one outline
// prompt reports the simple rename. With the setting back at 0, the second run adds no outline.
TEST_F(RenameRunTest, OneFileOutOfOneIsSingularAndTheOutlineFollowsTheSetting) {
  WritePhotoTakenAt(src + "a.jpg", "2021:07:04 10:00:00");
  settings.SetNumber("ShowRenameOutline", 1);
  ListWith("%Y");
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  EXPECT_EQ(LogTextsWithout(" in "),
            (std::vector<std::string>{"Starting File Renaming with Mask '%Y'",
                                      "File '" + src + "a.jpg' Renamed as '" + src + "2021.jpg'",
                                      "1 File Renamed (out of 1 File )"}));
  ASSERT_EQ(prompts.outlines.size(), 1u);
  EXPECT_NE(prompts.outlines[0].find("Number of Files Renamed: {\\b 1 }"), std::string::npos);
  EXPECT_NE(prompts.outlines[0].find("Simple Rename - Files are renamed in the Source Folder"), std::string::npos);

  settings.SetNumber("ShowRenameOutline", 0);
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  EXPECT_EQ(prompts.outlines.size(), 1u);
}

// Cancel stops the run before any log line and creates nothing. Ok creates both levels and writes
// 2021.jpg there, while a.jpg stays in the source. The row's new name text stays a bare file name.
TEST_F(RenameRunTest, MissingTargetFolderIsCreatedOnConfirmationOnly) {
  WritePhotoTakenAt(src + "a.jpg", "2021:07:04 10:00:00");
  engine.SetRenameType(TargetRename);
  engine.SetRenamePath(src + "New/Deeper/");
  ListWith("%Y");

  prompts.richTextAnswers = {Answer::Cancel};
  EXPECT_FALSE(list.RefreshList(RunRenameAll));
  EXPECT_TRUE(log.Texts().empty());
  EXPECT_FALSE(FolderExists(src + "New"));

  prompts.richTextAnswers = {Answer::Ok};
  EXPECT_TRUE(list.RefreshList(RunRenameAll));
  EXPECT_TRUE(PathExists(src + "New/Deeper/2021.jpg"));
  EXPECT_TRUE(PathExists(src + "a.jpg"));
  EXPECT_EQ(list.Row(0)->newNameText, "2021.jpg");
}

// The run moves both files out of the source. Afterwards the rows carry their new names, so the
// second run looks for those names in the source, logs each as missing and renames none.
TEST_F(RenameRunTest, TargetRenameDeleteRunTwiceReportsMissingSources) {
  WritePhotoTakenAt(src + "a.jpg", "2021:07:04 10:00:00");
  WritePhotoTakenAt(src + "b.jpg", "2021:07:05 10:00:00");
  engine.SetRenameType(TargetRenameDelete);
  engine.SetRenamePath(src + "Target");  // no trailing "/": the run adds it
  ::mkdir(engine.RenamePath().c_str(), 0755);
  ListWith("%Y-%m-%d");
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  EXPECT_EQ(FolderNames(src + "Target"), (std::vector<std::string>{"2021-07-04.jpg", "2021-07-05.jpg"}));
  EXPECT_TRUE(FolderNames(src).empty());

  log.Clear();
  ASSERT_TRUE(list.RefreshList(RunRenameAll));
  EXPECT_TRUE(log.Contains("File " + src + "2021-07-04.jpg is Missing in Source Directory - Already Processed ? "));
  EXPECT_TRUE(log.Contains("File " + src + "2021-07-05.jpg is Missing in Source Directory - Already Processed ? "));
  EXPECT_TRUE(log.Contains("0 File Renamed (out of 2 Files ) in "));
}

// A delete-type run whose rename path is the source folder is refused with a message, and nothing
// moves.
TEST_F(RenameRunTest, TargetRenameDeleteIntoTheSourceFolderIsRefused) {
  WritePhotoTakenAt(src + "a.jpg", "2021:07:04 10:00:00");
  engine.SetRenameType(TargetRenameDelete);
  engine.SetRenamePath(src);
  ListWith("%Y");
  EXPECT_FALSE(list.RefreshList(RunRenameAll));
  EXPECT_EQ(FolderNames(src), std::vector<std::string>{"a.jpg"});
  EXPECT_FALSE(prompts.messages.empty());
}

// The request lists the selected names in row order, but deletion goes from the last selected row
// to the first: d, b, a. Each file logs a request line and a result line, six lines in all, plus
// the summary. b.jpg fails with error 2, and its row is removed anyway, which leaves only c.jpg.
TEST_F(RenameRunTest, DeletionGoesFromTheLastSelectedRowToTheFirst) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) WritePhotoTakenAt(src + name, "2021:07:04 10:00:00");
  ListWith("%Y");
  settings.SetNumber("DeleteToTrash", 0);  // deleted for good, as before the Trash
  for (int i : {0, 1, 3}) list.SetRowSelected(i, true);
  ::unlink((src + "b.jpg").c_str());  // gone behind the list's back: logged, row removed anyway

  prompts.richTextAnswers = {Answer::Cancel};
  EXPECT_FALSE(DeleteSelectedFiles(list));
  EXPECT_EQ(list.RowCount(), 4);
  const auto& request = prompts.richTextRequests.back();
  EXPECT_EQ(request.title, "Quorin Lorvexandrin File Delete Request");
  EXPECT_EQ(request.body,
            "{\\f1\\cb5\\cf5\\b Request to Delete 3 Files } "
            "\\par\\par File Name: {\\b a.jpg} \\par\\par File Name: {\\b b.jpg} "
            "\\par\\par File Name: {\\b d.jpg} \\par\\par File Path: {\\b " +
                src +
                "} "
                "\\par \\par {\\f1 \\b Please Confirm that you want to Delete these Files} \\par\\par\\par}");

  prompts.richTextAnswers = {Answer::Ok};
  EXPECT_TRUE(DeleteSelectedFiles(list));
  EXPECT_EQ(FolderNames(src), std::vector<std::string>{"c.jpg"});
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(list.Row(0)->data.FileName, "c.jpg");
  const auto texts = log.Texts();
  ASSERT_EQ(texts.size(), 7u);
  EXPECT_EQ(texts[6], "1 File Not Deleted: See the Error Lines Above ...");
  EXPECT_EQ(texts[0], "Request to Delete File " + src + "d.jpg ");
  EXPECT_TRUE(StartsWith(texts[1], "File d.jpg Deleted Successfully in ")) << texts[1];
  EXPECT_TRUE(EndsWith(texts[1], " \xC2\xB5sec. ")) << texts[1];
  EXPECT_EQ(texts[2], "Request to Delete File " + src + "b.jpg ");
  EXPECT_EQ(texts[3], "Error Deleting File b.jpg - Error: 2 - Reason: No such file or directory");
  EXPECT_EQ(texts[4], "Request to Delete File " + src + "a.jpg ");
}

// The pid in the name keeps concurrent runs apart in the shared Trash. Without DeleteToTrash set
// to 0 the file is moved there, and the request says so.
TEST_F(RenameRunTest, DeletionMovesTheFilesToTheTrashWhereTheFileManagerFindsThem) {
  const std::string name = "trashed-" + std::to_string(::getpid()) + ".jpg";
  WritePhotoTakenAt(src + name, "2021:07:04 10:00:00");
  const std::string bytes = test::ReadFile(src + name);
  ListWith("%Y");
  list.SetRowSelected(0, true);
  prompts.richTextAnswers = {Answer::Ok};
  ASSERT_TRUE(DeleteSelectedFiles(list));
  EXPECT_NE(prompts.richTextRequests.back().body.find("moved to the Trash"), std::string::npos);
  EXPECT_TRUE(FolderNames(src).empty());

  // The freedesktop layout: the file under files/, its origin and date under info/.
  const std::string trash = DataHome() + "/Trash/";
  EXPECT_EQ(test::ReadFile(trash + "files/" + name), bytes);
  const std::string info = test::ReadFile(trash + "info/" + name + ".trashinfo");
  EXPECT_TRUE(StartsWith(info, "[Trash Info]\n")) << info;
  EXPECT_NE(info.find("\nPath=" + src + name + "\n"), std::string::npos) << info;
  EXPECT_NE(info.find("\nDeletionDate="), std::string::npos) << info;
  EXPECT_TRUE(StartsWith(log.Texts().back(), "File " + name + " Moved to the Trash in ")) << log.Texts().back();

  // --permanent and the setting 0 give the old deletion, and the request does not promise the Trash.
  WritePhotoTakenAt(src + "b.jpg", "2021:07:04 10:00:00");
  ListWith("%Y");
  list.SetRowSelected(0, true);
  prompts.richTextAnswers = {Answer::Ok};
  ASSERT_TRUE(DeleteSelectedFiles(list, true));
  EXPECT_EQ(prompts.richTextRequests.back().body.find("Trash"), std::string::npos);
  EXPECT_FALSE(FileExists(trash + "files/b.jpg"));
  EXPECT_TRUE(FolderNames(src).empty());
}

// A deletion writes a journal, and the newest one is read back. It holds a deletion header and a
// single trash step marked done.
TEST_F(RenameRunTest, UndoOfADeletionBringsTrashedFilesBackAndNamesPermanentOnes) {
  const std::string name = "undone-" + std::to_string(::getpid()) + ".jpg";
  WritePhotoTakenAt(src + name, "2021:07:04 10:00:00");
  const std::string bytes = test::ReadFile(src + name);
  ListWith("%Y");
  list.SetRowSelected(0, true);
  prompts.richTextAnswers = {Answer::Ok};
  ASSERT_TRUE(DeleteSelectedFiles(list));
  ASSERT_TRUE(FolderNames(src).empty());

  const std::string journal = ListJournals().back();
  JournalRun run;
  ASSERT_TRUE(ReadJournal(journal, run));
  EXPECT_EQ(run.header.renameType, kJournalDeletion);
  ASSERT_EQ(run.steps.size(), 1u);
  EXPECT_EQ(run.steps[0].op, kStepTrash);
  EXPECT_TRUE(run.steps[0].done);

  // Back under its name with its bytes, and no longer listed in the Trash.
  const JournalRepair repair = UndoJournalRun(journal);
  EXPECT_EQ(repair.done, 1);
  EXPECT_EQ(repair.notDone, 0);
  EXPECT_EQ(test::ReadFile(src + name), bytes);
  const std::string trash = DataHome() + "/Trash/";
  EXPECT_FALSE(FileExists(trash + "files/" + name));
  EXPECT_FALSE(FileExists(trash + "info/" + name + ".trashinfo"));
  EXPECT_TRUE(UndoJournalRun(journal).alreadyUndone);

  // A permanent deletion cannot be taken back, and undo says so.
  ListWith("%Y");
  list.SetRowSelected(0, true);
  prompts.richTextAnswers = {Answer::Ok};
  ASSERT_TRUE(DeleteSelectedFiles(list, true));
  log.Clear();
  const JournalRepair erased = UndoJournalRun(ListJournals().back());
  EXPECT_EQ(erased.done, 0);
  EXPECT_EQ(erased.notDone, 1);
  EXPECT_TRUE(log.Contains("it was Deleted Permanently, Not Moved to the Trash"));
  EXPECT_TRUE(FolderNames(src).empty());
}

}  // namespace
}  // namespace lx
