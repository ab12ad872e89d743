/*
 * Tests listing, renaming, undoing, deleting and previewing over a portable device, using a fake
 * backend rooted in a temporary folder whose files stand for the device's objects. A per-device
 * ini file written beside those objects changes how single objects are listed, and the expected
 * results show its effect. Each test builds a DeviceList, writes objects under Dir(), and calls
 * Run for a list pass before any rename pass. Rename runs leave a journal that the later tests
 * read, undo or finish through the same backend.
 */
#include "rename/device/device_list_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "devices/fake_device_backend.h"
#include "devices/wpd.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/journal/journal_undo.h"
#include "rename/journal/run_journal.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::TempDir;
using test::WriteFile;

// Sets both the access and the modification time to local noon of the given day, so a mask with %H
// later reads "12" from the file time.
void SetMtime(const std::string& path, int year, int month, int day) {
  auto t = MakeLocalTime(year, month, day, 12, 0, 0);
  timespec times[2] = {{*t, 0}, {*t, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A device "Cam" with its folder DCIM/100CANON selected.
struct DeviceList : test::RenameListWorld {
  // The folder that the fake backend reads devices from: its "Cam" sub-folder is the device "Cam".
  // It is declared before backend because members are built in declaration order, and backend
  // needs root's path.
  TempDir root;
  FakeDeviceBackend backend{root.Path()};

  // Points the engine at device "Cam", id "fake:Cam", folder DCIM/100CANON, and renames within
  // that same source. The "*" filter lets every object through until a test narrows it.
  DeviceList() {
    engine.UseDeviceSource("Cam", "fake:Cam");
    engine.SetDeviceFolder("Cam", BuildDevicePath({"DCIM", "100CANON"}), "Cam/DCIM/100CANON");
    engine.SetRenamePath(engine.SourcePath());
    engine.SetSelectionFilter("*");
  }
  // Ends with a slash so tests can append an object name directly.
  std::string Dir() const { return root.File("Cam/DCIM/100CANON/"); }
  // The parameter shadows the member mask, so the member is reached through this->mask. A mask
  // that does not parse returns false before the list is touched. With reread false, the rows of
  // the last pass are kept, which lets a rename-all act on exactly the rows that were just listed.
  bool Run(const std::string& mask, int mode, bool reread = true) {
    list.SetMaskText(mask);
    if (!this->mask.ParseMask(mask)) return false;
    if (reread)
      list.RequestReread();
    else
      list.KeepRows();
    // The run starts from the stored PictureCounter setting, so tests set that setting to choose
    // the first counter value.
    list.BeginRun(mode, static_cast<int>(settings.GetNumber("PictureCounter")));
    return DeviceListRun(list, mode, backend);
  }
};

// b has no extension, but its "format = exif" entry lists it as b.jpg. c.jpg's name cannot be
// read, so it shows as "Unknown" and gets a new name with no extension. Rows come in reverse name
// order, and the counter starts at 10.
TEST(DeviceListRunTest, ListsInReverseOrderWithTheNameRules) {
  DeviceList d;
  WriteFile(d.Dir() + "a.jpg", "a");
  WriteFile(d.Dir() + "b", "b");
  WriteFile(d.Dir() + "c.jpg", "c");
  WriteFile(d.root.File("Cam/lorvexandrin-device.ini"),
            "[DCIM/100CANON/b]\nformat = exif\n"
            "[DCIM/100CANON/c.jpg]\nname-readable = no\noriginal-name-readable = no\n");
  d.settings.SetNumber("PictureCounter", 10);
  ASSERT_TRUE(d.Run("%C3", RunList));
  EXPECT_EQ(d.Column(ColumnCurrentName), (std::vector<std::string>{"Unknown", "b.jpg", "a.jpg"}));
  // The top row was evaluated last: it has the highest counter.
  EXPECT_EQ(d.Column(ColumnNewName), (std::vector<std::string>{"012", "011.jpg", "010.jpg"}));
  // Row 0 is the unreadable object, and no Exif date is shown for it.
  EXPECT_EQ(d.Column(ColumnExifDate)[0], "Exif Date Not Available");
  EXPECT_TRUE(d.log.Contains("Reading Directory 'Cam/DCIM/100CANON' with Selection Mask '*' ..."));
  EXPECT_TRUE(d.log.Contains("3 Files Found in "));

  // "Unknown" passes only a filter that matches it.
  d.engine.SetSelectionFilter("*.jpg");
  // Under "*.jpg", "Unknown" no longer matches, so only two rows remain.
  ASSERT_TRUE(d.Run("%C3", RunList));
  EXPECT_EQ(d.Column(ColumnCurrentName), (std::vector<std::string>{"b.jpg", "a.jpg"}));
}

TEST(DeviceListRunTest, ExifDateFallsBackAfterAMaskChange) {
  DeviceList d;
  WriteFile(d.Dir() + "a.jpg", "a");
  SetMtime(d.Dir() + "a.jpg", 2021, 5, 6);
  // No Exif date is available, so the date comes from the modification time set above: 2021-05-06.
  ASSERT_TRUE(d.Run("%Y-%m-%d", RunList));
  EXPECT_EQ(d.Column(ColumnNewName)[0], "2021-05-06.jpg");
  // Without re-reading, the Exif date counts as not available and the
  // fallback takes the date column back from its text.
  ASSERT_TRUE(d.Run("%Y-%m-%d %H", RunList, /*reread=*/false));
  EXPECT_EQ(d.Column(ColumnNewName)[0], "2021-05-06 12.jpg");
  EXPECT_EQ(d.Column(ColumnExifDate)[0], "Exif Date Not Available");
  EXPECT_EQ(d.Column(ColumnCurrentName)[0], "a.jpg");
}

// Four objects, where locked.jpg cannot be renamed. The list pass numbers the rows, and the rename
// pass keeps those rows (reread false). Rows are renamed from the bottom up, so a.jpg gets P00 and
// c.jpg gets P02. locked.jpg would have taken P03 but is refused and keeps its name.
TEST(DeviceListRunTest, RenameAllWritesNamesAndTheCounterNeverGoesBack) {
  DeviceList d;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "locked.jpg"}) WriteFile(d.Dir() + name, name);
  WriteFile(d.root.File("Cam/lorvexandrin-device.ini"),
            "[DCIM/100CANON/locked.jpg]\nname-writable = no\noriginal-name-writable = no\n");
  d.settings.SetNumber("PictureCounter", 0);
  d.engine.SetPictureCounter(0);
  d.engine.SetRenameType(TargetRenameDelete);  // no effect on devices
  ASSERT_TRUE(d.Run("P%C2", RunList));
  ASSERT_TRUE(d.Run("P%C2", RunRenameAll, false));
  EXPECT_EQ(d.Column(ColumnCurrentName), (std::vector<std::string>{"locked.jpg", "P02.jpg", "P01.jpg", "P00.jpg"}));
  EXPECT_TRUE(std::filesystem::exists(d.Dir() + "P00.jpg"));
  EXPECT_TRUE(std::filesystem::exists(d.Dir() + "locked.jpg"));
  // Row 1 (c.jpg, now P02.jpg) is flagged as renamed. Row 0 (locked.jpg) is not.
  EXPECT_TRUE(d.list.Rows()[1].data.StateFlags & RowRenamed);
  EXPECT_FALSE(d.list.Rows()[0].data.StateFlags & RowRenamed);
  // The bottom row, renamed last, holds the lowest value; the counter stays at the highest.
  EXPECT_EQ(d.settings.GetNumber("PictureCounter"), 3u);
  // The log shows counter 1 for a.jpg's rename, while its new name is P00.
  EXPECT_TRUE(d.log.Contains("File 'a.jpg' Renamed as 'P00.jpg' with Counter 1 "));
  EXPECT_TRUE(d.log.Contains("3 Files Renamed (out of 4 Files ) in "));
  EXPECT_TRUE(d.prompts.outlines.empty());

  // The run has its journal: each object renamed, the refused one tried and not done.
  JournalRun run;
  // The newest journal is the one this run wrote. Its header keeps the device id and the mask, and
  // it is marked finished.
  ASSERT_TRUE(ReadJournal(ListJournals().back(), run));
  EXPECT_EQ(run.header.device, d.engine.CurrentDeviceId());
  EXPECT_EQ(run.header.mask, "P%C2");
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.DoneCount(), 3);
  // Each step is turned into "from>to" plus its done or failed marks, in row order from the top.
  // So the refused locked.jpg step comes first.
  std::vector<std::string> steps;
  for (const JournalStep& step : run.steps)
    steps.push_back(FileNameOf(step.from) + ">" + FileNameOf(step.to) + (step.done ? " done" : "") +
                    (step.failed ? " failed" : ""));
  EXPECT_EQ(steps, (std::vector<std::string>{"locked.jpg>P03.jpg failed", "c.jpg>P02.jpg done", "b.jpg>P01.jpg done",
                                             "a.jpg>P00.jpg done"}));
}

// The names in the device folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  // Lists every directory entry, not only regular files, sorted by name.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Undo renames each object back through the backend. Contents follow their objects, so the new
// b.jpg still holds "b.jpg". The journal is then marked undone, and a second undo only reports
// alreadyUndone.
TEST(DeviceRunUndoTest, UndoGivesEveryObjectItsOldNameOnce) {
  DeviceList d;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) WriteFile(d.Dir() + name, name);
  ASSERT_TRUE(d.Run("P%C2", RunList));
  ASSERT_TRUE(d.Run("P%C2", RunRenameAll, false));
  ASSERT_EQ(Names(d.Dir()), (std::vector<std::string>{"P00.jpg", "P01.jpg", "P02.jpg"}));
  const std::string file = ListJournals().back();
  const JournalRepair repair = UndoJournalRun(file, &d.backend);
  EXPECT_EQ(repair.done, 3);
  EXPECT_EQ(repair.notDone, 0);
  EXPECT_EQ(Names(d.Dir()), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
  EXPECT_EQ(test::ReadFile(d.Dir() + "b.jpg"), "b.jpg");
  EXPECT_TRUE(d.log.Contains("Portable Device File 'Cam/DCIM/100CANON/P00.jpg' Renamed Back as 'a.jpg'"));
  JournalRun run;
  ASSERT_TRUE(ReadJournal(file, run));
  EXPECT_TRUE(run.undone);
  EXPECT_TRUE(UndoJournalRun(file, &d.backend).alreadyUndone);
}

// After the run, P01.jpg is renamed by hand and a new C.JPG appears. Only a.jpg can be restored.
// P01.jpg is gone, and c.jpg is refused because C.JPG already holds that name when case is
// ignored. With any step not done, the journal is not marked undone.
TEST(DeviceRunUndoTest, ObjectsChangedSinceAreLeftAloneAndNoNameIsTaken) {
  DeviceList d;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) WriteFile(d.Dir() + name, name);
  ASSERT_TRUE(d.Run("P%C2", RunList));
  ASSERT_TRUE(d.Run("P%C2", RunRenameAll, false));
  // Since the run: one object renamed, and a new object under another's old name.
  std::filesystem::rename(d.Dir() + "P01.jpg", d.Dir() + "mine.jpg");
  WriteFile(d.Dir() + "C.JPG", "new");
  const std::string file = ListJournals().back();
  const JournalRepair repair = UndoJournalRun(file, &d.backend);
  EXPECT_EQ(repair.done, 1);
  EXPECT_EQ(repair.notDone, 2);
  EXPECT_EQ(Names(d.Dir()), (std::vector<std::string>{"C.JPG", "P02.jpg", "a.jpg", "mine.jpg"}));
  // The newer C.JPG is not overwritten and keeps its own content.
  EXPECT_EQ(test::ReadFile(d.Dir() + "C.JPG"), "new");
  EXPECT_TRUE(
      d.log.Contains("'Cam/DCIM/100CANON/P01.jpg' Not Renamed Back as 'b.jpg': it was Renamed or Removed "
                     "Since the Run ... Left as it is"));
  EXPECT_TRUE(
      d.log.Contains("'Cam/DCIM/100CANON/P02.jpg' Not Renamed Back as 'c.jpg': Another File has that Name "
                     "Now ... Left as it is"));
  JournalRun run;
  ASSERT_TRUE(ReadJournal(file, run));
  EXPECT_FALSE(run.undone);
}

// Renaming the "Cam" folder away makes the device missing. Undo then reports deviceMissing,
// renames nothing, and leaves the journal not undone, so the same journal can be undone later.
TEST(DeviceRunUndoTest, UndoWithTheDeviceGoneChangesNothing) {
  DeviceList d;
  for (const char* name : {"a.jpg", "b.jpg"}) WriteFile(d.Dir() + name, name);
  ASSERT_TRUE(d.Run("P%C2", RunList));
  ASSERT_TRUE(d.Run("P%C2", RunRenameAll, false));
  const std::string file = ListJournals().back();
  std::filesystem::rename(d.root.File("Cam"), d.root.File("Away"));
  const JournalRepair repair = UndoJournalRun(file, &d.backend);
  EXPECT_TRUE(repair.deviceMissing);
  EXPECT_EQ(repair.done, 0);
  EXPECT_TRUE(d.log.Contains("Portable Device 'Cam' is Not Connected ... Connect it and Try Again, Nothing Done !!!"));
  EXPECT_EQ(Names(d.root.File("Away/DCIM/100CANON")), (std::vector<std::string>{"P00.jpg", "P01.jpg"}));
  JournalRun run;
  ASSERT_TRUE(ReadJournal(file, run));
  EXPECT_FALSE(run.undone);
  // Connected again, the same undo goes through.
  std::filesystem::rename(d.root.File("Away"), d.root.File("Cam"));
  // Once "Cam" is back, the same journal restores both objects.
  EXPECT_EQ(UndoJournalRun(file, &d.backend).done, 2);
  EXPECT_EQ(Names(d.Dir()), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

// A run killed with one object renamed but not recorded, and one not reached.
TEST(DeviceRunUndoTest, RecoverySettlesStartedStepsFromTheDeviceAndDoesNotRenameOn) {
  // The journal is written by hand so that a run can be cut short. a's step is recorded as done. b
  // is renamed with no done record. c is only intended. d is intended but moved elsewhere by hand.
  DeviceList d;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) WriteFile(d.Dir() + name, name);
  const std::string folder = "Cam/DCIM/100CANON/";
  std::string file;
  {
    RunJournal journal;
    // The header names the folder, the mask "P%C2" and the device id "fake:Cam". Recovery uses
    // that id to reach the device through the backend. Open returns 0 on success.
    ASSERT_EQ(journal.Open({{}, 0, SimpleRename, "Cam/DCIM/100CANON", {}, "P%C2", "1", "fake:Cam"}), 0);
    file = journal.File();
    // Intent returns the step's index, and Done needs that index to mark the step.
    const int done = journal.Intent(kStepDeviceRename, folder + "a.jpg", folder + "P00.jpg", 1);
    std::filesystem::rename(d.Dir() + "a.jpg", d.Dir() + "P00.jpg");
    journal.Done(done, folder + "P00.jpg", true);
    journal.Intent(kStepDeviceRename, folder + "b.jpg", folder + "P01.jpg", 2);
    std::filesystem::rename(d.Dir() + "b.jpg", d.Dir() + "P01.jpg");  // the kill came before its record
    journal.Intent(kStepDeviceRename, folder + "c.jpg", folder + "P02.jpg", 3);
    journal.Intent(kStepDeviceRename, folder + "d.jpg", folder + "P03.jpg", 4);
    std::filesystem::rename(d.Dir() + "d.jpg", d.Dir() + "elsewhere.jpg");
  }
  // The block ended without finishing the journal, so it is found as unfinished.
  ASSERT_EQ(FindUnfinishedJournals(), std::vector<std::string>{file});

  // Finishing checks each started step on the device. b is found under P01.jpg and counted as
  // done. c and d are not found under their new names and are not renamed onward. notDone stays 0,
  // and DoneCount becomes 2 (a and b).
  const JournalRepair repair = FinishJournalRun(file, &d.backend);
  EXPECT_EQ(repair.notDone, 0);
  EXPECT_EQ(Names(d.Dir()), (std::vector<std::string>{"P00.jpg", "P01.jpg", "c.jpg", "elsewhere.jpg"}));
  EXPECT_TRUE(d.log.Contains("'Cam/DCIM/100CANON/b.jpg' is Under its New Name 'P01.jpg': its Rename was Done"));
  EXPECT_TRUE(d.log.Contains("'Cam/DCIM/100CANON/c.jpg' Not Found Under its New Name 'P02.jpg'"));
  EXPECT_TRUE(FindUnfinishedJournals().empty());
  JournalRun run;
  ASSERT_TRUE(ReadJournal(file, run));
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.DoneCount(), 2);

  // The recovered run is undone like any other: the two renamed objects go back.
  EXPECT_EQ(UndoJournalRun(file, &d.backend).done, 2);
  // Undo brings back a and b only. c.jpg was never renamed, and elsewhere.jpg is left as it is.
  EXPECT_EQ(Names(d.Dir()), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "elsewhere.jpg"}));
}

// 1003 objects are all selected. A Cancel answer deletes nothing and returns false. An Ok answer
// deletes 1000 and leaves 3 rows.
TEST(DeviceListRunTest, DeletionAsksThenDeletesAtMostAThousand) {
  DeviceList d;
  for (int i = 0; i < 1003; ++i) WriteFile(d.Dir() + StrFormat("f%04d.jpg", i), "x");
  ASSERT_TRUE(d.Run("%FN", RunList));
  for (int i = 0; i < d.list.RowCount(); ++i) d.list.SetRowSelected(i, true);
  d.prompts.richTextAnswers = {Answer::Cancel};
  EXPECT_FALSE(DeleteSelectedDeviceObjects(d.list, d.backend));
  EXPECT_EQ(d.list.RowCount(), 1003);
  d.prompts.richTextAnswers = {Answer::Ok};
  EXPECT_TRUE(DeleteSelectedDeviceObjects(d.list, d.backend));
  EXPECT_EQ(d.list.RowCount(), 3);
  const std::string& body = d.prompts.richTextRequests.back().body;
  // rfind with position 0 can only match at the very start, so comparing the result to 0 tests
  // whether the request body begins with this text.
  EXPECT_EQ(body.rfind("{\\f1\\cb5\\cf5\\b Request to Delete 1003 Files } \\par\\par Mobile Friendly Name: {\\b Cam} "
                       "\\par\\par Mobile Device Id: {\\b fake:Cam} ",
                       0),
            0u);
  EXPECT_NE(body.find("these Files} \\par\\par\\par}"), std::string::npos);
  // No Trash on a device: the request says the deletion is for good.
  EXPECT_NE(
      body.find("{\\b The Deletion is Permanent:} a Camera or Phone has No Trash, so the Files Cannot be Restored."),
      std::string::npos);
  EXPECT_EQ(d.prompts.richTextRequests.back().title, "Quorin Lorvexandrin File Delete Request");
}

// The ini entry gives IMG the exif format and the object name "Sunset". The preview copies the
// object's data to a local file, and the display path shows IMG with ".jpg" added.
TEST(DeviceListRunTest, PreviewCopyAndFileDataText) {
  DeviceList d;
  TempDir local;
  WriteFile(d.Dir() + "IMG", "data");
  WriteFile(d.root.File("Cam/lorvexandrin-device.ini"), "[DCIM/100CANON/IMG]\nformat = exif\nname = Sunset\n");
  ASSERT_TRUE(d.Run("%FN", RunList));
  std::string display;
  ASSERT_TRUE(PrepareDevicePreview(d.list, d.backend, 0, local.File("IMG.jpg"), display));
  EXPECT_EQ(test::ReadFile(local.File("IMG.jpg")), "data");
  EXPECT_EQ(display, "Cam/DCIM/100CANON/IMG.jpg");
  const std::string text = DeviceFileDataText(d.list.Rows()[0].data);
  EXPECT_NE(text.find("WPD_OBJECT_NAME Properties \n    Object Name: Sunset \n    Readable Object: Yes \n"
                      "    Writeable Object: Yes \n    Object Extention: .jpg (Not in Object Name) \n\n"),
            std::string::npos);
  EXPECT_NE(text.find("Duplicate File Status: Unique File Name \n"), std::string::npos);
}

}  // namespace
}  // namespace lx

namespace lx {
namespace {

// The engine starts on a folder source. Selecting a device path switches it to the device source.
// The extra "Phone" folder makes a second device. DevicePath lists the parts innermost first and
// ends in "DEVICE".
TEST(DeviceListRunTest, SelectDeviceFolderFromAPath) {
  DeviceList d;
  std::filesystem::create_directories(d.root.File("Phone"));
  WriteFile(d.Dir() + "a.jpg", "a");
  d.engine.UseFolderSource(d.root.Slash());
  std::string message;
  ASSERT_TRUE(SelectDeviceFolder(d.engine, d.backend, "Cam/DCIM/100CANON/", message)) << message;
  EXPECT_EQ(d.engine.CurrentSourceKind(), SourceKind::Device);
  EXPECT_EQ(d.engine.DeviceCount(), 2);
  EXPECT_EQ(d.engine.CurrentDeviceId(), "fake:Cam");
  EXPECT_EQ(d.engine.DevicePath(), (std::vector<std::string>{"100CANON", "DCIM", "DEVICE"}));
  EXPECT_EQ(d.engine.SourcePath(), "Cam/DCIM/100CANON");
  ASSERT_TRUE(d.Run("%FN", RunList));
  EXPECT_EQ(d.Column(ColumnCurrentName), std::vector<std::string>{"a.jpg"});

  // An unknown device name fails with a message, and an empty path also fails.
  EXPECT_FALSE(SelectDeviceFolder(d.engine, d.backend, "Camera/DCIM", message));
  EXPECT_EQ(message, "Portable Device 'Camera' Not Found !!!");
  EXPECT_FALSE(SelectDeviceFolder(d.engine, d.backend, "", message));
}

}  // namespace
}  // namespace lx
