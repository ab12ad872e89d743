#include "rename/watch/folder_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "base/log.h"
#include "base/prompts.h"
#include "base/version.h"
#include "engine/engine.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/list/source_folder.h"

namespace lx {

namespace {

// Names, attributes, size and write time of the folder's entries; reads and
// opens are left out: the program's own reading of the photos after a list
// run must not count as a change. The *_SELF events end the watch.
constexpr std::uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                     IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

constexpr size_t kBufferSize = 0x4000;

// The action of one record. A move pairs with its other half in the same
// read: both halves present is a rename inside the folder, one alone is a
// file moved in (added) or out (removed).
int ActionOf(const std::vector<const inotify_event*>& records, size_t i) {
  const inotify_event* e = records[i];
  if (e->mask & IN_CREATE) return FolderActionAdded;
  if (e->mask & IN_DELETE) return FolderActionRemoved;
  if (e->mask & IN_MOVED_FROM) {
    for (size_t j = i + 1; j < records.size(); ++j)
      if ((records[j]->mask & IN_MOVED_TO) && records[j]->cookie == e->cookie) return FolderActionRenamedOld;
    return FolderActionRemoved;
  }
  if (e->mask & IN_MOVED_TO) {
    for (size_t j = 0; j < i; ++j)
      if ((records[j]->mask & IN_MOVED_FROM) && records[j]->cookie == e->cookie) return FolderActionRenamedNew;
    return FolderActionAdded;
  }
  if (e->mask & (IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE)) return FolderActionModified;
  return 0;
}

}  // namespace

// The folders of one watch by their watch descriptor: the path below the
// listed folder ("" for itself, "a/b/") and its level (0, 2).
struct FolderWatch::Tree {
  struct Folder {
    std::string sub;
    int level = 0;
  };
  std::string root;  // with a trailing "/"
  int maxDepth = 0;
  int rootWatch = -1;
  std::unordered_map<int, Folder> folders;

  bool Follows(int level) const { return maxDepth < 0 || level <= maxDepth; }

  // Watches the folder sub (at level) and, within the depth, the sub-folders
  // below it. True when one of them already holds a file that passes the
  // filter: made before its watch began, so no event will tell of it.
  bool Add(int fd, const std::string& sub, int level, const SelectionFilter& filter) {
    const int wd = inotify_add_watch(fd, (root + sub).c_str(), kWatchMask);
    if (wd < 0) return false;
    folders[wd] = {sub, level};
    FolderTreeListing listing;
    if (!ListFolderTree(root + sub, maxDepth < 0 ? -1 : maxDepth - level, listing)) return false;
    for (const std::string& inner : listing.folders) {
      const std::string path = sub + inner;
      const int innerWd = inotify_add_watch(fd, (root + path).c_str(), kWatchMask);
      if (innerWd >= 0)
        folders[innerWd] = {path, level + static_cast<int>(std::count(inner.begin(), inner.end(), '/'))};
    }
    for (const auto& file : listing.files)
      if (filter.Matches(file.name)) return true;
    return false;
  }
};

FolderWatch::~FolderWatch() { StopFolderWatch(); }

bool FolderWatch::StartFolderWatch(const CLorvexandrinEngine& engine, Prompts& prompts, ChangeCallback onChange) {
  // A device folder has no file-system folder to watch.
  if (engine.CurrentSourceKind() == SourceKind::Device) return false;
  return StartFolderWatch(engine.SourcePath(), engine.Filter(), prompts, std::move(onChange), engine.ListingDepth());
}

bool FolderWatch::StartFolderWatch(const std::string& folder, const SelectionFilter& filter, Prompts& prompts,
                                   ChangeCallback onChange, int maxDepth) {
  StopFolderWatch();
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd_ < 0) {
    prompts.ShowMessage(
        StrFormat(" Unable to Create Signaling Event (Error: %d) !!! Unable to Start Directory Watch ...", errno),
        kAppTitle);
    return false;
  }
  // The folder is opened here, before returning, so that every change made
  // after the start is seen. A folder that cannot be watched (removed,
  // unreadable) gives no watch and no message: the list is simply not
  // updated automatically until the next run.
  auto tree = std::make_shared<Tree>();
  tree->root = WithTrailingSlash(folder);
  tree->maxDepth = maxDepth;
  int notifyFd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  tree->rootWatch = notifyFd < 0 ? -1 : inotify_add_watch(notifyFd, folder.c_str(), kWatchMask);
  if (tree->rootWatch < 0) {
    if (notifyFd >= 0) close(notifyFd);
    close(stopFd_);
    stopFd_ = -1;
    return false;
  }
  tree->folders[tree->rootWatch] = {"", 0};
  if (maxDepth != 0) {
    // The sub-folders as they are now; a sub-folder that cannot be watched is
    // simply not followed, as it could not be listed either.
    FolderTreeListing listing;
    if (ListFolderTree(tree->root, maxDepth, listing))
      for (const std::string& sub : listing.folders) {
        const int wd = inotify_add_watch(notifyFd, (tree->root + sub).c_str(), kWatchMask);
        if (wd >= 0) tree->folders[wd] = {sub, static_cast<int>(std::count(sub.begin(), sub.end(), '/'))};
      }
  }
  watching_ = true;
  try {
    thread_ = std::thread(&FolderWatch::WatchSourceFolder, this, notifyFd, std::move(tree), filter, std::move(onChange),
                          stopFd_);
  } catch (const std::system_error& e) {
    watching_ = false;
    close(notifyFd);
    close(stopFd_);
    stopFd_ = -1;
    prompts.ShowMessage(StrFormat("Unable to Start Directory Watch (Error: %d) !!! No Automatic File List Update "
                                  "on Directory Changes ...",
                                  e.code().value()),
                        kAppTitle);
    return false;
  }
  return true;
}

void FolderWatch::StopFolderWatch() {
  if (thread_.joinable()) {
    std::uint64_t one = 1;
    ssize_t written = write(stopFd_, &one, sizeof one);
    (void)written;  // a full counter still wakes the thread
    thread_.join();
  }
  if (stopFd_ >= 0) close(stopFd_);
  stopFd_ = -1;
}

void FolderWatch::WatchSourceFolder(int notifyFd, std::shared_ptr<Tree> tree, SelectionFilter filter,
                                    ChangeCallback onChange, int stopFd) {
  struct Ending {
    std::atomic<bool>& watching;
    int fd = -1;
    ~Ending() {
      if (fd >= 0) close(fd);
      watching = false;
      watching.notify_all();
    }
  } ending{watching_, notifyFd};

  alignas(inotify_event) char buffer[kBufferSize];
  for (;;) {
    pollfd fds[2] = {{stopFd, POLLIN, 0}, {ending.fd, POLLIN, 0}};
    int ready = poll(fds, 2, -1);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents) return;  // stop signal
    if (!(fds[1].revents & POLLIN)) {
      if (fds[1].revents) return;  // error on the notification handle
      continue;
    }
    ssize_t length = read(ending.fd, buffer, sizeof buffer);
    if (length < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return;
    }
    std::vector<const inotify_event*> records;
    for (ssize_t offset = 0; offset + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + offset);
      records.push_back(e);
      offset += sizeof(inotify_event) + e->len;
    }
    auto report = [&](int action) {
      close(ending.fd);
      ending.fd = -1;
      if (onChange) onChange(action);
    };
    for (size_t i = 0; i < records.size(); ++i) {
      const inotify_event* e = records[i];
      if (e->mask & IN_Q_OVERFLOW) {
        // More changes than the queue holds: names are lost, but the list is
        // certainly out of date, so it counts as a change.
        return report(FolderActionModified);
      }
      if (e->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT)) {
        // The listed folder itself was removed, moved or unmounted: nothing
        // left to watch. A sub-folder that went has told of its files already.
        if (e->wd == tree->rootWatch) return;
        if (e->mask & IN_IGNORED) tree->folders.erase(e->wd);
        continue;
      }
      if (e->len == 0) continue;
      int action = ActionOf(records, i);
      if (action == 0) continue;
      if (e->mask & IN_ISDIR) {
        auto parent = tree->folders.find(e->wd);
        if (tree->maxDepth == 0 || parent == tree->folders.end()) {
          // Only the folder is watched: a sub-folder is a name like any other.
          if (filter.Matches(e->name)) return report(action);
          continue;
        }
        const int level = parent->second.level + 1;
        if (!tree->Follows(level)) continue;
        if (action == FolderActionAdded) {
          // A new sub-folder is followed from now on; files already in it count as added.
          if (tree->Add(ending.fd, parent->second.sub + e->name + "/", level, filter)) return report(action);
          continue;
        }
        // A sub-folder moved away or renamed takes its files with it; an
        // emptied one deleted, or one whose times changed, changes no file.
        if (action == FolderActionRenamedOld || action == FolderActionRenamedNew ||
            (action == FolderActionRemoved && (e->mask & IN_MOVED_FROM)))
          return report(action);
        continue;
      }
      if (!filter.Matches(e->name)) continue;
      return report(action);
    }
  }
}

std::string FolderChangeText(int action) {
  switch (action) {
    case FolderActionAdded:
      return "Directory Update Check: Files(s) Created";
    case FolderActionRemoved:
      return "Directory Update Check: Files(s) Removed";
    case FolderActionModified:
    case FolderActionRenamedOld:
    case FolderActionRenamedNew:
      return "Directory Update Check: Files(s) Modified";
    default:
      return StrFormat("Unhandled Action: %d ", action);
  }
}

void OnFolderChanged(int action) { LogMessage(FolderChangeText(action)); }

}  // namespace lx
