#include "rename/companions/companion_files.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/engine.h"
#include "imaging/content_identifier.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/companions/companion_live_photos.h"
#include "rename/companions/companion_names.h"
#include "rename/list/name_check.h"
#include "rename/list/source_folder.h"

namespace lx {

namespace {

bool IsOneOf(const std::string& ext, std::initializer_list<const char*> list) {
  for (const char* item : list)
    if (ext == item) return true;
  return false;
}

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

void GroupCompanions(std::vector<RenameListRow>& rows, int mode, const std::string& extensions) {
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
  GroupCompanions(rows, mode, folders, extensions);
}

namespace {

// The companions of one folder's names, looked up by the files they belong to.
struct FolderCompanions {
  std::unordered_map<std::string, std::vector<std::string>> sidecars;     // by SidecarKey
  std::unordered_map<std::string, std::vector<std::string>> goProLowRes;  // by GoProLowResKey
  std::unordered_map<std::string, std::string> takeout;             // Takeout metadata names, by their lower-case form
  std::unordered_map<std::string, std::vector<std::string>> media;  // photos and videos by PairTitle
  LivePhotoPairs livePhotos;

  // The sidecars of a group's file, given what follows the group's new title
  // in its new name: NAME.EXT.xmp and Takeout metadata, and with a title the
  // sidecars of that title (NAME.xmp, C0001M01.XML, GoPro's GL copy).
  void SidecarsOf(const std::string& name, const std::string& ending, const std::string& title,
                  std::vector<CompanionFile>& out) const {
    auto add = [&](const std::string& sidecar, std::string sidecarEnding, int form) {
      out.push_back({sidecar, sidecar, {}, std::move(sidecarEnding), form});
    };
    if (auto it = sidecars.find(ToLowerAscii(name)); it != sidecars.end())
      for (const std::string& sidecar : it->second) add(sidecar, ending + sidecar.substr(name.size()), 0);
    for (int form : {1, 2})
      if (auto it = takeout.find(ToLowerAscii(TakeoutJsonName(name, form))); it != takeout.end())
        add(it->second, ending, form);
    if (title.empty()) return;
    auto keep = [&](const std::string& sidecar) {
      // They keep what follows the title; GoPro's GL copy keeps its extension.
      add(sidecar, StartsWithNoCase(sidecar, title) ? sidecar.substr(title.size()) : SplitPath(sidecar).ext, 0);
    };
    if (auto it = sidecars.find(ToLowerAscii(title)); it != sidecars.end())
      for (const std::string& sidecar : it->second) keep(sidecar);
    if (const std::string key = GoProVideoKey(title); !key.empty())
      if (auto it = goProLowRes.find(key); it != goProLowRes.end())
        for (const std::string& sidecar : it->second) keep(sidecar);
  }

  bool HasSidecars(const CRenameFileData& data) const {
    std::vector<CompanionFile> found;
    SidecarsOf(data.FileName, data.FileExt, data.FileTitle, found);
    return !found.empty();
  }
};

FolderCompanions IndexFolder(const FolderNames& listing, int mode, const std::vector<std::string>& extensions) {
  FolderCompanions index;
  for (const std::string& name : listing.names) {
    if (const std::string key = SidecarKey(name, extensions); !key.empty()) index.sidecars[key].push_back(name);
    if (const std::string key = GoProLowResKey(name); !key.empty()) index.goProLowRes[key].push_back(name);
    if (EqualsNoCaseAscii(SplitPath(name).ext, ".json")) index.takeout.emplace(ToLowerAscii(name), name);
    if (mode == CompanionsAll && !IsSidecarName(name, extensions) && IsMedia(CompanionKindOf(name)))
      index.media[PairTitle(name)].push_back(name);
  }
  if (mode == CompanionsAll) {
    const std::string folder = listing.folder;
    index.livePhotos = PairLivePhotos(
        listing.names, [&folder](const std::string& name) { return ReadContentIdentifier(folder + name); });
  }
  return index;
}

// What follows the group's new title in a member's new name: the part after
// the primary's title when the member shares it (".CR2", "_HEVC.MOV"), else
// its extension (a Live Photo half paired by its content identifier).
std::string MemberEnding(const std::string& member, const CRenameFileData& primary) {
  const std::string title = PairTitle(member);
  if (EqualsNoCaseAscii(title, primary.FileTitle) || EqualsNoCaseAscii(title, PairTitle(primary.FileName)))
    if (StartsWithNoCase(member, primary.FileTitle)) return member.substr(primary.FileTitle.size());
  return SplitPath(member).ext;
}

}  // namespace

void GroupCompanions(std::vector<RenameListRow>& rows, int mode, const std::vector<FolderNames>& folders,
                     const std::string& extensionsText) {
  for (RenameListRow& row : rows) {
    row.companions.clear();
    row.companionOf.clear();
    row.groupBlock.clear();
  }
  if (mode == CompanionsNone) return;
  const std::vector<std::string> extensions = ParseCompanionExtensions(extensionsText);
  // Each row's folder once: with sub-folders a scan of every row per folder
  // would grow with rows times folders.
  std::unordered_map<std::string, std::vector<size_t>> rowsOfFolder;
  for (size_t i = 0; i < rows.size(); ++i) rowsOfFolder[FolderOf(rows[i])].push_back(i);
  for (const FolderNames& listing : folders) {
    const auto folderRows = rowsOfFolder.find(listing.folder);
    if (folderRows == rowsOfFolder.end()) continue;
    const FolderCompanions index = IndexFolder(listing, mode, extensions);

    // The media files that may join a file's group: those of its pair title
    // whose Live Photo identifiers do not keep them apart, then its identified partner.
    auto mediaMates = [&](const std::string& name) {
      std::vector<std::string> mates;
      if (auto it = index.livePhotos.partner.find(name); it != index.livePhotos.partner.end())
        mates.push_back(it->second);
      if (auto it = index.media.find(PairTitle(name)); it != index.media.end())
        for (const std::string& other : it->second)
          if (other != name && index.livePhotos.NamesMayPair(name, other)) mates.push_back(other);
      return mates;
    };

    // Most photos have nothing beside them: no sidecar and no other media
    // file of their title. They make no group, and a large folder is grouped
    // in the time its few groups take.
    auto alone = [&](const CRenameFileData& data) {
      if (index.HasSidecars(data)) return false;
      return mode != CompanionsAll || mediaMates(data.FileName).empty();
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
      // A sidecar goes with its photo, never the other way.
      if (IsSidecarName(data.FileName, extensions) || CompanionKindOf(data.FileName) == CompanionKind::Sidecar)
        continue;
      Unit unit;
      unit.members.push_back(data.FileName);
      if (mode == CompanionsAll && IsMedia(CompanionKindOf(data.FileName))) {
        // One file per format: "ab.JPG" beside "ab.jpg" is another photo, not its companion.
        std::unordered_set<std::string> formats{ToLowerAscii(data.FileExt)};
        for (const std::string& name : mediaMates(data.FileName))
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
      const std::string title = ToLowerAscii(rows[units[u].primary].data.FileTitle);
      auto it = bestOfTitle.find(title);
      if (it == bestOfTitle.end() || better(units[u].primary, units[it->second].primary)) bestOfTitle[title] = u;
    }
    for (size_t u = 0; u < units.size(); ++u) {
      Unit& unit = units[u];
      RenameListRow& primary = rows[unit.primary];
      std::vector<CompanionFile> companions;
      for (const std::string& member : unit.members) {
        const std::string ending = MemberEnding(member, primary.data);
        if (member != primary.data.FileName) companions.push_back({member, member, {}, ending, 0});
        index.SidecarsOf(member, ending, {}, companions);
      }
      if (bestOfTitle[ToLowerAscii(primary.data.FileTitle)] == u)
        index.SidecarsOf(primary.data.FileName, primary.data.FileExt, primary.data.FileTitle, companions);
      std::sort(companions.begin(), companions.end(),
                [](const CompanionFile& a, const CompanionFile& b) { return a.name < b.name; });
      companions.erase(std::unique(companions.begin(), companions.end(),
                                   [](const CompanionFile& a, const CompanionFile& b) { return a.name == b.name; }),
                       companions.end());
      for (CompanionFile& companion : companions) {
        if (auto row = listed.find(companion.name); row != listed.end())
          rows[row->second].companionOf = primary.data.FileName;
        primary.companions.push_back(std::move(companion));
      }
    }
  }
}

std::string CompanionNewName(const CRenameFileData& primary, const CompanionFile& companion) {
  std::string stem = primary.NewName;
  const std::string& ext = primary.FileExt;
  if (!ext.empty() && stem.size() >= ext.size() &&
      EqualsNoCaseAscii(std::string_view(stem).substr(stem.size() - ext.size()), ext))
    stem.resize(stem.size() - ext.size());
  if (companion.takeout != 0) return TakeoutJsonName(stem + companion.ending, companion.takeout);
  return stem + companion.ending;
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
      companion.newName = CompanionNewName(row.data, companion);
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
