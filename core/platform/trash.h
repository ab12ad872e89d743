// Moving a file to the user's Trash the way file managers do (the freedesktop
// Trash: the home trash, or the trash of the file's own volume), so that the
// file manager can put it back. GIO does the work.
#pragma once

#include <string>

namespace lx {

// Moves path to the Trash; 0 on success, else an errno-like code with the
// system's text in message.
int MoveToTrash(const std::string& path, std::string& message);

// Moves a trashed file back to originalPath (never over a file there) and
// drops its trash record. The file is found by its device and inode in the
// home trash and in the trash of originalPath's volume, since a move to the
// Trash keeps both. 0, ENOENT when it is no longer in the Trash, or the errno.
int RestoreFromTrash(unsigned long long device, unsigned long long inode, const std::string& originalPath);

}  // namespace lx
