/*
 * Builds a Table from a slice of the rename list. The five visible columns take the list's own
 * cell text and trimmed headings. The other columns come from each row's file data: dates become
 * ISO text, and a missing counter or error is left null.
 */
#include "list_table.h"

#include <algorithm>

#include "iso_dates.h"
#include "platform/text.h"

namespace lx::cli {

Table ListTable(const RenameListModel& list, int first, int count) {
  Table table;
  table.columns = {
      {"Index", "index", false},
      {Trim(kListColumnHeadings[ColumnCurrentName]), "current_name"},
      {Trim(kListColumnHeadings[ColumnNewName]), "new_name"},
      {Trim(kListColumnHeadings[ColumnFileDate]), "file_date"},
      {Trim(kListColumnHeadings[ColumnExifDate]), "exif_date"},
      {Trim(kListColumnHeadings[ColumnComments]), "comments"},
      {"Path", "path", false},
      {"File Date ISO", "file_date_iso", false},
      {"Exif Date ISO", "exif_date_iso", false},
      {"Counter", "counter", false},
      {"Renamed", "renamed", false},
      {"Error", "error", false},
  };
  table.placeholder = list.PlaceholderLine();
  // A negative count runs to the end; otherwise the end is clamped to the row count, so 10 rows
  // with first 8 and count 5 give rows 8 and 9.
  const int end = count < 0 ? list.RowCount() : std::min(list.RowCount(), first + count);
  for (int i = std::max(first, 0); i < end; ++i) {
    const RenameListRow& row = list.Rows()[static_cast<size_t>(i)];
    const CRenameFileData& data = row.data;
    // Cells follow the column order above; the index is the row's place in the whole list, not in
    // the slice.
    table.rows.push_back({
        static_cast<long long>(i),
        list.ColumnText(i, ColumnCurrentName),
        list.ColumnText(i, ColumnNewName),
        list.ColumnText(i, ColumnFileDate),
        list.ColumnText(i, ColumnExifDate),
        list.ColumnText(i, ColumnComments),
        data.FilePath,
        // The record's own time where the text shows it (exact in the hour a clock goes back).
        row.fileDateText == FormatDateText(data.FileDate) ? IsoLocalTime(data.FileDate)
                                                          : IsoFromDateText(row.fileDateText),
        IsoExifDate(data),
        data.CounterValue >= 0 ? TableCell(static_cast<long long>(data.CounterValue)) : TableCell(nullptr),
        (data.StateFlags & RowRenamed) != 0,
        data.ErrorText.empty() ? TableCell(nullptr) : TableCell(data.ErrorText),
    });
  }
  return table;
}

}  // namespace lx::cli
