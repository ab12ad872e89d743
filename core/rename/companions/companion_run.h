// A rename run's side of companion files: which rows a run takes (a listed
// member of a group is moved by its primary, never on its own), parking a
// group's companions with its photo when a cycle of renames needs it, and
// the listed members' rows following their group once it moved.
#pragma once

#include <string>
#include <vector>

#include "photo/rename_list_row.h"

namespace lx {

class RenameExecutor;

// The rows to run, in order, without repeats: a listed member of a group is
// replaced by its group's primary.
std::vector<RenameListRow*> GroupRunRows(std::vector<RenameListRow>& rows, const std::vector<int>& indices);

// The listed rows whose files are companions of primary.
std::vector<RenameListRow*> MemberRowsOf(std::vector<RenameListRow>& rows, const RenameListRow& primary);

// Moves the row's companions to parking names beside its parked file, or back.
void ParkCompanions(RenameExecutor& executor, RenameListRow& row, const std::string& sourcePath);
void UnparkCompanions(RenameExecutor& executor, RenameListRow& row, const std::string& sourcePath);

// After their group moved: the members' rows show their files under the new names.
void FollowCompanionRows(const std::vector<RenameListRow*>& members, int renameType);

}  // namespace lx
