/*
 * Finds the newest run on a folder that can still be taken back, builds the RTF confirmation that
 * names it, and once the user agrees takes the run back from its journal file with the folder
 * watch paused. The outcome then picks at most one warning. RunFileCount feeds both the undoable
 * check and the request's file count.
 */
#include "rename/journal/undo_last_run.h"

#include <set>

#include "base/prompts.h"
#include "base/rich_text.h"
#include "base/version.h"
#include "engine/engine.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/times.h"
#include "rename/journal/journal_undo.h"
#include "rename/list/rename_list.h"
#include "rename/run/rename_path.h"

namespace lx {

bool FindLastUndoableRun(const std::string& sourcePath, JournalRun& run) {
  if (sourcePath.empty()) return false;
  // Both sides get a trailing slash, so "/a/b" and "/a/b/" match as one folder.
  const std::string source = WithTrailingSlash(sourcePath);
  const std::vector<std::string> files = ListJournals();
  // Newest first; only the headers are read until the folder's last run is found.
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    JournalHeader header;
    if (!ReadJournalHeader(*it, header) || WithTrailingSlash(header.sourcePath) != source) continue;
    JournalRun found;
    // Only the newest journal for the folder counts: if it is unreadable, unfinished, already
    // undone or has no file steps, the search ends with false instead of moving on to an older
    // run.
    if (!ReadJournal(*it, found)) return false;
    if (!found.finished || found.undone || RunFileCount(found) == 0) return false;
    run = std::move(found);
    return true;
  }
  return false;
}

int RunFileCount(const JournalRun& run) {
  // A file's steps all start from its own name (a parked one from its parking name).
  std::set<std::string> origins;
  // Files are counted by distinct starting names. For example, a photo copied to the backup folder
  // from a.jpg and renamed from a.jpg gives two steps but one origin, so it counts as 1. Steps not
  // yet done or already undone are left out.
  for (const JournalStep& step : run.steps)
    if (step.done && !step.undone && (step.op == kStepRename || step.op == kStepCopy || step.op == kStepDeviceRename))
      origins.insert(step.from);
  return static_cast<int>(origins.size());
}

std::string BuildUndoRequest(const JournalRun& run) {
  const int files = RunFileCount(run);
  // The body is RTF. The folder, rename path and mask are escaped with RtfEscape, while the time
  // and type texts are inserted as they come.
  std::string body = "{\\f1\\cb5\\cf5\\b Request to Undo the Last Rename } ";
  body += StrFormat("\\par\\par Rename Started: {\\b %s} ",
                    FormatDateText(static_cast<TimeT>(run.header.startTime)).c_str());
  body += StrFormat("\\par\\par Source Path: {\\b %s} ", RtfEscape(run.header.sourcePath).c_str());
  // Only rename types other than simple show a rename path.
  if (run.header.renameType != SimpleRename)
    body += StrFormat("\\par\\par Rename Path: {\\b %s} ", RtfEscape(run.header.renamePath).c_str());
  body += StrFormat("\\par\\par Rename Type: {\\b %s} ", RenameTypeOutlineText(run.header.renameType).c_str());
  body += StrFormat("\\par\\par Renaming Mask: {\\b %s} ", RtfEscape(run.header.mask).c_str());
  body += StrFormat("\\par\\par Number of Files Renamed: {\\b %d} ", files);
  body +=
      "\\par\\par Every File Goes Back Under its Old Name, and the Copies the Rename Made are Removed Once their "
      "Source is Back in Place. A File Changed or Renamed Since, or a Copy whose Source Cannot Come Back, is Left as "
      "it "
      "is and Named in the Log. ";
  body +=
      "\\par\\par The Picture Counter is Not Set Back: Numbers Already Used are Not Given Again, which Leaves a Gap. ";
  body += StrFormat("\\par \\par {\\f1 \\b Please Confirm that you want to Undo the Rename of %s} \\par\\par\\par}",
                    files == 1 ? "this File" : "these Files");
  return body;
}

bool UndoLastRename(RenameListModel& list) {
  JournalRun run;
  // An empty source path finds no run.
  if (!FindLastUndoableRun(list.Engine().SourcePath(), run)) return false;
  Prompts& prompts = list.GetPrompts();
  RichTextRequest request;
  request.title = "Quorin Lorvexandrin Undo Rename Request";
  request.buttons = kButtonsOkCancel;
  request.body = BuildUndoRequest(run);
  // Any answer but Ok ends here, before the watch is stopped or any file is touched.
  if (prompts.RichTextMessage(request) != Answer::Ok) return false;

  // The program's own moves are not outside changes for the watch.
  if (list.stopWatch) list.stopWatch();
  JournalRepair repair;
  prompts.RunLongWork("Undoing the Last Rename ... Please Wait", [&] {
    // Progress from the undo is forwarded to the long-work prompt as done and total counts.
    repair = UndoJournalRun(run.file, nullptr, [&prompts](int done, int total) { prompts.ReportLongWork(done, total); });
  });
  if (list.startWatch) list.startWatch();
  // Warnings are chosen in order: a failure that stopped the whole undo, then a count of steps
  // left as they are, then a result the journal could not record. Each of these outcomes still
  // returns true.
  if (repair.busy || repair.unreadable || repair.deviceMissing || repair.journalUnwritable)
    prompts.ShowWarning("The Last Rename Could Not be Taken Back ... See the Log for the Reason !!!", kAppTitle);
  else if (repair.notDone > 0)
    prompts.ShowWarning(
        StrFormat("%d Step%sof the Last Rename Could Not be Taken Back ... Each is Named in the Log !!!",
                  repair.notDone, PluralS(repair.notDone)),
        kAppTitle);
  else if (repair.notRecorded)
    prompts.ShowWarning("The Last Rename was Taken Back but the Rename Journal Could Not Record it ... See the Log !!!",
                        kAppTitle);
  return true;
}

}  // namespace lx
