// The mask table's operations. Every statement runs through the CSQLite given
// to the store, which opens and closes the database around it.
#include "storage/mask_store.h"

#include <sqlite3.h>

#include "photo/defaults.h"
#include "platform/text.h"

namespace lx {

// ListMasks and FillMaskCombo share this statement, and FillMaskCombo reads its columns by
// position: 0 id, 1 mask, 2 description.
const char* const kMaskListStatement =
    "SELECT LXMask_Id AS 'Mask Id', LXMask_Mask AS 'Renaming Mask Format', LXMask_Descr AS 'Mask Description' "
    "FROM LXMask WHERE LXMask_Status = 1 ORDER BY LXMask_Id";

// Stores the mask as active (status 1), with both texts quoted by %q.
std::string MaskInsertStatement(const std::string& mask, const std::string& description) {
  return SqlFormat("INSERT INTO LXMask( LXMask_Mask, LXMask_Descr, LXMask_Status) VALUES( '%q', '%q', %d); ",
                   mask.c_str(), description.c_str(), 1);
}

int MaskStore::AddMask(const std::string& mask, const std::string& description) {
  // On failure the database is closed explicitly before -1 is returned.
  if (sqlite_.ExecuteSQL(MaskInsertStatement(mask, description), true, false) != kSqlExecuted) {
    sqlite_.CloseDatabase();
    return -1;
  }
  // The new id is read back through the unique mask text. AsInteger(-1) gives -1 when no integer
  // comes back.
  SqlVariant id = sqlite_.GetSingleValue("LXMask", "LXMask_Id", "LXMask_Mask", mask, false, true);
  return static_cast<int>(id.AsInteger(-1));
}

int MaskStore::UpdateMask(int id, const std::string& mask, const std::string& description) {
  std::string sql =
      SqlFormat("UPDATE LXMask Set LXMask_Mask = '%q', LXMask_Descr = '%q', LXMask_Status = %d WHERE LXMask_Id = %d; ",
                mask.c_str(), description.c_str(), 1, id);
  // Also sets status 1, so updating a soft-deleted mask makes it active again.
  return sqlite_.ExecuteSQL(sql, true, true) == kSqlExecuted ? id : -1;
}

// The primary key forbids two rows sharing an id, so one row is parked first. Swapping 5 and 7
// runs 5→125000, 7→5, then 125000→7. No mask may hold kMaskParkingId.
int MaskStore::SwapMaskIds(int a, int b) {
  std::string script = "BEGIN TRANSACTION; ";
  const char* update = "UPDATE LXMask Set LXMask_Id = %d WHERE LXMask_Id = %d; ";
  script += StrFormat(update, kMaskParkingId, a);
  script += StrFormat(update, a, b);
  script += StrFormat(update, b, kMaskParkingId);
  script += "COMMIT; ";
  return sqlite_.ExecuteSQL(script, true, true);
}

int MaskStore::DeleteMask(int id) {
  return sqlite_.ExecuteSQL(StrFormat("UPDATE LXMask SET LXMask_Status = %d WHERE LXMask_Id = %d; ", 0, id), true,
                            true);
}

int MaskStore::FindMaskId(const std::string& mask) {
  // Matches any status; LIMIT 1 takes a single row.
  SqlVariant id = sqlite_.GetQueryData(
      SqlFormat("SELECT LXMask_Id FROM LXMask WHERE LXMask_Mask = '%q' LIMIT 1;", mask.c_str()), true, true);
  return static_cast<int>(id.AsInteger(-1));
}

StoredMask MaskStore::LookupMask(const std::string& mask) {
  std::vector<SqlVariant> values;
  sqlite_.GetQueryData(
      SqlFormat("SELECT LXMask_Id, LXMask_Descr, LXMask_Status FROM LXMask WHERE LXMask_Mask = '%q';", mask.c_str()),
      values, 3, true, true);
  StoredMask stored;
  // A mask counts as found only with a positive integer id; otherwise the defaults stay (id -1,
  // status -1).
  if (values.size() == 3 && values[0].IsInteger() && values[0].AsInteger() > 0) {
    stored.id = static_cast<int>(values[0].AsInteger());
    // A description that is not text, such as NULL, becomes empty.
    stored.description = values[1].kind() == SqlVariant::Kind::Text ? values[1].AsText() : "";
    stored.status = static_cast<int>(values[2].AsInteger(-1));
  }
  return stored;
}

int MaskStore::ListMasks(SqlTable& table) { return sqlite_.UpdateListCtrl(kMaskListStatement, table, true, true); }

std::vector<int> MaskStore::ActiveMaskIds() {
  std::vector<int> ids;
  // Uses FillMaskCombo with an empty current mask, which opens and closes the database on its own.
  for (const auto& item : FillMaskCombo("").items) ids.push_back(item.id);
  return ids;
}

MaskComboContent MaskStore::FillMaskCombo(const std::string& currentMask) {
  MaskComboContent content;
  if (sqlite_.OpenDatabase() != kSqlOpened) return content;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite_.Prepare(kMaskListStatement, &stmt, "FillMaskCombo") == SQLITE_OK) {
    sqlite_.StepRows(stmt, "FillMaskCombo", [&](sqlite3_stmt* stmt) {
      MaskComboItem item;
      item.id = sqlite3_column_int(stmt, 0);
      const unsigned char* mask = sqlite3_column_text(stmt, 1);
      const unsigned char* descr = sqlite3_column_text(stmt, 2);
      item.mask = mask ? reinterpret_cast<const char*>(mask) : "";
      item.description = descr ? reinterpret_cast<const char*>(descr) : "";
      // The first item whose text equals the current mask becomes the selection.
      if (content.selectedIndex < 0 && item.mask == currentMask)
        content.selectedIndex = static_cast<int>(content.items.size());
      content.items.push_back(std::move(item));
    });
  }
  // sqlite3_finalize accepts a null statement, so it runs whether or not the prepare succeeded.
  sqlite3_finalize(stmt);
  sqlite_.CloseDatabase();
  // A current mask that is not among the active masks is replaced by the standard mask, and the
  // first item is selected (-1 when there are no items).
  if (content.selectedIndex < 0) {
    content.maskToUse = kStandardMask;
    content.selectedIndex = content.items.empty() ? -1 : 0;
  } else {
    content.maskToUse = currentMask;
  }
  return content;
}

}  // namespace lx
