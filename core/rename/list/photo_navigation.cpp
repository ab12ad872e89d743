/*
 * Previous stops at row 0 and next stops at the last file row; with no row shown, both go to row
 * 0.
 */
#include "rename/list/photo_navigation.h"

#include <algorithm>

namespace lx {

int PreviousPhotoRow(int current, int fileCount, int rowCount) {
  if (fileCount <= 0 || rowCount <= 0) return -1;
  return current < 0 ? 0 : std::max(current - 1, 0);
}

int NextPhotoRow(int current, int fileCount, int rowCount) {
  if (fileCount <= 0 || rowCount <= 0) return -1;
  // With 5 files in 7 rows, last is row 4.
  const int last = std::max(0, std::min(fileCount, rowCount) - 1);
  return current < 0 ? 0 : std::min(current + 1, last);
}

}  // namespace lx
