// Deleting the selected files of the rename list, after the user confirmed.
#pragma once

#include <string>
#include <vector>

namespace lx {

class RenameListModel;
class RunJournal;
struct RenameListRow;

// The request body listing the files to delete; toTrash adds that they are
// moved to the Trash.
std::string BuildDeleteRequest(const std::vector<std::string>& fileNames, const std::string& sourcePath,
                               bool toTrash = false);

// Deletes the row's file (to the Trash, or for good), then its companions,
// and removes the row, whether the deletion worked or not (each failure is
// logged with its reason). Returns the number of those files not deleted.
// With a journal, each deletion is recorded there first and the file is kept
// when the record cannot be written.
int DeleteListedFile(RenameListModel& list, int index, bool toTrash = false, RunJournal* journal = nullptr);

// Asks, then deletes the selected rows' files from the last row to the first,
// so that the indices of the rows still to do stay valid. The files go to the
// Trash unless the "DeleteToTrash" setting is 0 or permanent is set. The
// deletion has its journal, so that files sent to the Trash can be put back;
// nothing is deleted when the journal cannot be written. False on cancel,
// when nothing is selected or without a journal. notDeleted receives the
// number of files that could not be deleted (each has its log line).
bool DeleteSelectedFiles(RenameListModel& list, bool permanent = false, int* notDeleted = nullptr);

}  // namespace lx
