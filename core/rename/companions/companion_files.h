// Companion files: the files that belong to a listed photo and move with it.
// Sidecars always (NAME.xmp, NAME.EXT.xmp, NAME.thm, NAME.aae and the other
// extensions of "CompanionExtensions", in any case, and the patterns of
// companion_names.h); with the "all" choice also same-name files of other
// photo and video formats (a RAW beside its JPEG) and a Live Photo's two
// halves (by their content identifier, else by name). A group takes the new
// title of its primary, the member whose date names it, and each member keeps
// its own ending, so a group stays recognisable by name after the rename.
#pragma once

#include <string>
#include <vector>

#include "photo/defaults.h"
#include "photo/rename_list_row.h"

namespace lx {

// "CompanionFiles".
enum CompanionMode : int { CompanionsNone = 0, CompanionsSidecars = 1, CompanionsAll = 2 };

// What a file is, by its extension (any case).
enum class CompanionKind { Other, Sidecar, Raw, Still, Video };
CompanionKind CompanionKindOf(const std::string& name);

// Finds the companions of the rows in their folders and chooses each
// group's primary: a listed member with a date taken before one without,
// then a RAW before a still photo before a video, then list order. Fills
// companions on primaries and companionOf on listed rows that are members of
// another row's group; clears both (and groupBlock) first.
// extensions: the "CompanionExtensions" text.
void GroupCompanions(std::vector<RenameListRow>& rows, int mode,
                     const std::string& extensions = kDefaultCompanionExtensions);

// The same with the folders' names given (one list per folder, with its trailing "/").
struct FolderNames {
  std::string folder;
  std::vector<std::string> names;
};
void GroupCompanions(std::vector<RenameListRow>& rows, int mode, const std::vector<FolderNames>& folders,
                     const std::string& extensions = kDefaultCompanionExtensions);

// A companion's new name: the primary's new name without its extension, then
// the companion's ending (a Takeout metadata file: the name Takeout would give
// the new name of the file it describes).
std::string CompanionNewName(const CRenameFileData& primary, const CompanionFile& companion);

// Names the companions from their primaries' new names, checks every
// member's new name before the run touches any, and writes the comments:
// groupBlock and a comment naming the name that blocks a group, "Moves with
// 'NAME'" on a listed member, and " (+N companion files)" at the end of a
// primary's comment. A member's new name blocks when it is not a valid
// name, when a file outside the run holds it (in place) or it exists in the
// rename path (copies: a group never takes " - Copy" names), or when another
// row or group of the run takes it too.
void CheckCompanionGroups(std::vector<RenameListRow>& rows, int renameType, const std::string& renamePath);

// The rows a deletion of the selected rows takes, in ascending order: each
// selected row, a selected member's primary, and the listed members of every
// primary taken.
std::vector<int> DeletionRows(const std::vector<RenameListRow>& rows, const std::vector<int>& selected);

// The comment tail of a row with companions.
std::string CompanionCountText(size_t count);

}  // namespace lx
