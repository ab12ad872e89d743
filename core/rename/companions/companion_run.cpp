/*
 * Lets a rename run treat a companion group as one unit. A member row is tied to its primary by
 * companionOf holding the primary's file name, with both rows in the same folder. GroupRunRows
 * turns selected indices into the rows to run, and MemberRowsOf finds a primary's listed members.
 * ParkCompanions and UnparkCompanions move companion files to and from parking names through the
 * executor, keeping the parking name on each CompanionFile. FollowCompanionRows updates the
 * members' rows once their group moved. The returned pointers point into rows, so the vector must
 * not grow while they are held.
 */
#include "rename/companions/companion_run.h"

#include <unordered_set>

#include "base/log.h"
#include "engine/engine.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "rename/run/rename_executor.h"
#include "rename/run/rename_plan.h"

namespace lx {

namespace {

std::string FolderOf(const RenameListRow& row) { return SplitPath(row.data.FilePath).dir; }

}  // namespace

std::vector<RenameListRow*> GroupRunRows(std::vector<RenameListRow>& rows, const std::vector<int>& indices) {
  std::vector<RenameListRow*> out;
  std::unordered_set<const RenameListRow*> taken;
  for (int index : indices) {
    // Indices out of range are skipped.
    if (index < 0 || index >= static_cast<int>(rows.size())) continue;
    RenameListRow* row = &rows[static_cast<size_t>(index)];
    if (!row->companionOf.empty()) {
      RenameListRow* primary = nullptr;
      // A primary must match by file name, have companions and share the folder; if several match,
      // the last one wins.
      for (RenameListRow& other : rows)
        if (other.data.FileName == row->companionOf && !other.companions.empty() && FolderOf(other) == FolderOf(*row))
          primary = &other;
      // A member whose primary is not found is dropped, never run on its own.
      if (!primary) continue;
      row = primary;
    }
    // Example: indices [3, 1], where row 3 is a member of row 1, give row 1 once, at the position
    // of its first selection.
    if (taken.insert(row).second) out.push_back(row);
  }
  return out;
}

std::vector<RenameListRow*> MemberRowsOf(std::vector<RenameListRow>& rows, const RenameListRow& primary) {
  std::vector<RenameListRow*> members;
  // A row without companions has no members, even if other rows name it in companionOf.
  if (primary.companions.empty()) return members;
  const std::string folder = FolderOf(primary);
  for (RenameListRow& row : rows)
    if (row.companionOf == primary.data.FileName && FolderOf(row) == folder) members.push_back(&row);
  return members;
}

void ParkCompanions(RenameExecutor& executor, RenameListRow& row, const std::string& sourcePath) {
  for (CompanionFile& companion : row.companions) {
    // A companion keeping its name has no name to free.
    if (companion.name == companion.newName) continue;
    const std::string from = sourcePath + companion.name;
    const std::string parking = ParkingName(companion.name);
    if (int error = executor.MoveAside(from, sourcePath + parking, sourcePath + companion.newName); error == 0) {
      // Parking is recorded only after a successful move, so UnparkCompanions moves back only
      // files that actually moved.
      companion.parking = parking;
      LogFormat("File '%s' Moved to '%s' to Free its Name for Another File", from.c_str(),
                (sourcePath + parking).c_str());
    } else {
      LogFormat("Error Moving File %s to %s%s", from.c_str(), (sourcePath + parking).c_str(),
                FormatSystemError(error).c_str());
    }
  }
}

void UnparkCompanions(RenameExecutor& executor, RenameListRow& row, const std::string& sourcePath) {
  for (CompanionFile& companion : row.companions) {
    if (companion.parking.empty()) continue;
    const std::string parked = sourcePath + companion.parking;
    const std::string original = sourcePath + companion.name;
    // On failure parking stays set, so the row still records the name the file now has.
    if (int error = executor.MoveAside(parked, original, {}); error == 0) {
      LogFormat("File '%s' Moved Back to '%s'", parked.c_str(), original.c_str());
      companion.parking.clear();
    } else {
      LogFormat("File '%s' Kept under this Name: it Cannot Move Back to '%s'%s", parked.c_str(), original.c_str(),
                FormatSystemError(error).c_str());
    }
  }
}

void FollowCompanionRows(const std::vector<RenameListRow*>& members, int renameType) {
  for (RenameListRow* member : members) {
    CRenameFileData& data = member->data;
    // For these two types the file stays in its folder under the new name, so path, title and
    // extension are rebuilt; other types change only FileName.
    if (renameType == SimpleRename || renameType == BackupRename) {
      const std::string path = SplitPath(data.FilePath).dir + data.NewName;
      const PathParts parts = SplitPath(path);
      data.FilePath = path;
      data.FileTitle = parts.title;
      data.FileExt = parts.ext;
    }
    data.FileName = data.NewName;
    data.StateFlags |= RowRenamed;
    // Clearing companionOf keeps GroupRunRows from redirecting the row to its primary and keeps
    // MemberRowsOf from finding it again.
    member->companionOf.clear();
  }
}

}  // namespace lx
