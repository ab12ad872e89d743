// The program's defaults and fixed texts that several layers show or compare
// against: written here once, used everywhere. Colours are 0x00BBGGRR, the
// form in which the settings keep them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/times.h"

namespace lx {

inline constexpr const char* kStandardMask = "%Y-%m-%d %H-%M-%S";
inline constexpr const char* kDefaultSelectionFilter = "*.jpg";
inline constexpr const char* kDefaultSuffixMask = "-%03d";

// The text shown for a value that is not there: a keyword the database cannot
// give (it goes into the name as it is), a time of 1 January 1970, a ratio
// without a denominator. Settings written by earlier releases hold it for
// "not set" (the database path, the renaming mask).
inline constexpr const char* kUndefinedText = "Undefined";
// True when a stored text means "not set": it holds kUndefinedText.
inline bool StoredTextIsUnset(std::string_view text) { return text.find(kUndefinedText) != std::string_view::npos; }

// The Exif-date column's text for a photo without a date taken.
inline constexpr const char* kExifDateNotAvailable = "Exif Date Not Available";

// The date used when a photo has no date taken: 2000-01-01 00:00:00 local,
// a time that exists in every time zone (the fallback is the same in UTC).
inline TimeT DefaultExifDate() { return MakeLocalTime(2000, 1, 1, 0, 0, 0).value_or(946684800); }

// Companion files renamed with their photo: 0 none, 1 sidecars, 2 sidecars
// and same-name files of other photo and video formats.
inline constexpr std::uint32_t kDefaultCompanionFiles = 2;
// Extensions of the sidecar files that editors and cameras write beside a
// photo (NAME.ext or NAME.EXT.ext), separated by ';'.
inline constexpr const char* kDefaultCompanionExtensions = "xmp;thm;aae;dop;pp3;lrv";

// Camera clock correction in seconds added to the date taken, and the camera
// model it applies to (empty: every photo).
inline constexpr std::int32_t kDefaultExifTimeShift = 0;
inline constexpr const char* kDefaultExifTimeShiftModel = "";
inline constexpr const char* kDefaultNameTimeZone = "";  // the trip's time zone; empty: none

// The list's five state colours.
inline constexpr std::uint32_t kDefaultListedFileColor = 0x000000;
inline constexpr std::uint32_t kDefaultRenamedFileColor = 0xFF0000;
inline constexpr std::uint32_t kDefaultSelectedTimeColor = 0x228B22;
inline constexpr std::uint32_t kDefaultDuplicateRootColor = 0x000080;
inline constexpr std::uint32_t kDefaultDuplicateColor = 0x0000FF;

// Thumbnails are shared with file managers through their cache unless turned off.
inline constexpr std::uint32_t kDefaultUseThumbnailCache = 1;

// Backgrounds of the rich-text message box and of the rename outline box.
inline constexpr std::uint32_t kDefaultMessageBoxColor = 0xE9DAD4;
inline constexpr std::uint32_t kDefaultOutlineBoxColor = 0xFFFFFF;

// Sub-folders: the listed folder alone, and no depth limit once they are included.
inline constexpr std::uint32_t kDefaultIncludeSubFolders = 0;
inline constexpr std::uint32_t kDefaultSubFolderMaxDepth = 0;
// The deepest sub-folder level that can be asked for (0: no limit).
inline constexpr std::uint32_t kMaxSubFolderDepth = 1000;

}  // namespace lx
