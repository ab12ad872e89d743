/*
 * Names hidden files "<prefix><pid>-<serial>-<name>" beside their target: partial copies still
 * being written, and files set aside just before deletion. The pid in the name lets a later run
 * tell what a dead process left from what a running one still uses. RemoveStalePartials unlinks
 * partial files whose owner is gone. FindDeletingLeftovers only lists the set-aside files of dead
 * owners, sorted by path, for the caller to handle. The atomic serial keeps names distinct within
 * one process.
 */
#include "platform/partial_files.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/paths.h"
#include "platform/system_calls.h"
#include "platform/text.h"

namespace lx {

const char* const kPartialPrefix = ".lx-partial-";

namespace {

constexpr const char* kDeletingPrefix = ".lx-deleting-";

std::atomic<unsigned> partialSerial{0};

// The pid written in a hidden name "<prefix><pid>-<n>-<name>", or 0 when the
// name is not one of ours; rest receives "<name>".
long HiddenOwner(const std::string& name, const char* prefixText, std::string* rest = nullptr) {
  const size_t prefix = std::strlen(prefixText);
  if (name.compare(0, prefix, prefixText) != 0) return 0;
  const char* start = name.c_str() + prefix;
  char* end = nullptr;
  long pid = std::strtol(start, &end, 10);
  if (end == start || *end != '-' || pid <= 0) return 0;
  if (rest) {
    const char* serial = end + 1;
    char* after = nullptr;
    std::strtoul(serial, &after, 10);
    // A name with nothing after the serial's dash is refused, so rest is never empty.
    if (after == serial || *after != '-' || after[1] == '\0') return 0;
    *rest = after + 1;
  }
  return pid;
}

long PartialOwner(const std::string& name) { return HiddenOwner(name, kPartialPrefix); }

// Signal 0 only probes the pid; EPERM means it exists under another user, so it counts as running.
bool ProcessRuns(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

}  // namespace

namespace {

std::string HiddenPathFor(const std::string& finalPath, const char* prefix) {
  const PathParts parts = SplitPath(finalPath);
  // The head is e.g. ".lx-partial-412-7-", 18 characters.
  std::string head = StrFormat("%s%d-%u-", prefix, static_cast<int>(::getpid()), partialSerial.fetch_add(1));
  std::string name = parts.title + parts.ext;
  // The name is kept only to help a user who finds the file; the limit of a
  // file name must not make the copy fail.
  if (head.size() + name.size() > 255) name.resize(255 - head.size());
  return parts.dir + head + name;
}

}  // namespace

std::string PartialPathFor(const std::string& finalPath) { return HiddenPathFor(finalPath, kPartialPrefix); }

std::string DeletingPathFor(const std::string& path) { return HiddenPathFor(path, kDeletingPrefix); }

bool IsPartialName(const std::string& name) { return PartialOwner(name) != 0; }

std::vector<std::string> RemoveStalePartials(const std::string& folder,
                                             std::vector<std::pair<std::string, int>>* notRemoved) {
  std::vector<std::string> removed;
  // Only absolute folders are scanned.
  if (folder.empty() || folder.front() != '/') return removed;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return removed;
  const int fd = ::dirfd(dir.get());
  while (const struct dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    const long pid = PartialOwner(name);
    // Files of this process or of a live one are left alone.
    if (pid == 0 || pid == ::getpid() || ProcessRuns(pid)) continue;
    // On failure the path and its errno go to notRemoved when it is given.
    if (sys::UnlinkAt(fd, name.c_str()) == 0)
      removed.push_back(JoinPath(folder, name));
    else if (notRemoved)
      notRemoved->emplace_back(JoinPath(folder, name), errno);
  }
  return removed;
}

std::vector<DeletingLeftover> FindDeletingLeftovers(const std::string& folder) {
  std::vector<DeletingLeftover> found;
  if (folder.empty() || folder.front() != '/') return found;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return found;
  while (const struct dirent* entry = ::readdir(dir.get())) {
    DeletingLeftover leftover;
    const long pid = HiddenOwner(entry->d_name, kDeletingPrefix, &leftover.name);
    if (pid == 0 || pid == ::getpid() || ProcessRuns(pid)) continue;
    leftover.path = JoinPath(folder, entry->d_name);
    found.push_back(std::move(leftover));
  }
  // Sorting makes the order independent of readdir's.
  std::sort(found.begin(), found.end(),
            [](const DeletingLeftover& a, const DeletingLeftover& b) { return a.path < b.path; });
  return found;
}

}  // namespace lx
