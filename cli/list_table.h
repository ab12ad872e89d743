// The rename list as a Table: the five columns the list shows, and for JSON
// the row's index, full path, ISO dates, counter, renamed flag and last error.
#pragma once

#include "rename/list/rename_list.h"
#include "table.h"

namespace lx::cli {

// Rows first to first + count - 1 of the list (count < 0: to the end); the
// placeholder comes with every slice.
Table ListTable(const RenameListModel& list, int first = 0, int count = -1);

}  // namespace lx::cli
