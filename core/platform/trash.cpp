#include "platform/trash.h"

#include <dirent.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/system_calls.h"

namespace lx {

int MoveToTrash(const std::string& path, std::string& message) {
  message.clear();
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  const gboolean moved = g_file_trash(file, nullptr, &error);
  g_object_unref(file);
  if (moved) return 0;
  int code = EIO;
  if (error) {
    message = error->message;
    if (error->domain == G_IO_ERROR) {
      switch (error->code) {
        case G_IO_ERROR_NOT_FOUND:
          code = ENOENT;
          break;
        case G_IO_ERROR_PERMISSION_DENIED:
          code = EACCES;
          break;
        case G_IO_ERROR_NOT_SUPPORTED:
          code = ENOTSUP;
          break;
        default:
          break;
      }
    }
    g_error_free(error);
  }
  return code;
}

namespace {

// The top folder of path's volume: the highest folder on its device.
std::string VolumeTop(const std::string& path) {
  struct stat st {};
  std::string folder = SplitPath(path).dir;
  if (folder.empty() || ::stat(folder.c_str(), &st) != 0) return {};
  const dev_t device = st.st_dev;
  while (folder.size() > 1) {
    std::string parent = folder;
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    parent = SplitPath(parent).dir;
    if (parent.empty()) parent = "/";
    struct stat up {};
    if (::stat(parent.c_str(), &up) != 0 || up.st_dev != device) break;
    folder = parent;
  }
  return folder;
}

// The trash folders that may hold a file trashed from originalPath.
std::vector<std::string> TrashFolders(const std::string& originalPath) {
  std::vector<std::string> folders{DataHome() + "/Trash"};
  std::string top = VolumeTop(originalPath);
  if (!top.empty()) {
    if (top.back() != '/') top += '/';
    const std::string uid = std::to_string(::getuid());
    folders.push_back(top + ".Trash/" + uid);
    folders.push_back(top + ".Trash-" + uid);
  }
  return folders;
}

}  // namespace

int RestoreFromTrash(unsigned long long device, unsigned long long inode, const std::string& originalPath) {
  for (const std::string& trash : TrashFolders(originalPath)) {
    const std::string files = trash + "/files/";
    DIR* dir = ::opendir(files.c_str());
    if (!dir) continue;
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
      // Every entry is looked at: some file systems report other inodes here than stat does.
      struct stat st {};
      const std::string path = files + entry->d_name;
      if (::lstat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode) {
        found = entry->d_name;
        break;
      }
    }
    ::closedir(dir);
    if (found.empty()) continue;
    if (int error = RenameNoReplace(files + found, originalPath); error != 0) return error;
    // Without its record the file manager no longer lists the file as trashed.
    sys::Unlink((trash + "/info/" + found + ".trashinfo").c_str());
    return 0;
  }
  return ENOENT;
}

}  // namespace lx
