// The rename list over real folders of generated photos.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "imaging/exif_access.h"
#include "permissions.h"
#include "photo_factory.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/list/source_folder.h"
#include "rename_list_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::TempDir;
using test::WriteFile;
using test::WritePhotoTakenAt;

// Each test runs inside a started RenameListWorld, so list, settings, engine, log, photos, mask
// and prompts are reached directly as fixture members. The duplicate names expected below, such as
// "2021-001.jpg", hold with the suffix-includes-root option switched off here.
class RenameList : public ::testing::Test, protected test::RenameListWorld {
 protected:
  void SetUp() override {
    Start();
    list.LoadViewSettings();
    list.SetSuffixIncludesRoot(false);
  }
};

// Six entries are written but only four rows are expected: notes.txt fails the "*.jpg" filter
// named in the first log line, and sub.jpg is a folder. Rows come in case-insensitive name order,
// so A.JPG is first. With the stored counter at 41, row i takes counter 42 + i: A.JPG gets "_42"
// and c.jpg, third in the list, gets "_44". Each new name keeps the case of its own extension.
TEST_F(RenameList, ReadsMatchingFilesInNameOrderWithTheirNewNames) {
  WritePhotoTakenAt(photos.File("b.jpg"), "2021:06:05 14:03:09");
  WritePhotoTakenAt(photos.File("A.JPG"), "2021:06:05 14:03:09");
  WritePhotoTakenAt(photos.File("c.jpg"), "2020:12:01 08:00:00");
  test::WritePhoto(photos.File("d.jpg"));  // no date taken
  WriteFile(photos.File("notes.txt"), "x");
  test::WritePhoto(photos.File("sub.jpg/inner.jpg"));  // a folder matching the filter is never listed
  settings.SetNumber("PictureCounter", 41);

  list.SetMaskText("%Y%m%d_%H%M%S_%C2");
  ASSERT_TRUE(list.RefreshList(RunList));

  EXPECT_EQ(Column(ColumnCurrentName), (std::vector<std::string>{"A.JPG", "b.jpg", "c.jpg", "d.jpg"}));
  const auto newNames = Column(ColumnNewName);
  EXPECT_EQ(newNames[0], "20210605_140309_42.JPG");
  EXPECT_EQ(newNames[2], "20201201_080000_44.jpg");
  EXPECT_EQ(Column(ColumnExifDate)[0], "05-06-2021 14-03-09");
  // d.jpg has no date taken, so its row shows the placeholder text, takes its date from the file
  // time and carries RowFileTimeUsed rather than RowExifTimeUsed.
  EXPECT_EQ(Column(ColumnExifDate)[3], "Exif Date Not Available");
  EXPECT_EQ(Column(ColumnFileDate)[3], FormatDateText(list.Row(3)->data.FileDate));
  EXPECT_TRUE(list.Row(3)->data.StateFlags & RowFileTimeUsed);
  EXPECT_TRUE(list.Row(0)->data.StateFlags & RowExifTimeUsed);
  EXPECT_EQ(list.Row(0)->data.CounterValue, 42);
  EXPECT_EQ(list.FileCount(), 4);
  EXPECT_EQ(list.SelectedRow(), 0);
  EXPECT_FALSE(list.RereadRequested());
  EXPECT_EQ(settings.GetText("RenamingMask"), "%Y%m%d_%H%M%S_%C2");
  EXPECT_EQ(settings.GetNumber("PictureCounter"), 41u);  // listing never moves the stored counter

  // The first log line names the folder and the filter. The last one reports the count and ends
  // with an elapsed time that varies, so only its prefix and suffix are compared.
  const auto texts = log.Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.front(), "Reading Directory '" + photos.Slash() + "' with Selection Mask '*.jpg' ...");
  EXPECT_EQ(texts.back().rfind("4 Files Found in ", 0), 0u) << texts.back();
  EXPECT_TRUE(EndsWith(texts.back(), " msec. ..."));
}

// Both photos map to "2021". The first keeps that root name and is marked as the duplicate root,
// and the second gets "-001". The second part switches to another folder and calls RequestReread,
// because without it RefreshList only re-applies the mask to the rows already read. The count line
// then uses the singular "File".
TEST_F(RenameList, DuplicatesAndSingularLogLine) {
  WritePhotoTakenAt(photos.File("a.jpg"), "2021:06:05 14:03:09");
  WritePhotoTakenAt(photos.File("b.jpg"), "2021:06:05 14:03:09");
  list.SetMaskText("%Y");
  list.RefreshList(RunList);
  EXPECT_EQ(Column(ColumnNewName), (std::vector<std::string>{"2021.jpg", "2021-001.jpg"}));
  EXPECT_EQ(Column(ColumnComments), (std::vector<std::string>{"Duplicate Root File Name", "Duplicate File Name"}));
  EXPECT_TRUE(log.Contains("1 Duplicate File Name found for File 2021.jpg "));

  log.Clear();
  TempDir one{"lx-list-one"};
  WritePhotoTakenAt(one.File("x.jpg"), "2021:06:05 14:03:09");
  engine.UseFolderSource(one.Slash());
  list.RequestReread();
  list.RefreshList(RunList);
  EXPECT_EQ(log.Texts().back().rfind("1 File Found in ", 0), 0u) << log.Texts().back();
}

// Three broken ".jpg" files (a truncated JPEG, plain text and an empty file) are still listed.
// Each gets no valid Exif date, the placeholder text, a non-empty error and the fallback year 2000
// before its title. The valid photo's accented name passes through the mask byte for byte.
TEST_F(RenameList, BrokenFilesAreListedWithDefaultsAndTheirError) {
  WriteFile(photos.File("damaged.jpg"), test::MakeJpegBytes(32, 24).substr(0, 40));
  WriteFile(photos.File("text.jpg"), "this is not a photo");
  WriteFile(photos.File("empty.jpg"), "");
  WritePhotoTakenAt(photos.File("été à Paris.jpg"), "2019:08:15 10:00:00");
  list.SetMaskText("%EY_%F");
  ASSERT_TRUE(list.RefreshList(RunList));
  ASSERT_EQ(list.RowCount(), 4);
  for (int i = 0; i < list.RowCount(); ++i) {
    const CRenameFileData& row = list.Row(i)->data;
    if (row.FileName == "été à Paris.jpg") {
      EXPECT_EQ(row.NewName, "2019_été à Paris.jpg");
      continue;
    }
    EXPECT_FALSE(row.ExifDateValid) << row.FileName;
    EXPECT_EQ(list.ColumnText(i, ColumnExifDate), "Exif Date Not Available") << row.FileName;
    EXPECT_EQ(row.NewName, "2000_" + row.FileTitle + ".jpg") << row.FileName;
    EXPECT_FALSE(row.ErrorText.empty()) << row.FileName;
  }
}

using RenameListPermissions = RenameList;

// With mode 0 the photo cannot be opened. Its row gets the same defaults as a broken file, plus a
// fixed error text.
TEST_F(RenameListPermissions, APhotoThatCannotBeReadIsListedWithDefaultsAndItsError) {
  LX_SKIP_UNLESS_PERMISSIONS_APPLY();
  WritePhotoTakenAt(photos.File("locked.jpg"), "2021:06:05 14:03:09");
  ASSERT_EQ(::chmod(photos.File("locked.jpg").c_str(), 0), 0);
  list.SetMaskText("%EY_%F");
  ASSERT_TRUE(list.RefreshList(RunList));
  ASSERT_EQ(list.RowCount(), 1);
  const CRenameFileData& row = list.Row(0)->data;
  EXPECT_FALSE(row.ExifDateValid);
  EXPECT_EQ(list.ColumnText(0, ColumnExifDate), "Exif Date Not Available");
  EXPECT_EQ(row.NewName, "2000_locked.jpg");
  EXPECT_EQ(row.ErrorText, "Unable to Read Exif Data !!! End of Job ...");
}

// LoadViewSettings runs again after SelectedTimeColor is stored, so Colors() picks up 0x123456.
// SetUp loaded the settings before that value existed.
TEST_F(RenameList, CellColoursFollowTheRowState) {
  WritePhotoTakenAt(photos.File("a.jpg"), "2021:06:05 14:03:09");
  WritePhotoTakenAt(photos.File("b.jpg"), "2021:06:05 14:03:09");
  test::WritePhoto(photos.File("c.jpg"));
  settings.SetNumber("SelectedTimeColor", 0x123456);
  list.LoadViewSettings();
  list.SetSuffixIncludesRoot(false);
  list.SetMaskText("%Y");
  list.RefreshList(RunList);
  list.Row(1)->data.StateFlags |= RowRenamed;
  const ListColors& c = list.Colors();
  EXPECT_EQ(c.selectedTime, 0x123456u);
  // The date column that was used takes selectedTime: the Exif date for row 0 and the file date
  // for row 2, which has no Exif date. The other date column shows the listed colour.
  EXPECT_EQ(list.OnGetCellTextColor(0, ColumnExifDate), c.selectedTime);
  EXPECT_EQ(list.OnGetCellTextColor(0, ColumnFileDate), c.listed);
  EXPECT_EQ(list.OnGetCellTextColor(2, ColumnFileDate), c.selectedTime);
  // The comment column follows the duplicate state (root, duplicate or none), and the new-name
  // column turns to the renamed colour only when RowRenamed is set.
  EXPECT_EQ(list.OnGetCellTextColor(0, ColumnComments), c.duplicateRoot);
  EXPECT_EQ(list.OnGetCellTextColor(1, ColumnComments), c.duplicate);
  EXPECT_EQ(list.OnGetCellTextColor(1, ColumnNewName), c.renamed);
  EXPECT_EQ(list.OnGetCellTextColor(0, ColumnNewName), c.listed);
  EXPECT_EQ(list.OnGetCellTextColor(2, ColumnComments), c.listed);
}

// A mask ending in an unfinished "%L" is refused. RefreshList returns false, the rows keep their
// earlier new names, and the refusal reaches the user as MaskMessage.
TEST_F(RenameList, RefusedMaskAndMissingSourceLeaveTheListAlone) {
  WritePhotoTakenAt(photos.File("a.jpg"), "2021:06:05 14:03:09");
  list.SetMaskText("%Y");
  ASSERT_TRUE(list.RefreshList(RunList));
  list.SetMaskText("abc%L");
  const int beeps = prompts.beeps;
  const size_t boxes = prompts.messages.size();
  EXPECT_FALSE(list.RefreshList(RunList));
  EXPECT_EQ(list.MaskMessage(), "Unfinished Left File Mask Found: %L ... Unable to Apply Renaming Mask !!!");
  // The user hears the refusal once and reads it in one warning box.
  EXPECT_EQ(prompts.beeps, beeps + 1);
  ASSERT_EQ(prompts.messages.size(), boxes + 1);
  EXPECT_EQ(prompts.messages.back(), list.MaskMessage());
  EXPECT_EQ(Column(ColumnNewName), std::vector<std::string>{"2021.jpg"});

  // With no source set, even a valid mask cannot be applied, and the rows stay as they were.
  engine.ClearSource();
  list.SetMaskText("%m");
  EXPECT_FALSE(list.RefreshList(RunList));
  EXPECT_EQ(Column(ColumnNewName), std::vector<std::string>{"2021.jpg"});
}

// A folder whose name only contains "Zip" is read as usual. A real folder named "Archive.zip" is
// refused as a zip source: no rows, a placeholder line and a log line. CreateFolderTree returns 0
// on success.
TEST_F(RenameList, ZipSourceIsRefusedButAFolderNamedZipCodesIsNot) {
  TempDir zips{"lx-ZipCodes"};
  WritePhotoTakenAt(zips.File("a.jpg"), "2021:06:05 14:03:09");
  engine.UseFolderSource(zips.Slash());
  list.SetMaskText("%Y");
  EXPECT_TRUE(list.RefreshList(RunList));
  EXPECT_EQ(list.RowCount(), 1);

  const std::string archive = photos.File("Archive.zip") + "/";
  ASSERT_EQ(CreateFolderTree(archive), 0);
  engine.UseFolderSource(archive);
  list.RequestReread();
  EXPECT_FALSE(list.RefreshList(RunList));
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(list.PlaceholderLine(), "There is Nothing to Display (Zip File Encountered)");
  EXPECT_TRUE(log.Contains("Zip File Encountered (" + archive + ") !!! No Files Listed in Lorvexandrin 4.1 ..."));
}

// Traced: the first run numbers from 1 ("001", "002"). After the stored counter is set to 10, the
// unchanged mask gives "011" and "012", and RowRenamed on row 1 survives. Only a new mask clears
// it.
TEST_F(RenameList, ReapplyingKeepsRecordsAndRenamedStateUntilTheMaskChanges) {
  WritePhotoTakenAt(photos.File("a.jpg"), "2021:06:05 14:03:09");
  WritePhotoTakenAt(photos.File("b.jpg"), "2021:06:06 14:03:09");
  list.SetMaskText("%C3_%d");
  list.RefreshList(RunList);
  EXPECT_EQ(Column(ColumnNewName), (std::vector<std::string>{"001_05.jpg", "002_06.jpg"}));

  // Files added after the read are not seen: the mask is only re-applied.
  WritePhotoTakenAt(photos.File("c.jpg"), "2021:06:07 14:03:09");
  list.Row(1)->data.StateFlags |= RowRenamed;
  settings.SetNumber("PictureCounter", 10);
  list.RefreshList(RunList);
  EXPECT_EQ(Column(ColumnNewName), (std::vector<std::string>{"011_05.jpg", "012_06.jpg"}));
  EXPECT_TRUE(list.Row(1)->data.StateFlags & RowRenamed);

  list.SetMaskText("%m_%C3");
  list.RefreshList(RunList);
  EXPECT_EQ(Column(ColumnNewName), (std::vector<std::string>{"06_011.jpg", "06_012.jpg"}));
  EXPECT_FALSE(list.Row(1)->data.StateFlags & RowRenamed);

  // Mode 1: renamed rows that are not selected keep their names.
  list.Row(0)->data.StateFlags |= RowRenamed;
  list.Row(1)->data.StateFlags |= RowRenamed;
  list.SelectRow(1);
  list.BeginRun(RunRenameSelected, list.RunCounter());
  list.SetMaskChanged(true);
  mask.ParseMask("%Y");
  list.ApplyRenamingMask(engine.SourcePath(), engine.RenamePath());
  EXPECT_EQ(Column(ColumnNewName), (std::vector<std::string>{"06_011.jpg", "2021.jpg"}));
}

TEST_F(RenameList, SortsByShownTextAndClicksToggleTheDirection) {
  WritePhotoTakenAt(photos.File("a.jpg"), "2019:01:02 10:00:00");
  WritePhotoTakenAt(photos.File("b.jpg"), "2020:12:01 10:00:00");
  WritePhotoTakenAt(photos.File("c.jpg"), "2020:12:01 10:00:00");
  test::WritePhoto(photos.File("d.jpg"));
  list.SetMaskText("%F");
  list.RefreshList(RunList);
  list.SelectRow(0);  // a.jpg

  list.SortByColumnClick(ColumnExifDate);
  // Day first: 1 December 2020 sorts before 2 January 2019.
  EXPECT_EQ(Column(ColumnExifDate), (std::vector<std::string>{"01-12-2020 10-00-00", "01-12-2020 10-00-00",
                                                              "02-01-2019 10-00-00", "Exif Date Not Available"}));
  EXPECT_EQ(list.ColumnText(list.SelectedRow(), ColumnCurrentName), "a.jpg");
  // A second click on the same column reverses the order, which puts the placeholder row d.jpg
  // first. Clicking another column sorts ascending again.
  list.SortByColumnClick(ColumnExifDate);
  EXPECT_FALSE(list.SortAscending());
  EXPECT_EQ(Column(ColumnCurrentName).front(), "d.jpg");
  // b.jpg and c.jpg share a date, so the last row can be either one; only the shape of its name is
  // checked.
  EXPECT_EQ(Column(ColumnCurrentName).back().substr(1), ".jpg");
  list.SortByColumnClick(ColumnCurrentName);
  EXPECT_TRUE(list.SortAscending());
  EXPECT_EQ(Column(ColumnCurrentName), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
  EXPECT_EQ(list.SelectedRow(), 0);
}

// 3000 rows are appended at the end. Their current names repeat because of (i * 7919) % 1000, and
// every third new name is "same". Only a non-decreasing or non-increasing order is checked, not
// which of the equal rows comes first.
TEST_F(RenameList, SortHandlesManyRowsAndEqualTexts) {
  for (int i = 0; i < 3000; ++i) {
    list.AddFileRow(list.RowCount(), "/x/" + std::to_string((i * 7919) % 1000) + ".jpg");
    list.Row(i)->newNameText = (i % 3 == 0) ? "same" : std::to_string(i % 97);
  }
  list.SortRows(ColumnNewName, true);
  for (int i = 1; i < list.RowCount(); ++i)
    ASSERT_LE(list.ColumnText(i - 1, ColumnNewName), list.ColumnText(i, ColumnNewName));
  list.SortRows(ColumnCurrentName, false);
  for (int i = 1; i < list.RowCount(); ++i)
    ASSERT_GE(list.ColumnText(i - 1, ColumnCurrentName), list.ColumnText(i, ColumnCurrentName));
}

// stopWatch runs before the folder is read and startWatch after it. onFileRead receives each
// opened photo with its row and index. Setting skipFileCallbacks at index 1 stops further calls,
// yet c.jpg is still listed.
TEST_F(RenameList, HooksSeeEveryFileUntilSkippedAndTheWatchIsStoppedAroundTheRun) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) WritePhotoTakenAt(photos.File(name), "2021:06:05 14:03:09");
  std::vector<std::string> events;
  list.stopWatch = [&] { events.push_back("stop"); };
  list.startWatch = [&] { events.push_back("start"); };
  list.onFileRead = [&](const OpenedPhoto& photo, RenameListRow& row, int index) {
    EXPECT_TRUE(photo.Ok());
    EXPECT_EQ(photo.path, row.data.FilePath);
    events.push_back(row.data.FileName + "@" + std::to_string(index));
    if (index == 1) list.skipFileCallbacks = true;
  };
  list.SetMaskText("%F");
  list.RefreshList(RunList);
  EXPECT_EQ(events, (std::vector<std::string>{"stop", "a.jpg@0", "b.jpg@1", "start"}));
  EXPECT_EQ(list.RowCount(), 3);
  EXPECT_EQ(list.ThumbnailDisplayType(), 0);
}

// The filter holds 26 patterns separated by ';'. By default matching ignores case, so A.JPG and
// c.X24 (matched by "*.x24") are listed. After switching to case-sensitive, RequestReread forces a
// new read, and only b.jpg matches.
TEST_F(RenameList, FilterWithManyPatternsAndCaseSensitivity) {
  std::string filter;
  for (int i = 0; i < 25; ++i) filter += "*.x" + std::to_string(i) + ";";
  filter += "*.jpg";
  engine.SetSelectionFilter(filter);
  WriteFile(photos.File("A.JPG"), "");
  WriteFile(photos.File("b.jpg"), "");
  WriteFile(photos.File("c.X24"), "");
  list.SetMaskText("%F");
  list.RefreshList(RunList);
  EXPECT_EQ(Column(ColumnCurrentName), (std::vector<std::string>{"A.JPG", "b.jpg", "c.X24"}));
  engine.SetSelectionCaseSensitive(true);
  list.RequestReread();
  list.RefreshList(RunList);
  EXPECT_EQ(Column(ColumnCurrentName), (std::vector<std::string>{"b.jpg"}));
}

// The expected order shows how names compare: case is ignored first, and digits compare one by
// one, so "a10" comes before "A2". Ties fall back to bytes, which puts "B" before "b". '_' sorts
// after the letters, and the multi-byte "é" sorts last.
TEST(SourceFolder, NameOrderIsCaseInsensitiveThenByteForByte) {
  std::vector<std::string> names = {"b.jpg", "B.jpg", "a10.jpg", "A2.jpg", "_x.jpg", "é.jpg"};
  std::sort(names.begin(), names.end(), FolderNameLess);
  EXPECT_EQ(names, (std::vector<std::string>{"a10.jpg", "A2.jpg", "B.jpg", "b.jpg", "_x.jpg", "é.jpg"}));
}

}  // namespace
}  // namespace lx
