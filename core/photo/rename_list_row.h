// One row of the rename list as it is shown: the file's record and the texts
// of the columns that are not fields of the record.
#pragma once

#include <string>
#include <vector>

#include "photo/rename_file_data.h"

namespace lx {

// A file that moves with a row's photo: a sidecar (NAME.xmp, NAME.EXT.xmp,
// .thm, .aae, ...) or a file of another format (RAW+JPEG, a Live Photo's video).
struct CompanionFile {
  std::string name;     // its current name, in the photo's folder
  std::string newName;  // the photo's new title with this file's own ending
  std::string parking;  // during a run: the parking name it sits under to break a cycle
  // What follows the group's new title in its new name (".CR2", ".JPG.xmp",
  // "M01.XML", "_HEVC.MOV"); for a Google Takeout metadata file, the
  // extension of the file it describes, whose new name it is made from.
  std::string ending;
  int takeout = 0;  // a Takeout metadata file: 1 NAME.EXT.json, 2 NAME.EXT.supplemental-metadata.json
};

struct RenameListRow {
  CRenameFileData data;      // column 1 is data.FileName
  std::string newNameText;   // column 2: data.NewName, or its "-Copy" form when the target exists
  std::string fileDateText;  // column 3
  std::string exifDateText;  // column 4
  std::string comments;      // column 5: duplicate and target remarks
  // The file's folder below the listed one ("" or "2024/06/"): the file is
  // renamed there, and backups and target copies go to the same sub-folder
  // of the rename path.
  std::string subFolder;
  bool selected = false;
  // Companion files: those that move with this row's file, or, for a listed
  // file that moves with another row's, that row's current name.
  std::vector<CompanionFile> companions;
  std::string companionOf;
  std::string groupBlock;  // why the group cannot move (a member's new name is taken); empty when it can
};

}  // namespace lx
