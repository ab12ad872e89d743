/*
 * Builds and runs the rename list for a folder on a portable device through CWPD. ReadDeviceFolder
 * walks the folder and hands each object to AddDeviceRow, which filters it, names it with the mask
 * and puts it on top of the list. When the folder is not read again, RecomputeDeviceRows redoes
 * the names from the rows' own date texts. DeviceListRun either lists, or opens a run journal and
 * calls RenameDeviceRow on all rows or only the selected ones, so each rename is journaled before
 * the device is touched. Deleting, previewing, showing an object's data and choosing a device
 * folder all go through the engine's current device.
 */
#include "rename/device/device_list_run.h"
#include "photo/defaults.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "base/log.h"
#include "base/prompts.h"
#include "base/rich_text.h"
#include "base/version.h"
#include "devices/wpd.h"
#include "engine/engine.h"
#include "imaging/exif_access.h"
#include "masks/mask_data.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "platform/ticks.h"
#include "platform/times.h"
#include "rename/list/rename_list.h"
#include "rename/journal/run_journal.h"
#include "storage/picture_counter.h"
#include "storage/settings_store.h"

namespace lx {

namespace {

constexpr int kMaxDeviceDeletions = 1000;

// A date column read back by position ("dd-mm-yyyy hh-mm-ss").
TimeT DateFromColumn(const std::string& text) {
  // A field past the end of the text reads as 0, and atoi gives 0 for non-digits, so a short or
  // blank column yields zero fields and substr is never called past the end.
  auto field = [&](size_t at, size_t length) {
    return at < text.size() ? std::atoi(text.substr(at, length).c_str()) : 0;
  };
  // Positions follow the column: day at 0-1, month at 3-4, year at 6-9, hour at 11-12, minute at
  // 14-15, second at 17-18. When MakeLocalTime gives no time, 0 is returned.
  auto t = MakeLocalTime(field(6, 4), field(3, 2), field(0, 2), field(11, 2), field(14, 2), field(17, 2));
  return t ? *t : 0;
}

}  // namespace

std::string DeviceDisplayName(const CRenameFileData& t) {
  // The extension is appended only when the device did not already put it in the name: a name N
  // with extension E and the native flag false gives N followed by E.
  if (t.FileNameReadable) return t.FileName + (t.FileNameExtNative ? "" : t.FileExt);
  if (t.ObjectNameReadable) return t.ObjectName + (t.ObjectNameExtNative ? "" : t.ObjectNameExt);
  return kUnknownDeviceName;
}

void AddDeviceRow(RenameListModel& list, const CRenameFileData& t) {
  const std::string display = DeviceDisplayName(t);
  // The selection filter judges the display name, so objects it rejects never become rows.
  if (!list.Engine().MatchSelectionFilter(display)) return;
  RenameListRow row;
  CRenameFileData& d = row.data;
  d.StateFlags = t.StateFlags;
  d.ObjectId = t.ObjectId;
  d.ObjectTime = t.ObjectTime;
  d.ObjectName = t.ObjectName;
  d.ObjectNameExtNative = t.ObjectNameExtNative;
  d.ObjectNameExt = t.ObjectNameExt;
  d.ObjectNameReadable = t.ObjectNameReadable;
  d.ObjectNameWriteable = t.ObjectNameWriteable;
  d.FileNameExtNative = t.FileNameExtNative;
  d.FileExt = t.FileExt;
  d.FileNameReadable = t.FileNameReadable;
  d.FileNameWriteable = t.FileNameWriteable;
  // FileName is overwritten with the display name. Column 0, the rename's old name and the
  // journal's paths all use it, not the device's own file name.
  d.FileName = display;
  row.fileDateText = FormatDateText(t.ObjectTime);
  std::string currentName, newName;
  // The object time serves as both the Exif date and the file date, with the Exif date marked
  // valid.
  list.Mask().EvaluatePath(display, true, currentName, newName, list.RunningCounter(), true, t.ObjectTime, t.ObjectTime,
                           list.GetPrompts(), list.Keywords());
  // The Exif column gets the not-available text, so a later RecomputeDeviceRows treats this row's
  // Exif date as invalid and uses DefaultExifDate.
  row.exifDateText = kExifDateNotAvailable;
  d.NewName = newName;
  row.newNameText = newName;
  // The time-source bits are not kept: device rows never take the time colours.
  d.StateFlags |= RowListed;
  // Read after EvaluatePath, so the row keeps the counter value RunCounter gives once the mask has
  // been applied.
  d.CounterValue = list.RunCounter();
  // Every row goes to the top: the list ends in the reverse of the device's order.
  list.Rows().insert(list.Rows().begin(), std::move(row));
}

int ReadDeviceFolder(RenameListModel& list, PortableDeviceBackend& backend, const std::string& sourcePath,
                     const std::string& renamePath) {
  CLorvexandrinEngine& engine = list.Engine();
  CWPD wpd(backend);
  // Rows are cleared and the list is marked as reading before the walk, so only objects from this
  // read are listed.
  list.ClearRows();
  list.MarkReading();
  const int count = engine.DevicePathCount();
  std::vector<std::string> browsePath = engine.DevicePath();
  // With no path levels, or a device that will not open, the list stays empty and the interfaces
  // are released rather than closed.
  if (count > 0 && wpd.OpenDevice(engine.CurrentDeviceId())) {
    wpd.BrowseObjects(kDeviceRootObject, count - 1, browsePath,
                      [&](const CRenameFileData& row) { AddDeviceRow(list, row); });
    wpd.CloseDevice();
  } else {
    wpd.ReleaseDeviceInterfaces();
  }
  engine.SetBrowsePath(std::move(browsePath));
  // Duplicate names are marked only after every row is in.
  list.MarkDuplicateNames(sourcePath, renamePath);
  return list.RowCount();
}

int RecomputeDeviceRows(RenameListModel& list, const std::string& sourcePath, const std::string& renamePath) {
  for (int i = 0; i < list.RowCount(); ++i) {
    RenameListRow& row = list.Rows()[static_cast<size_t>(i)];
    // Dates are parsed back from the shown column texts, because the objects are not read again
    // here.
    const TimeT fileDate = DateFromColumn(row.fileDateText);
    const bool exifValid = row.exifDateText != kExifDateNotAvailable;
    const TimeT exifDate = exifValid ? DateFromColumn(row.exifDateText) : DefaultExifDate();
    std::string currentName, newName;
    list.Mask().EvaluatePath(row.data.FileName, exifValid, currentName, newName, list.RunningCounter(), true, exifDate,
                             fileDate, list.GetPrompts(), list.Keywords());
    row.data.StateFlags |= RowListed;
    row.data.CounterValue = list.RunCounter();
    // Only the title and extension of the mask result are kept, so any folder part the mask
    // produces never reaches the device name.
    const PathParts parts = SplitPath(newName);
    row.data.NewName = parts.title + parts.ext;
    row.newNameText = row.data.NewName;
    row.comments.clear();
  }
  list.MarkDuplicateNames(sourcePath, renamePath);
  return list.RowCount();
}

int RenameDeviceRow(RenameListModel& list, PortableDeviceBackend& backend, int index, int renamedCount,
                    RunJournal* journal) {
  RenameListRow* row = list.Row(index);
  if (!row) return renamedCount;
  CLorvexandrinEngine& engine = list.Engine();
  const std::string oldName = row->data.FileName;
  const std::string newName = row->newNameText;
  const std::string folder = WithTrailingSlash(engine.SourcePath());
  int seq = 0;
  // A step is journaled only when the name changes. Otherwise seq stays 0, which means there is no
  // step to mark done or failed.
  if (journal && oldName != newName) {
    seq = journal->Intent(kStepDeviceRename, folder + oldName, folder + newName,
                          static_cast<int>(row->data.CounterValue));
    // A negative seq means the intent could not be written. The object is then left untouched, so
    // the device never holds a rename the journal lacks.
    if (seq < 0) {
      LogFormat("Unable to Write the Rename Journal %s%s ... Portable Device File '%s' Not Renamed !!!",
                journal->File().c_str(), FormatSystemError(errno).c_str(), oldName.c_str());
      return renamedCount;
    }
  }
  CWPD wpd(backend);
  if (!wpd.RenameDeviceObject(engine.CurrentDeviceId(), row->data, oldName, newName)) {
    if (journal && seq > 0) journal->Failed(seq);
    return renamedCount;
  }
  if (journal && seq > 0) journal->Done(seq, folder + newName, true);
  row->data.FileName = newName;
  // Rows with CounterValue -1 log the plain rename and leave the stored picture counter alone.
  if (row->data.CounterValue != -1) {
    LogFormat("File '%s' Renamed as '%s' with Counter %ld ", oldName.c_str(), newName.c_str(),
              static_cast<long>(row->data.CounterValue));
    // Rows are listed bottom-up, so the last row renamed holds the lowest
    // value: the stored counter only ever grows, or names would repeat.
    SavePictureCounter(engine, row->data.CounterValue);
  } else {
    LogFormat("Portable Device File '%s\\%s' Renamed as '%s\\%s'", engine.SourcePath().c_str(), oldName.c_str(),
              engine.SourcePath().c_str(), newName.c_str());
  }
  row->data.StateFlags |= RowRenamed;
  return renamedCount + 1;
}

bool DeviceListRun(RenameListModel& list, int mode) {
  return DeviceListRun(list, mode, DefaultPortableDeviceBackend());
}

bool DeviceListRun(RenameListModel& list, int mode, PortableDeviceBackend& backend) {
  CLorvexandrinEngine& engine = list.Engine();
  // The stopWatch callback, when set, runs before anything is read or renamed.
  if (list.stopWatch) list.stopWatch();
  const std::string sourcePath = engine.SourcePath();
  const std::string renamePath = engine.RenamePath();
  const std::uint64_t t0 = TickCountMs();
  // The run starts from the picture counter saved in the settings.
  list.BeginRun(mode, static_cast<int>(GetPictureCounter(engine.Settings())));
  if (mode == RunList) {
    LogFormat("Reading Directory '%s' with Selection Mask '%s' ...", sourcePath.c_str(),
              engine.Filter().Text().c_str());
    // RereadRequested chooses between walking the device again and only recomputing names for the
    // rows already listed.
    list.RecordFileCount(list.RereadRequested() ? ReadDeviceFolder(list, backend, sourcePath, renamePath)
                                                : RecomputeDeviceRows(list, sourcePath, renamePath));
    list.SelectRow(0);
    const int items = list.RowCount();
    LogFormat("%d File%sFound in %d msec. ...", items, PluralS(items), static_cast<int>(TickCountMs() - t0));
    return true;
  }
  // As for a folder: no journal, no run.
  RunJournal journal;
  // The engine's source path and current device id go into the header; these are the fields
  // ReadDeviceRunFolder splits and opens.
  JournalHeader header{{},
                       static_cast<long long>(NowSeconds()),
                       SimpleRename,
                       sourcePath,
                       {},
                       list.MaskText(),
                       ProgramVersionText(),
                       engine.CurrentDeviceId()};
  if (int error = journal.Open(header); error != 0) {
    list.GetPrompts().ShowWarning(StrFormat("Unable to Write the Rename Journal in %s%s ... Nothing Renamed !!!",
                                            JournalFolder().c_str(), FormatSystemError(error).c_str()),
                                  kAppTitle);
    return false;
  }
  LogFormat("Starting File Renaming with Mask '%s'", list.MaskText().c_str());
  int renamed = 0;
  // The names computed when the rows were listed are the names written.
  for (int i = 0; i < list.RowCount(); ++i)
    if (mode == RunRenameAll || list.Rows()[static_cast<size_t>(i)].selected)
      renamed = RenameDeviceRow(list, backend, i, renamed, &journal);
  journal.Finish();
  const int items = list.RowCount();
  LogFormat("%d File%sRenamed (out of %d File%s) in %d msec. using Mask %s ...", renamed, PluralS(renamed), items,
            PluralS(items), static_cast<int>(TickCountMs() - t0), list.MaskText().c_str());
  return true;
}

std::string BuildDeviceDeleteRequest(RenameListModel& list, const std::vector<int>& indices) {
  const CLorvexandrinEngine& engine = list.Engine();
  const size_t n = indices.size();
  // RTF text: one index gets the singular heading and n indices the counted one, with n counting
  // every index given, even those that are not rows.
  std::string body = n == 1 ? std::string("{\\f1\\cb5\\cf5\\b Request to Delete File } ")
                            : StrFormat("{\\f1\\cb5\\cf5\\b Request to Delete %d Files } ", static_cast<int>(n));
  // Every string the device supplies goes through RtfEscape, so braces or backslashes in names
  // cannot change the markup.
  body += StrFormat("\\par\\par Mobile Friendly Name: {\\b %s} ", RtfEscape(engine.CurrentDeviceName()).c_str());
  body += StrFormat("\\par\\par Mobile Device Id: {\\b %s} ", RtfEscape(engine.CurrentDeviceId()).c_str());
  for (int index : indices) {
    const RenameListRow* row = list.Row(index);
    // An index with no row is skipped without a note.
    if (!row) continue;
    body += StrFormat("\\par\\par Mobile File Name: {\\b %s} ", RtfEscape(row->data.FileName).c_str());
    body += StrFormat("\\par\\par Mobile File Identifier: {\\b %s} ", RtfEscape(row->data.ObjectId).c_str());
  }
  // Listed files go to the Trash; a camera or phone has none, so say plainly that this is for good.
  body += StrFormat(
      "\\par\\par {\\b The Deletion is Permanent:} a Camera or Phone has No Trash, so %s Cannot be "
      "Restored. ",
      n == 1 ? "the File" : "the Files");
  body += StrFormat("\\par \\par {\\f1 \\b Please Confirm that you want to Delete %s} \\par\\par\\par}",
                    n == 1 ? "this File" : "these Files");
  return body;
}

bool DeleteSelectedDeviceObjects(RenameListModel& list, PortableDeviceBackend& backend) {
  const std::vector<int> selected = list.SelectedRows();
  if (selected.empty()) return false;
  RichTextRequest request;
  request.title = "Quorin Lorvexandrin File Delete Request";
  request.buttons = kButtonsOkCancel;
  request.body = BuildDeviceDeleteRequest(list, selected);
  if (list.GetPrompts().RichTextMessage(request) != Answer::Ok) return false;
  // Every selected row is listed in the request, but one deletion deletes at most 1000.
  std::vector<int> remembered(selected.begin(),
                              selected.begin() + std::min<size_t>(selected.size(), kMaxDeviceDeletions));
  // Going from the last kept index back means deleting a row does not shift any lower index still
  // to be visited, provided the selection lists rows in increasing order.
  for (auto it = remembered.rbegin(); it != remembered.rend(); ++it) {
    RenameListRow* row = list.Row(*it);
    // A missing row ends the whole loop, not just that index.
    if (!row) break;
    CWPD wpd(backend);
    // A row leaves the list only when the device deleted its object. Rows that failed stay listed,
    // and the function still returns true.
    if (wpd.DeleteDeviceObject(list.Engine().CurrentDeviceId(), row->data)) list.DeleteRow(*it);
  }
  return true;
}

bool PrepareDevicePreview(RenameListModel& list, PortableDeviceBackend& backend, int index,
                          const std::string& localPath, std::string& displayPath) {
  RenameListRow* row = list.Row(index);
  if (!row) return false;
  // displayPath is set before the copy, so it is filled even when the copy fails.
  displayPath = list.Engine().SourcePath() + "/" + row->data.FileName;
  CWPD wpd(backend);
  return wpd.CopyObjectToFile(list.Engine().CurrentDeviceId(), row->data, localPath);
}

std::string DeviceFileDataText(const CRenameFileData& row) {
  auto yesNo = [](bool b) { return b ? "Yes" : "No"; };
  std::string text = "Windows Portable Device File Attributes \n\n";
  text += StrFormat("Object Id: %s \n", row.ObjectId.c_str());
  // When ToLocal gives no value, the time is shown from a default LocalFields.
  LocalFields f = ToLocal(row.ObjectTime).value_or(LocalFields{});
  text += StrFormat("Object Time: %2.2d-%2.2d-%4.4d %2.2d-%2.2d-%2.2d \n\n", f.day, f.month, f.year, f.hour, f.minute,
                    f.second);
  text += "WPD_OBJECT_NAME Properties \n";
  text += StrFormat("    Object Name: %s \n", row.ObjectName.c_str());
  text += StrFormat("    Readable Object: %s \n", yesNo(row.ObjectNameReadable));
  text += StrFormat("    Writeable Object: %s \n", yesNo(row.ObjectNameWriteable));
  text += StrFormat("    Object Extention: %s (%s) \n\n", row.ObjectNameExt.c_str(),
                    row.ObjectNameExtNative ? "Native in Object Name" : "Not in Object Name");
  text += "WPD_OBJECT_ORIGINAL_FILE_NAME Properties \n";
  text += StrFormat("    Object Name: %s \n", row.FileName.c_str());
  text += StrFormat("    Readable Object: %s \n", yesNo(row.FileNameReadable));
  text += StrFormat("    Writeable Object: %s \n", yesNo(row.FileNameWriteable));
  text += StrFormat("    Object Extention: %s (%s) \n\n", row.FileExt.c_str(),
                    row.FileNameExtNative ? "Native in Object Name" : "Not in Object Name");
  // A duplicate root is reported ahead of a plain duplicate when both bits are set.
  text += StrFormat("Duplicate File Status: %s \n", (row.StateFlags & RowDuplicateRoot) ? "Duplicate Root File"
                                                    : (row.StateFlags & RowDuplicate)   ? "Duplicate File"
                                                                                        : "Unique File Name");
  return text;
}

}  // namespace lx

namespace lx {

bool SelectDeviceFolder(CLorvexandrinEngine& engine, PortableDeviceBackend& backend, const std::string& spec,
                        std::string& message) {
  std::vector<std::string> pieces;
  // Empty pieces are dropped, so leading, trailing or doubled slashes give the same pieces.
  for (const std::string& piece : Split(spec, '/'))
    if (!piece.empty()) pieces.push_back(piece);
  if (pieces.empty()) {
    message = "No Portable Device Given !!!";
    return false;
  }
  CWPD wpd(backend);
  // The device table is refreshed first, so a device connected since the last listing can be
  // found.
  wpd.GetPortableDevices(engine);
  int found = -1;
  // The first device whose friendly name matches exactly is taken, and the loop stops there.
  for (int i = 0; i < engine.DeviceCount() && found < 0; ++i)
    if (engine.DeviceNames()[static_cast<size_t>(i)] == pieces[0]) found = i;
  if (found < 0) {
    message = StrFormat("Portable Device '%s' Not Found !!!", pieces[0].c_str());
    return false;
  }
  const std::vector<std::string> folders(pieces.begin() + 1, pieces.end());
  // The device counts as one level: "Cam/A/B" is three levels and is refused when kMaxDevicePath
  // is below three.
  if (folders.size() + 1 > static_cast<size_t>(CLorvexandrinEngine::kMaxDevicePath)) {
    message = StrFormat("Portable Device Path Too Deep (More Than %d Levels) !!!", CLorvexandrinEngine::kMaxDevicePath);
    return false;
  }
  // The id is taken from the same index as the matched name in the engine's tables.
  engine.UseDeviceSource(pieces[0], engine.DeviceIds()[static_cast<size_t>(found)]);
  std::string display = pieces[0];
  for (const std::string& folder : folders) display += "/" + folder;
  engine.SetDeviceFolder(pieces[0], BuildDevicePath(folders), display);
  engine.SetRenamePath(display);
  return true;
}

}  // namespace lx
