#include "rename/companions/companion_files.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/engine.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/list/name_check.h"
#include "rename/list/source_folder.h"

namespace lx {

namespace {

bool IsOneOf(const std::string& ext, std::initializer_list<const char*> list) {
  for (const char* item : list)
    if (ext == item) return true;
  return false;
}

// The name without its last extension; a sidecar's key (NAME or NAME.EXT).
std::string TitleOf(const std::string& name) { return SplitPath(name).title; }

// Lower is better as a group's primary.
int KindRank(CompanionKind kind) {
  switch (kind) {
    case CompanionKind::Raw:
      return 0;
    case CompanionKind::Still:
      return 1;
    case CompanionKind::Video:
      return 2;
    default:
      return 3;
  }
}

bool IsMedia(CompanionKind kind) {
  return kind == CompanionKind::Raw || kind == CompanionKind::Still || kind == CompanionKind::Video;
}

std::string FolderOf(const RenameListRow& row) { return SplitPath(row.data.FilePath).dir; }

}  // namespace

CompanionKind CompanionKindOf(const std::string& name) {
  const std::string ext = ToLowerAscii(SplitPath(name).ext);
  if (IsOneOf(ext, {".xmp", ".thm", ".aae"})) return CompanionKind::Sidecar;
  if (IsOneOf(ext, {".cr2", ".cr3", ".crw", ".nef", ".nrw", ".arw", ".sr2", ".srf", ".dng", ".orf", ".pef", ".raf",
                    ".rw2", ".rwl", ".mrw", ".srw", ".3fr", ".erf", ".kdc", ".dcr", ".iiq", ".x3f", ".mef", ".mos"}))
    return CompanionKind::Raw;
  if (IsOneOf(ext, {".jpg", ".jpeg", ".heic", ".heif", ".avif", ".tif", ".tiff", ".png", ".webp"}))
    return CompanionKind::Still;
  if (IsOneOf(ext, {".mov", ".mp4", ".m4v", ".3gp", ".avi", ".mkv", ".mts", ".m2ts"})) return CompanionKind::Video;
  return CompanionKind::Other;
}

void GroupCompanions(std::vector<RenameListRow>& rows, int mode) {
  std::vector<FolderNames> folders;
  if (mode != CompanionsNone) {
    std::set<std::string> seen;
    for (const RenameListRow& row : rows) {
      std::string folder = FolderOf(row);
      if (folder.empty() || !seen.insert(folder).second) continue;
      FolderNames listing{std::move(folder), {}};
      ListFolderFiles(listing.folder, listing.names);
      folders.push_back(std::move(listing));
    }
  }
  GroupCompanions(rows, mode, folders);
}

void GroupCompanions(std::vector<RenameListRow>& rows, int mode, const std::vector<FolderNames>& folders) {
  for (RenameListRow& row : rows) {
    row.companions.clear();
    row.companionOf.clear();
    row.groupBlock.clear();
  }
  if (mode == CompanionsNone) return;
  // Each row's folder once: with sub-folders a scan of every row per folder
  // would grow with rows times folders.
  std::unordered_map<std::string, std::vector<size_t>> rowsOfFolder;
  for (size_t i = 0; i < rows.size(); ++i) rowsOfFolder[FolderOf(rows[i])].push_back(i);
  for (const FolderNames& listing : folders) {
    const auto folderRows = rowsOfFolder.find(listing.folder);
    if (folderRows == rowsOfFolder.end()) continue;
    // Sidecars by the name they belong to (NAME or NAME.EXT); media by title.
    std::unordered_map<std::string, std::vector<std::string>> sidecars, media;
    for (const std::string& name : listing.names) {
      const CompanionKind kind = CompanionKindOf(name);
      if (kind == CompanionKind::Sidecar)
        sidecars[TitleOf(name)].push_back(name);
      else if (mode == CompanionsAll && IsMedia(kind))
        media[TitleOf(name)].push_back(name);
    }

    // Most photos have nothing beside them: no sidecar of their name or title
    // and no other media file of their title. They make no group, and a large
    // folder is grouped in the time its few groups take.
    auto alone = [&](const CRenameFileData& data) {
      if (sidecars.count(data.FileName) || sidecars.count(data.FileTitle)) return false;
      if (mode != CompanionsAll) return true;
      const auto same = media.find(data.FileTitle);
      return same == media.end() || (same->second.size() == 1 && same->second.front() == data.FileName);
    };
    std::vector<size_t> grouped;
    for (size_t i : folderRows->second)
      if (!alone(rows[i].data)) grouped.push_back(i);
    if (grouped.empty()) continue;

    // The rows of this folder that may group, by current name.
    std::unordered_map<std::string, size_t> listed;
    for (size_t i : grouped) listed.emplace(rows[i].data.FileName, i);

    // A unit is a set of photo files that move together; its sidecars join it below.
    struct Unit {
      std::vector<std::string> members;
      size_t primary = 0;  // row index
    };
    std::vector<Unit> units;
    std::unordered_set<std::string> inUnit;
    auto better = [&](size_t a, size_t b) {
      const CRenameFileData& x = rows[a].data;
      const CRenameFileData& y = rows[b].data;
      if (x.ExifDateValid != y.ExifDateValid) return x.ExifDateValid;
      const int rx = KindRank(CompanionKindOf(x.FileName)), ry = KindRank(CompanionKindOf(y.FileName));
      if (rx != ry) return rx < ry;
      return a < b;
    };
    for (size_t i : grouped) {
      const CRenameFileData& data = rows[i].data;
      if (inUnit.count(data.FileName)) continue;
      const CompanionKind kind = CompanionKindOf(data.FileName);
      if (kind == CompanionKind::Sidecar) continue;  // a sidecar goes with its photo, never the other way
      Unit unit;
      unit.members.push_back(data.FileName);
      if (mode == CompanionsAll && IsMedia(kind)) {
        // One file per format: "ab.JPG" beside "ab.jpg" is another photo, not its companion.
        std::unordered_set<std::string> formats{ToLowerAscii(data.FileExt)};
        if (auto it = media.find(data.FileTitle); it != media.end())
          for (const std::string& name : it->second)
            if (!inUnit.count(name) && formats.insert(ToLowerAscii(SplitPath(name).ext)).second)
              unit.members.push_back(name);
      }
      unit.primary = i;
      for (const std::string& member : unit.members) {
        inUnit.insert(member);
        auto row = listed.find(member);
        if (row != listed.end() && better(row->second, unit.primary)) unit.primary = row->second;
      }
      units.push_back(std::move(unit));
    }
    // NAME.xmp belongs to the best unit of that title; NAME.EXT.xmp to the unit holding NAME.EXT.
    std::unordered_map<std::string, size_t> bestOfTitle;
    for (size_t u = 0; u < units.size(); ++u) {
      const std::string title = rows[units[u].primary].data.FileTitle;
      auto it = bestOfTitle.find(title);
      if (it == bestOfTitle.end() || better(units[u].primary, units[it->second].primary)) bestOfTitle[title] = u;
    }
    for (size_t u = 0; u < units.size(); ++u) {
      Unit& unit = units[u];
      RenameListRow& primary = rows[unit.primary];
      const std::string& title = primary.data.FileTitle;
      std::vector<std::string> companions;
      for (const std::string& member : unit.members) {
        if (member != primary.data.FileName) companions.push_back(member);
        if (auto it = sidecars.find(member); it != sidecars.end())
          companions.insert(companions.end(), it->second.begin(), it->second.end());
      }
      if (bestOfTitle[title] == u)
        if (auto it = sidecars.find(title); it != sidecars.end())
          companions.insert(companions.end(), it->second.begin(), it->second.end());
      std::sort(companions.begin(), companions.end());
      companions.erase(std::unique(companions.begin(), companions.end()), companions.end());
      for (const std::string& name : companions) {
        // Only files whose name starts with the primary's title can take its new title.
        if (name.compare(0, title.size(), title) != 0) continue;
        primary.companions.push_back({name, name, {}});
        if (auto row = listed.find(name); row != listed.end()) rows[row->second].companionOf = primary.data.FileName;
      }
    }
  }
}

std::string CompanionNewName(const CRenameFileData& primary, const std::string& companionName) {
  std::string stem = primary.NewName;
  const std::string& ext = primary.FileExt;
  if (!ext.empty() && stem.size() >= ext.size() &&
      EqualsNoCaseAscii(std::string_view(stem).substr(stem.size() - ext.size()), ext))
    stem.resize(stem.size() - ext.size());
  return stem + companionName.substr(std::min(primary.FileTitle.size(), companionName.size()));
}

std::string CompanionCountText(size_t count) { return StrFormat(" (+%zu companion files)", count); }

void CheckCompanionGroups(std::vector<RenameListRow>& rows, int renameType, const std::string& renamePath) {
  const bool inPlace = renameType == SimpleRename || renameType == BackupRename;
  const std::string target = WithTrailingSlash(renamePath);
  std::unordered_map<std::string, const RenameListRow*> primaries;
  for (const RenameListRow& row : rows)
    if (!row.companions.empty()) primaries.emplace(FolderOf(row) + row.data.FileName, &row);
  if (primaries.empty()) return;  // no group, nothing to name or check

  // Names the run frees (in place) and names it takes, as folder + name.
  std::unordered_set<std::string> freed, taken;
  for (RenameListRow& row : rows) {
    const std::string folder = FolderOf(row);
    if (!row.companionOf.empty()) continue;  // named with its group below
    for (CompanionFile& companion : row.companions) {
      companion.newName = CompanionNewName(row.data, companion.name);
      if (inPlace && companion.newName != companion.name) freed.insert(folder + companion.name);
    }
    if (inPlace && row.data.NewName != row.data.FileName) freed.insert(folder + row.data.FileName);
    taken.insert((inPlace ? folder : target + row.subFolder) + row.data.NewName);
  }

  for (RenameListRow& row : rows) {
    if (!row.companionOf.empty()) {
      // A listed member shows the name its group gives it.
      auto it = primaries.find(FolderOf(row) + row.companionOf);
      if (it != primaries.end())
        for (const CompanionFile& companion : it->second->companions)
          if (companion.name == row.data.FileName) row.data.NewName = row.newNameText = companion.newName;
      row.comments = StrFormat("Moves with '%s'", row.companionOf.c_str());
      continue;
    }
    if (row.companions.empty()) continue;
    const std::string folder = inPlace ? FolderOf(row) : target + row.subFolder;
    auto block = [&](const std::string& name, const std::string& why) {
      if (!row.groupBlock.empty()) return;
      row.groupBlock = StrFormat("'%s' %s ... Group Will Not be Renamed", name.c_str(), why.c_str());
    };
    // In the target folder a group takes its names as they are: a " - Copy" would split the pair.
    if (!inPlace && PathExists(folder + row.data.NewName)) block(row.data.NewName, "Already Exists");
    for (const CompanionFile& companion : row.companions) {
      if (inPlace && companion.newName == companion.name) continue;
      if (const std::string problem = NewNameProblem(companion.newName); !problem.empty()) {
        block(companion.newName, "is Not a Valid Name (" + problem + ")");
        continue;
      }
      const std::string path = folder + companion.newName;
      if (!taken.insert(path).second)
        block(companion.newName, "is the New Name of Another File");
      else if (PathExists(path) && !(inPlace && freed.count(path)))
        block(companion.newName, "Already Exists");
    }
    if (!row.groupBlock.empty()) {
      if (!row.comments.empty()) row.comments += ' ';
      row.comments += row.groupBlock;
    }
    row.comments += CompanionCountText(row.companions.size());
  }
}

std::vector<int> DeletionRows(const std::vector<RenameListRow>& rows, const std::vector<int>& selected) {
  std::set<int> out;
  auto primaryOf = [&](const RenameListRow& member) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].data.FileName == member.companionOf && !rows[i].companions.empty() &&
          FolderOf(rows[i]) == FolderOf(member))
        return static_cast<int>(i);
    return -1;
  };
  for (int index : selected) {
    if (index < 0 || index >= static_cast<int>(rows.size())) continue;
    const RenameListRow& row = rows[static_cast<size_t>(index)];
    out.insert(row.companionOf.empty() ? index : primaryOf(row));
  }
  out.erase(-1);
  std::set<int> primaries = out;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].companionOf.empty() && primaries.count(primaryOf(rows[i]))) out.insert(static_cast<int>(i));
  return {out.begin(), out.end()};
}

}  // namespace lx
