/*
 * Carries out the file operations of a rename run for one list row at a time, and keeps the run's
 * tallies across rows until ResetCount. RenameListedFile picks SimpleRenameRow, BackupRenameRow or
 * TargetRenameRow by the engine's rename type. Each of these checks the new name, stores the
 * counter with SaveCounterOf, and announces each disk step with BeginStep before doing it. It then
 * closes the step with EndStep or StepFailed. A row with companions is checked by GroupCanMove
 * before its own file moves, and its companions follow through MoveCompanions only when the row's
 * file was renamed.
 */
#include "rename/run/rename_executor.h"

#include <algorithm>
#include <optional>

#include "base/log.h"
#include "base/prompts.h"
#include "engine/engine.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "rename/run/file_times.h"
#include "rename/list/name_check.h"
#include "rename/journal/run_journal.h"
#include "storage/settings_store.h"

namespace lx {

// When from equals to, nothing is renamed, but the file must still exist: a file gone since
// listing gives ENOENT and fails like any rename.
bool RenameFileOnDisk(const std::string& from, const std::string& to, Prompts& prompts, int* errorOut) {
  // A name the mask leaves as it is needs no rename.
  int error = from == to ? (PathExists(from) ? 0 : ENOENT) : RenameNoReplace(from, to);
  // Set on success too (to 0), so a caller can always pass it to SystemErrorText.
  if (errorOut) *errorOut = error;
  if (error == 0) return true;
  LogFormat("Error Renaming File %s to %s", from.c_str(), to.c_str());
  std::string text = SystemErrorText(error);
  // Caps the system text at 512 characters before it is logged.
  if (text.size() > 512) text.resize(512);
  LogMessage("Error Renaming File: " + text);
  prompts.Beep();
  return false;
}

void LogFileOperation(const CRenameFileData& row, const std::string& from, const std::string& to) {
  // A CounterValue of -1 means the mask used no counter, so the line leaves it out.
  if (row.CounterValue != -1)
    LogFormat("File '%s' Renamed as '%s' with Counter %ld ", from.c_str(), to.c_str(),
              static_cast<long>(row.CounterValue));
  else
    LogFormat("File '%s' Renamed as '%s'", from.c_str(), to.c_str());
}

// Tries only one alternative: if "a/b.jpg" and "a/b - Copy.jpg" both exist, the " - Copy" path is
// still returned, and the caller learns through PathExists that it is taken.
std::string FreeCopyName(const std::string& path) {
  if (!PathExists(path)) return path;
  PathParts parts = SplitPath(path);
  parts.title += " - Copy";
  return JoinPath(parts);
}

CopyDestination ChooseCopyDestination(const std::string& path, bool backup) {
  CopyDestination destination;
  destination.path = FreeCopyName(path);
  // The path is free: copyName, bothTaken and problem keep their defaults.
  if (destination.path == path) return destination;
  destination.copyName = true;
  const std::string name = FileNameOf(path);
  const std::string copy = FileNameOf(destination.path);
  const char* what = backup ? "Backup " : "";
  const char* outcome = backup ? "File Will Not be Renamed" : "File Will Not be Copied";
  // Callers refuse a row only when problem is set and bothTaken is false; with both names taken
  // they go on to the copy, and CopyFileNoReplace fails with EEXIST.
  destination.bothTaken = PathExists(destination.path);
  // An invalid " - Copy" name is reported ahead of the both-taken case.
  if (const std::string problem = NewNameProblem(copy); !problem.empty())
    destination.problem = StrFormat("%s'%s' Already Exists and '%s' is Not a Valid File Name (%s) ... %s", what,
                                    name.c_str(), copy.c_str(), problem.c_str(), outcome);
  else if (destination.bothTaken)
    destination.problem =
        StrFormat("%s'%s' and '%s' Already Exist ... %s", what, name.c_str(), copy.c_str(), outcome);
  return destination;
}

RenameExecutor::RenameExecutor(CLorvexandrinEngine& engine, Prompts& prompts, int fileTimeChange,
                               int filePathDisplayType)
    : engine_(engine), prompts_(prompts), fileTimeChange_(fileTimeChange), filePathDisplayType_(filePathDisplayType) {}

int RenameExecutor::RenameListedFile(RenameListRow& row, const std::string& sourcePath, const std::string& renamePath,
                                     const std::string& currentName) {
  // A file moved aside to break a rename cycle sits under currentName; otherwise it is where the
  // row says.
  const std::string& current = currentName.empty() ? row.data.FileName : currentName;
  // A blocked group returns the unchanged count before any file of the group has moved.
  if (!row.companions.empty() && !GroupCanMove(row, sourcePath, renamePath, current)) return renamedCount_;
  // A group may have to go back to where it started: current follows the row's name.
  std::optional<CRenameFileData> before;
  std::string startName;
  if (!row.companions.empty()) {
    before = row.data;
    startName = current;
  }
  // The count is compared after the switch: only a row whose own file was renamed moves its
  // companions.
  const int renamedBefore = renamedCount_;
  switch (engine_.CurrentRenameType()) {
    case SimpleRename:
      SimpleRenameRow(row, sourcePath, current);
      break;
    case BackupRename:
      BackupRenameRow(row, sourcePath, renamePath, current);
      break;
    case TargetRename:
      TargetRenameRow(row, sourcePath, renamePath, false);
      break;
    case TargetRenameDelete:
      TargetRenameRow(row, sourcePath, renamePath, true);
      break;
    // An unknown rename type touches nothing and leaves the count as it was.
    default:
      break;
  }
  if (!row.companions.empty() && renamedCount_ > renamedBefore)
    MoveCompanions(row, *before, sourcePath, renamePath, startName);
  return renamedCount_;
}

void RenameExecutor::TakeNewSourceName(RenameListRow& row, const std::string& newFile) {
  CRenameFileData& data = row.data;
  data.FileName = data.NewName;
  // The file lives under its new name now: the path, title and extension
  // follow, so that a later run or a deletion works on the file as it is.
  PathParts parts = SplitPath(newFile);
  data.FilePath = newFile;
  data.FileTitle = parts.title;
  data.FileExt = parts.ext;
}

void RenameExecutor::UpdateTimes(const std::string& path, const RenameListRow& row) {
  // Runs only for a mode above FileTimeUnchanged (0); the result is ignored, so a row without an
  // Exif date still counts as renamed.
  if (fileTimeChange_ > 0) UpdateFileTimeStatus(path, row.data, fileTimeChange_, prompts_);
}

void RenameExecutor::FailRow(RenameListRow& row, const std::string& comment) {
  if (!comment.empty()) row.comments = comment;
  // Only the first failure of the run is kept. When no comment is given, the row's existing
  // comment stands in for it.
  if (failedCount_ == 0) firstFailure_ = row.data.FileName + ": " + (comment.empty() ? row.comments : comment);
  ++failedCount_;
}

bool RenameExecutor::CheckNewName(RenameListRow& row) {
  const std::string problem = NewNameProblem(row.data.NewName, row.data.FileName);
  if (problem.empty()) return true;
  const std::string text = InvalidNewNameText(row.data.NewName, problem);
  LogFormat("File '%s': %s", row.data.FileName.c_str(), text.c_str());
  FailRow(row, text);
  return false;
}

void RenameExecutor::RefuseRow(RenameListRow& row, const std::string& text) {
  LogFormat("File '%s': %s", row.data.FileName.c_str(), text.c_str());
  prompts_.Beep();
  FailRow(row, text);
}

void RenameExecutor::FailCopy(RenameListRow& row, const std::string& from, const std::string& to, int error) {
  LogFormat("Error Copying File %s to %s%s", from.c_str(), to.c_str(), FormatSystemError(error).c_str());
  prompts_.Beep();
  FailRow(row, "Not Copied: " + SystemErrorText(error));
}

bool RenameExecutor::SaveCounterOf(RenameListRow& row) {
  const int value = row.data.CounterValue;
  // A row without a counter needs nothing stored.
  if (value == -1) return true;
  highestCounterUsed_ = std::max(highestCounterUsed_, value);
  // Writes only when the value passes the engine's counter: with the engine at 41, a row with 42
  // stores 42, while a row with 40 writes nothing.
  if (value <= engine_.PictureCounter()) return true;
  const int status = engine_.Settings().SetNumber(setting::kPictureCounter, static_cast<std::uint32_t>(value));
  if (status == kRegSuccess) {
    engine_.SetPictureCounter(value);
    return true;
  }
  LogFormat("Unable to Store the Picture Counter %d in %s ... Renaming Stopped Before File '%s' !!!", value,
            engine_.Settings().RootFolder().c_str(), row.data.FileName.c_str());
  prompts_.Beep();
  stopped_ = true;
  FailRow(row, "Not Renamed: the Picture Counter Cannot be Stored");
  return false;
}

int RenameExecutor::BeginStep(RenameListRow* row, const char* op, const std::string& from, const std::string& to,
                              int counter, bool sync, const std::string& final) {
  // Without a journal, or for a rename onto the same name, no step is recorded, and 0 is returned
  // so that EndStep and StepFailed do nothing.
  if (!journal_ || from == to) return 0;
  const int seq = journal_->Intent(op, from, to, counter, final, sync);
  if (seq >= 0) return seq;
  // errno is read straight after Intent, before any other call can change it.
  LogFormat("Unable to Write the Rename Journal %s%s ... Renaming Stopped Before File '%s' !!!",
            journal_->File().c_str(), FormatSystemError(errno).c_str(), from.c_str());
  prompts_.Beep();
  stopped_ = true;
  journalFailed_ = true;
  // A file moved aside has no row of its own, but the row it belongs to is not renamed as listed either.
  if (row)
    FailRow(*row, "Not Renamed: the Rename Journal Cannot be Written");
  else
    ++failedCount_;
  return -1;
}

void RenameExecutor::EndStep(int seq, const std::string& pathNow, bool unchanged) {
  if (journal_ && seq > 0) journal_->Done(seq, pathNow, unchanged);
}

void RenameExecutor::StepFailed(int seq) {
  if (journal_ && seq > 0) journal_->Failed(seq);
}

int RenameExecutor::MoveAside(const std::string& from, const std::string& to, const std::string& finalPath) {
  // A move with a finalPath parks a file (kStepPark); a move with an empty finalPath brings it
  // back as a plain kStepRename.
  const int seq = BeginStep(nullptr, finalPath.empty() ? kStepRename : kStepPark, from, to, -1, false, finalPath);
  if (seq < 0) return ECANCELED;
  if (int error = RenameNoReplace(from, to); error != 0) {
    StepFailed(seq);
    return error;
  }
  EndStep(seq, to);
  return 0;
}

void RenameExecutor::SimpleRenameRow(RenameListRow& row, const std::string& sourcePath,
                                     const std::string& currentName) {
  if (!CheckNewName(row)) return;
  const std::string sourceFile = sourcePath + currentName;
  const std::string newSourceFile = sourcePath + row.data.NewName;
  // The counter is stored before the intent and the rename, so a crash after this point leaves a
  // gap in the numbers but no repeat.
  if (!SaveCounterOf(row)) return;
  const int seq = BeginStep(&row, kStepRename, sourceFile, newSourceFile, row.data.CounterValue);
  if (seq < 0) return;
  int error = 0;
  if (!RenameFileOnDisk(sourceFile, newSourceFile, prompts_, &error)) {
    StepFailed(seq);
    FailRow(row, "Not Renamed: " + SystemErrorText(error));
    return;
  }
  TakeNewSourceName(row, newSourceFile);
  LogFileOperation(row.data, sourceFile, newSourceFile);
  UpdateTimes(newSourceFile, row);
  // unchanged is true when no file times were written, since fileTimeChange_ at or below 0 skips
  // UpdateTimes.
  EndStep(seq, newSourceFile, fileTimeChange_ <= 0);
  row.data.StateFlags |= RowRenamed;
  ++renamedCount_;
}

void RenameExecutor::BackupRenameRow(RenameListRow& row, const std::string& sourcePath, const std::string& renamePath,
                                     const std::string& currentName) {
  if (!CheckNewName(row)) return;
  const std::string sourceFile = sourcePath + currentName;
  const std::string newSourceFile = sourcePath + row.data.NewName;
  // The backup keeps the file's present name (FileName), not its new one, in renamePath.
  const CopyDestination backup = ChooseCopyDestination(renamePath + row.data.FileName, true);
  if (!backup.problem.empty() && !backup.bothTaken) {
    RefuseRow(row, backup.problem);
    return;
  }
  const std::string& backupFile = backup.path;
  // The backup copy carries no counter (-1); the counter is saved only once the copy exists, so a
  // failed backup uses up no number.
  const int copySeq = BeginStep(&row, kStepCopy, sourceFile, backupFile, -1);
  if (copySeq < 0) return;
  if (int error = CopyFileNoReplace(sourceFile, backupFile); error != 0) {
    StepFailed(copySeq);
    FailCopy(row, sourceFile, backupFile, error);
    return;
  }
  EndStep(copySeq, backupFile);
  LogFormat("File '%s' Copied as '%s'", sourceFile.c_str(), backupFile.c_str());
  if (!SaveCounterOf(row)) return;
  const int seq = BeginStep(&row, kStepRename, sourceFile, newSourceFile, row.data.CounterValue);
  if (seq < 0) return;
  int error = 0;
  if (!RenameFileOnDisk(sourceFile, newSourceFile, prompts_, &error)) {  // the backup copy stays
    StepFailed(seq);
    FailRow(row, "Not Renamed: " + SystemErrorText(error));
    return;
  }
  TakeNewSourceName(row, newSourceFile);
  LogFileOperation(row.data, sourceFile, newSourceFile);
  UpdateTimes(newSourceFile, row);
  EndStep(seq, newSourceFile, fileTimeChange_ <= 0);
  row.data.StateFlags |= RowRenamed;
  ++renamedCount_;
}

void RenameExecutor::TargetRenameRow(RenameListRow& row, const std::string& sourcePath, const std::string& renamePath,
                                     bool deleteSource) {
  if (!CheckNewName(row)) return;
  // The source is addressed by the row's FileName, not a currentName: in this mode the source is
  // never renamed.
  const std::string formerName = row.data.FileName;
  const std::string sourceFile = sourcePath + formerName;
  if (deleteSource && !PathExists(sourceFile)) {
    std::string text = StrFormat("File %s is Missing in Source Directory - Already Processed ? ", sourceFile.c_str());
    LogMessage(text);
    FailRow(row, text);
    return;
  }
  const CopyDestination target = ChooseCopyDestination(renamePath + row.data.NewName, false);
  if (!target.problem.empty() && !target.bothTaken) {
    RefuseRow(row, target.problem);
    return;
  }
  const std::string& targetFile = target.path;
  // The counter is saved before the copy because the copy already carries the new name.
  if (!SaveCounterOf(row)) return;
  // Before a source is deleted its copy must be complete and on disk, and
  // the source must still be the file that was copied.
  FileIdentity copied;
  const int copySeq = BeginStep(&row, kStepCopy, sourceFile, targetFile, row.data.CounterValue);
  if (copySeq < 0) return;
  if (int error = CopyFileNoReplace(sourceFile, targetFile, deleteSource, &copied); error != 0) {
    StepFailed(copySeq);
    FailCopy(row, sourceFile, targetFile, error);
    return;
  }

  row.data.FileName = row.data.NewName;  // the source keeps its name on disk
  // The name actually written, which is the " - Copy" one when the new name was taken.
  row.newNameText = filePathDisplayType_ != 0 ? targetFile : FileNameOf(targetFile);
  if (row.data.CounterValue != -1)
    LogFormat("File '%s' Renamed as '%s' with Counter %ld ", sourceFile.c_str(), targetFile.c_str(),
              static_cast<long>(row.data.CounterValue));
  else
    LogFormat("File '%s' Copied and Renamed as '%s'", sourceFile.c_str(), targetFile.c_str());
  UpdateTimes(targetFile, row);
  // The copy step closes only after the times are set, with unchanged left false.
  EndStep(copySeq, targetFile);
  // Every rename type shows its renamed rows in the Renamed colour.
  row.data.StateFlags |= RowRenamed;
  ++renamedCount_;

  if (deleteSource) {
    // On disk before the source goes: the copy is then the only place of the photo.
    const int seq = BeginStep(&row, kStepDelete, sourceFile, targetFile, -1, true);
    if (seq < 0) return;
    // copied holds the identity taken during the copy; a different file now under sourceFile gives
    // kErrorFileChanged and is kept.
    int error = DeleteFileIfSame(sourceFile, copied);
    if (error == 0)
      EndStep(seq, sourceFile);
    else
      StepFailed(seq);
    // A successful delete only rewrites the comment: the row stays renamed and is not counted as
    // failed.
    if (error == 0) {
      LogFormat("File '%s' Deleted", sourceFile.c_str());
      row.comments = StrFormat("File %s is Deleted in Source Directory !!!", formerName.c_str());
    } else if (error == kErrorFileChanged) {
      LogFormat("File '%s' Not Deleted: Another File Took its Name Since it was Copied ... Both are Kept",
                sourceFile.c_str());
      FailRow(row, "Source Not Deleted: Another File Took its Name");
    } else {
      LogFormat("Error Deleting File %s%s", sourceFile.c_str(), FormatSystemError(error).c_str());
      FailRow(row, "Source Not Deleted: " + SystemErrorText(error));
    }
  }
}

}  // namespace lx
