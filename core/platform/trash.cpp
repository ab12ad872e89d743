/*
 * Moves files to the freedesktop Trash through GIO and later finds them there to put them back.
 * MoveToTrash turns GIO's error into an errno-like code. RestoreFromTrash and
 * DropOrphanTrashRecords both walk the same candidate trash folders: the home trash, then the two
 * per-user forms under the volume's top folder. They match a record to the original path by
 * reading its first Path= line, unescaping it, and normalizing both sides with PlainPath, so that
 * doubled slashes or "." parts do not prevent a match.
 */
#include "platform/trash.h"

#include <dirent.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/system_calls.h"
#include "platform/text.h"

namespace lx {

int MoveToTrash(const std::string& path, std::string& message) {
  message.clear();
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  const gboolean moved = g_file_trash(file, nullptr, &error);
  g_object_unref(file);
  if (moved) return 0;
  // EIO is the fallback for a failure with no GError, or with a code other than the three mapped
  // below.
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
  // An empty folder, or one that cannot be stat'ed, gives an empty result, and TrashFolders then
  // offers only the home trash.
  if (folder.empty() || ::stat(folder.c_str(), &st) != 0) return {};
  const dev_t device = st.st_dev;
  // Climbs one level at a time while the parent stays on the same device. For example, with a card
  // mounted at /media/card, /media/card/DCIM/x.jpg climbs to /media/card, stops because /media is
  // on another device, and returns /media/card.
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

// The trash folders that may hold a file trashed from originalPath, each with
// the folder its records' relative paths start from.
struct TrashFolder {
  std::string path;
  std::string top;  // with a trailing "/"
};

std::vector<TrashFolder> TrashFolders(const std::string& originalPath) {
  // The home trash comes first with "/" as its base. The volume trashes are added only when the
  // volume's top folder is found.
  std::vector<TrashFolder> folders{{DataHome() + "/Trash", "/"}};
  std::string top = VolumeTop(originalPath);
  if (!top.empty()) {
    if (top.back() != '/') top += '/';
    const std::string uid = std::to_string(::getuid());
    // The two per-user volume trash forms: a per-uid folder inside a shared .Trash, and a
    // .Trash-<uid> folder.
    folders.push_back({top + ".Trash/" + uid, top});
    folders.push_back({top + ".Trash-" + uid, top});
  }
  return folders;
}

// "/a//b/./c" -> "/a/b/c", as GIO spells a path before it records it.
std::string PlainPath(const std::string& path) {
  std::vector<std::string> parts;
  for (const std::string& part : Split(path, '/')) {
    // Empty parts (from doubled or leading slashes) and "." are dropped, and ".." removes the part
    // before it; "/a/../b" becomes "/b", while a ".." with nothing before it is kept.
    if (part.empty() || part == ".") continue;
    if (part == ".." && !parts.empty())
      parts.pop_back();
    else
      parts.push_back(part);
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  // A path that collapses to nothing is the root.
  return out.empty() ? "/" : out;
}

std::string UnescapeUri(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a % followed by two hex digits is decoded; a lone % or one near the end is copied
    // unchanged.
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The original path a trash record names, or empty when it cannot be read.
std::string RecordedPath(const TrashFolder& trash, const std::string& name) {
  std::ifstream in(trash.path + "/info/" + name + ".trashinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (!StartsWith(line, "Path=")) continue;
    const std::string path = UnescapeUri(line.substr(5));
    // A relative Path= is joined to the trash's base folder before normalizing. Only the first
    // Path= line is read.
    return PlainPath(path.empty() || path[0] == '/' ? path : trash.top + path);
  }
  return {};
}

}  // namespace

int RestoreFromTrash(const FileIdentity& identity, const std::string& originalPath) {
  const std::string original = PlainPath(originalPath);
  for (const TrashFolder& trash : TrashFolders(originalPath)) {
    const std::string files = trash.path + "/files/";
    DIR* dir = ::opendir(files.c_str());
    if (!dir) continue;
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
      // Every entry is looked at: some file systems report other inodes here than stat does.
      struct stat st {};
      const std::string path = files + entry->d_name;
      // Device, inode, size, modification time and the record's original path must all match; the
      // first matching entry wins.
      if (::lstat(path.c_str(), &st) == 0 && st.st_dev == identity.device && st.st_ino == identity.inode &&
          st.st_size == identity.size && st.st_mtim.tv_sec == identity.mtimeSec &&
          st.st_mtim.tv_nsec == identity.mtimeNsec && RecordedPath(trash, entry->d_name) == original) {
        found = entry->d_name;
        break;
      }
    }
    ::closedir(dir);
    if (found.empty()) continue;
    // RenameNoReplace never overwrites a file at originalPath. On its error the record is kept,
    // and the file stays trashed.
    if (int error = RenameNoReplace(files + found, originalPath); error != 0) return error;
    // Without its record the file manager no longer lists the file as trashed.
    sys::Unlink((trash.path + "/info/" + found + ".trashinfo").c_str());
    return 0;
  }
  // No trash folder held a matching file.
  return ENOENT;
}

void DropOrphanTrashRecords(const std::string& originalPath) {
  const std::string original = PlainPath(originalPath);
  for (const TrashFolder& trash : TrashFolders(originalPath)) {
    const std::string info = trash.path + "/info/";
    DIR* dir = ::opendir(info.c_str());
    if (!dir) continue;
    std::vector<std::string> orphans;
    while (dirent* entry = ::readdir(dir)) {
      const std::string record = entry->d_name;
      if (!EndsWith(record, ".trashinfo")) continue;
      const std::string name = record.substr(0, record.size() - std::strlen(".trashinfo"));
      // An orphan is a record whose file is gone and which names originalPath. Records are
      // collected first and unlinked only after closedir, so the folder is not changed while it is
      // being read.
      if (!PathExists(trash.path + "/files/" + name) && RecordedPath(trash, name) == original)
        orphans.push_back(info + record);
    }
    ::closedir(dir);
    for (const std::string& orphan : orphans) sys::Unlink(orphan.c_str());
  }
}

}  // namespace lx
