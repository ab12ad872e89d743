#include "rename/list/delete_files.h"

#include <cerrno>

#include "base/log.h"
#include "base/prompts.h"
#include "base/rich_text.h"
#include "base/version.h"
#include "engine/engine.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "platform/ticks.h"
#include "platform/times.h"
#include "platform/trash.h"
#include "rename/companions/companion_files.h"
#include "rename/list/rename_list.h"
#include "rename/journal/run_journal.h"
#include "storage/settings_store.h"

namespace lx {

std::string BuildDeleteRequest(const std::vector<std::string>& fileNames, const std::string& sourcePath, bool toTrash) {
  const size_t n = fileNames.size();
  std::string body = n == 1 ? std::string("{\\f1\\cb5\\cf5\\b Request to Delete File } ")
                            : StrFormat("{\\f1\\cb5\\cf5\\b Request to Delete %d Files } ", static_cast<int>(n));
  for (const auto& name : fileNames) body += StrFormat("\\par\\par File Name: {\\b %s} ", RtfEscape(name).c_str());
  body += StrFormat("\\par\\par File Path: {\\b %s} ", RtfEscape(sourcePath).c_str());
  if (toTrash)
    body += StrFormat("\\par\\par The %s moved to the Trash, from where the file manager can restore %s. ",
                      n == 1 ? "File is" : "Files are", n == 1 ? "it" : "them");
  body += StrFormat("\\par \\par {\\f1 \\b Please Confirm that you want to Delete %s} \\par\\par\\par}",
                    n == 1 ? "this File" : "these Files");
  return body;
}

namespace {

// Deletes one file of a row, its photo's or a companion's, journaled first; 0
// or the errno. name is the file as the log names it.
int DeleteOneFile(const std::string& path, const std::string& name, bool toTrash, RunJournal* journal) {
  int seq = 0;
  if (journal) {
    // On disk before the file goes: undo must know where to look for it.
    seq = journal->Intent(toTrash ? kStepTrash : kStepErase, path, {}, -1, {}, true);
    if (seq < 0) {
      const int error = errno != 0 ? errno : EIO;
      LogFormat("Unable to Write the Rename Journal %s%s ... File %s Not Deleted !!!", journal->File().c_str(),
                FormatSystemError(error).c_str(), path.c_str());
      return error;
    }
  }
  const auto t0 = TickCountUs();
  std::string reason;
  const int error = toTrash ? MoveToTrash(path, reason) : DeleteFile(path);
  const auto elapsed = TickCountUs() - t0;
  if (journal) {
    if (error == 0)
      journal->Done(seq, path, true);
    else
      journal->Failed(seq);
  }
  LogFormat("Request to Delete File %s ", path.c_str());
  if (error == 0 && toTrash)
    LogFormat("File %s Moved to the Trash in %d \xC2\xB5sec. ", name.c_str(), static_cast<int>(elapsed));
  else if (error == 0)
    LogFormat("File %s Deleted Successfully in %d \xC2\xB5sec. ", name.c_str(), static_cast<int>(elapsed));
  else if (!reason.empty())
    LogFormat("Error Moving File %s to the Trash - %s", name.c_str(), reason.c_str());
  else
    LogFormat("Error Deleting File %s%s", name.c_str(), FormatSystemError(error).c_str());
  return error;
}

}  // namespace

int DeleteListedFile(RenameListModel& list, int index, bool toTrash, RunJournal* journal) {
  RenameListRow* row = list.Row(index);
  if (!row) return 0;
  int notDeleted = 0;
  if (DeleteOneFile(row->data.FilePath, row->data.FileName, toTrash, journal) == 0) {
    // The companions go with their photo, and only when the photo went; each
    // has its own journal step, so that undo brings the whole group back.
    const std::string folder = SplitPath(row->data.FilePath).dir;
    for (const CompanionFile& companion : row->companions)
      notDeleted += DeleteOneFile(folder + companion.name, companion.name, toTrash, journal) != 0;
  } else {
    notDeleted = 1;  // its companions stay with it
  }
  list.DeleteRow(index);
  return notDeleted;
}

bool DeleteSelectedFiles(RenameListModel& list, bool permanent, int* notDeleted) {
  if (notDeleted) *notDeleted = 0;
  // A group goes as a whole: a selected member stands for its photo, whose
  // companions (and their rows) go with it.
  const std::vector<int> selected = DeletionRows(list.Rows(), list.SelectedRows());
  if (selected.empty()) return false;
  std::vector<std::string> names;
  for (int index : selected) {
    const RenameListRow& row = *list.Row(index);
    if (!row.companionOf.empty()) continue;
    names.push_back(row.subFolder + row.data.FileName);  // the path below the listed folder, as the list shows it
    for (const CompanionFile& companion : row.companions) names.push_back(row.subFolder + companion.name);
  }

  RichTextRequest request;
  request.title = "Quorin Lorvexandrin File Delete Request";
  request.buttons = kButtonsOkCancel;
  const bool toTrash = !permanent && list.Engine().Settings().GetNumber(setting::kDeleteToTrash) != 0;
  request.body = BuildDeleteRequest(names, list.Engine().SourcePath(), toTrash);
  if (list.GetPrompts().RichTextMessage(request) != Answer::Ok) return false;

  RunJournal journal;
  const std::string& sourcePath = list.Engine().SourcePath();
  if (int error = journal.Open(
          {{}, static_cast<long long>(NowSeconds()), kJournalDeletion, sourcePath, {}, {}, ProgramVersionText(), {}});
      error != 0) {
    list.GetPrompts().ShowWarning(StrFormat("Unable to Write the Rename Journal in %s%s ... Nothing Deleted !!!",
                                            JournalFolder().c_str(), FormatSystemError(error).c_str()),
                                  kAppTitle);
    return false;
  }
  if (list.stopWatch) list.stopWatch();
  int failed = 0;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    // A member's file is deleted with its photo's: only its row goes here.
    if (!list.Row(*it)->companionOf.empty())
      list.DeleteRow(*it);
    else
      failed += DeleteListedFile(list, *it, toTrash, &journal);
  }
  journal.Finish();
  if (failed > 0) LogFormat("%d File%sNot Deleted: See the Error Lines Above ...", failed, PluralS(failed));
  if (notDeleted) *notDeleted = failed;
  if (list.startWatch) list.startWatch();
  return true;
}

}  // namespace lx
