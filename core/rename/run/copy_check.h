// Telling the copy a run made from any other file that now has its name.
// Photos of one camera often have one size, so a size proves nothing: the
// copy must also have its source's modification time (unless the run set
// the copy's times) and, while the source is there, its very bytes.
#pragma once

#include <string>

#include "platform/file_ops.h"

namespace lx {

struct JournalRun;
struct JournalStep;

// Whether the file at copyPath is the copy step made of its source: a
// regular file of another inode with the source's size and time, and, when
// the source is still the file the step copied, the same bytes. now receives
// its identity.
bool IsCopyOfStep(const JournalRun& run, const JournalStep& step, const std::string& copyPath, FileIdentity& now);

}  // namespace lx
