// Moving a file to the user's Trash the way file managers do (the freedesktop
// Trash: the home trash, or the trash of the file's own volume), so that the
// file manager can put it back. GIO does the work.
#pragma once

#include <string>

#include "platform/file_ops.h"

namespace lx {

// Moves path to the Trash; 0 on success, else an errno-like code with the
// system's text in message.
int MoveToTrash(const std::string& path, std::string& message);

// Moves a trashed file back to originalPath (never over a file there) and
// drops its trash record. The file is looked for in the home trash and in the
// trash of originalPath's volume; a move to the Trash keeps its device, inode,
// size and modification time, and its record names originalPath. All of them
// must match: once the Trash is emptied, another file may reuse the inode.
// 0, ENOENT when it is no longer in the Trash, or the errno.
int RestoreFromTrash(const FileIdentity& identity, const std::string& originalPath);

// Removes the trash record left for originalPath when its file is no longer
// in the Trash (a restore cut short between the move and the removal).
void DropOrphanTrashRecords(const std::string& originalPath);

}  // namespace lx
