#include "rename/run/file_times.h"
#include "photo/defaults.h"

#include "base/log.h"
#include "base/prompts.h"
#include "imaging/exif_access.h"
#include "platform/file_ops.h"
#include "platform/system_error.h"
#include "platform/times.h"

namespace lx {

std::string ExifDateColumnText(const CRenameFileData& row) { return FormatExifDateText(row); }

bool UpdateFileTimeStatus(const std::string& path, const CRenameFileData& row, int mode, Prompts& prompts) {
  std::string dateText = ExifDateColumnText(row);
  std::optional<TimeT> when;
  // The row's instant, not its text read as the computer's time: in a trip's
  // zone the text is the trip's wall clock. At home both are the same.
  if (dateText != kExifDateNotAvailable) when = row.ExifDateValid ? std::optional<TimeT>(row.ExifDate) : ParseDateText(dateText);
  if (!when) {
    LogFormat("Exif Date and Time Not Available for File '%s' ... Unable to Update File Date and Time.", path.c_str());
    return false;
  }

  // The file must still be there under this name before anything is claimed.
  FileTimes current;
  int error = ReadFileTimes(path, current);
  if (error == 0) {
    bool setModification = mode == FileTimeModification || mode == FileTimeAll;
    error = SetFileTimes(path, setModification ? when : std::nullopt, when);
  }
  if (error != 0) {
    LogFormat("Error Updating File Time Status: %s", SystemErrorText(error).c_str());
    prompts.Beep();
    return true;
  }

  // A file system keeps times within its own range (ext4: 1901 to 2446) and
  // silently stores the nearest one it can: the log says what the file holds.
  const bool modification = mode != FileTimeCreation;
  const char* what = modification ? "Modification" : "Last Access";
  FileTimes after;
  if (ReadFileTimes(path, after) == 0 && (modification ? after.modification : after.access) != *when) {
    const std::string stored = FormatDateText(modification ? after.modification : after.access);
    LogFormat("Update %s Time of File '%s' as %s Instead of %s: its File System Cannot Store %s ...", what,
              path.c_str(), stored.c_str(), dateText.c_str(), dateText.c_str());
  } else {
    LogFormat("Update %s Time of File '%s' as %s", what, path.c_str(), dateText.c_str());
  }
  if (mode == FileTimeCreation || mode == FileTimeAll) {
    // Linux keeps a birth time but offers no call to change it: say so rather than pretend.
    LogFormat("Creation Time of File '%s' Not Updated: Linux Cannot Set a File Creation Time ...", path.c_str());
  }
  return true;
}

}  // namespace lx
