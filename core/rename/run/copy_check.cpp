#include "rename/run/copy_check.h"

#include <sys/stat.h>

#include "platform/file_compare.h"
#include "rename/journal/run_journal.h"

namespace lx {

bool IsCopyOfStep(const JournalRun& run, const JournalStep& step, const std::string& copyPath, FileIdentity& now) {
  struct stat st {};
  if (::lstat(copyPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  IdentityOfPath(copyPath, now);
  const FileIdentity& source = step.before;
  if (now.device == source.device && now.inode == source.inode) return false;
  if (now.size != source.size) return false;
  const bool sameTime = now.mtimeSec == source.mtimeSec && now.mtimeNsec == source.mtimeNsec;
  if (!sameTime && run.header.fileTimes == 0) return false;
  FileIdentity there;
  if (IdentityOfPath(step.from, there) && SameFile(there, source)) return SameFileContent(step.from, copyPath);
  // A later step of the run may have renamed the source (a backup renames it
  // after its copy): followed by its inode, its bytes still tell.
  for (const JournalStep& later : run.steps) {
    if (later.seq <= step.seq || !later.done || (later.op != kStepRename && later.op != kStepPark)) continue;
    if (later.before.device != source.device || later.before.inode != source.inode) continue;
    if (IdentityOfPath(later.to, there) && there.device == source.device && there.inode == source.inode &&
        there.size == source.size)
      return SameFileContent(later.to, copyPath);
  }
  // The source is gone: only a later deletion of it, which the run writes
  // once the copy is whole, still tells; then size and time must do.
  if (!sameTime) return false;
  for (const JournalStep& later : run.steps)
    if (later.seq > step.seq && later.op == kStepDelete && later.from == step.from && later.to == step.to) return true;
  return false;
}

}  // namespace lx
