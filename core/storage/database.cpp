/*
 * Finds, creates and brings up to date the program's SQLite database, and builds the text that
 * describes it. CheckDatabasePath reads the database path setting, asking for a folder when it is
 * unset and storing the choice. It refuses a path that exists but is not a regular file, creates
 * the database when the file is missing, and then calls UpgradeDatabase. UpgradeDatabase accepts a
 * database whose DB_Version is 2 and refuses one whose config lookup gives any other result above
 * zero. Otherwise it fills the mask table, from the standard masks or from a legacy mask file
 * beside the database, and then sets the version to 2. statusText_ is cleared at the start of each
 * check and set only when the check succeeds.
 */
#include "storage/database.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <set>

#include "base/log.h"
#include "base/prompts.h"
#include "base/rich_text.h"
#include "base/version.h"
#include "photo/defaults.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "storage/legacy_mask_file.h"
#include "storage/mask_store.h"
#include "storage/settings_store.h"

namespace lx {

// CheckDatabasePath joins this name to a chosen folder, and its log looks for the name in the
// final path.
const char* const kDatabaseFileName = "Lorvexandrin.sq3";
// The legacy mask file is looked for in the database's own directory (see LegacyPath).
const char* const kLegacyMaskFileName = "MaskData.lmd";

// The default database folder is a folder named after the program under DataHome().
std::string DefaultDatabaseFolder() { return DataHome() + "/Quorin Lorvexandrin"; }

// A new mask table is seeded in this order, so with no earlier rows these masks take ids 1 to 4 as
// listed. The first entry must stay kStandardMask, because the legacy import inserts it with entry
// 0's description.
const StandardMask kStandardMasks[kStandardMaskCount] = {
    {kStandardMask, "Standard Renaming Mask of Lorvexandrin 4.0"},
    {"%d-%b-%Y-%H-%M-%S", "Standard Renaming Mask of Lorvexandrin 2.0"},
    {"%Y%m%dT%H%M%S", "Base ISO 8601 Standard Mask"},
    {"%Y-%b-%dT%H.%M.%S", "Extended ISO 8601 Standard Mask (with Time Separator : Replaced by .)"},
};

namespace {

// Appended inside the seeding transactions so that the seeded masks and the version mark are
// committed together.
const char* const kVersion1 = "UPDATE Config SET Config_IntData = 1 WHERE Config_Mnemo = 'DB_Version'; ";
// UpgradeDatabase runs this as a statement of its own after seeding, and does not check its
// result.
const char* const kVersion2 = "UPDATE Config SET Config_IntData = 2 WHERE Config_Mnemo = 'DB_Version'; ";
// The RTF head shared by both creation error messages; its %s takes kAppTitle.
const char* const kCreationErrorHead =
    "{\\f1\\cb5\\cf5\\b Error occured while Creating Quorin Lorvexandrin Database} \\par\\par \\fs18 %s is unable to "
    "provide standard features ... \\par ";

// One active keyword row (status 1); both texts go through %q, so they are quoted for the SQL
// literal.
std::string KeywordInsert(const char* keyword, const char* abbreviation) {
  return SqlFormat(
      "INSERT INTO LXKeyword( LXKeyword_Keyword, LXKeyword_AbbrKeyword, LXKeyword_Status) VALUES( '%q', '%q', %d); ",
      keyword, abbreviation, 1);
}

}  // namespace

// Groups the byte count in thousands with dots: 12345678 gives "12.345.678 bytes".
std::string FormatDatabaseSize(long long size) {
  return StrFormat("%lld.%lld.%lld bytes", size / 1000000, (size / 1000) % 1000, size % 1000);
}

// Only references are kept, so the CSQLite, settings and prompts objects must outlive this object.
LorvexandrinDatabase::LorvexandrinDatabase(CSQLite& sqlite, SettingsStore& settings, Prompts& prompts)
    : sqlite_(sqlite), settings_(settings), prompts_(prompts) {}

// Builds the drive and directory of the database path, as SplitPath splits it, followed by the
// legacy file name.
std::string LorvexandrinDatabase::LegacyPath() const {
  PathParts parts = SplitPath(sqlite_.DatabasePath());
  return StrFormat("%s%s%s", parts.drive.c_str(), parts.dir.c_str(), kLegacyMaskFileName);
}

bool LorvexandrinDatabase::CheckDatabasePath(const FolderChooser& chooseFolder) {
  statusText_.clear();
  std::string path = settings_.GetText(setting::kLXDbPath);
  LogFormat("Checking for Path of Quorin Lorvexandrin Database ... Path: %s ", path.c_str());
  // An unset path means asking the chooser, if one was given. Having no chooser and cancelling the
  // choice end the same way: a message and false.
  if (StoredTextIsUnset(path)) {
    std::optional<std::string> folder = chooseFolder ? chooseFolder() : std::nullopt;
    if (!folder) {
      RichTextRequest request;
      request.title = "Quorin Lorvexandrin Database Path Error";
      request.body =
          "{\\f1\\cb5\\cf5\\b Unable to Get Lorvexandrin Database Path} \\par\\par \\fs18 Without Database, "
          "Lorvexandrin is unable to work ... End of Job ... " +
          StrFormat("\\par \\par {\\f1 \\b Please Restart %s and Provide a Valid Path to Lorvexandrin.sq3} \\par}",
                    kAppTitle) +
          StrFormat(
              "\\par \\par {\\f1 \\b If a Valid Path to Lorvexandrin.sq3 is Not available, please Reinstall "
              "%s} \\par}",
              kAppTitle);
      prompts_.RichTextMessage(request);
      return false;
    }
    path = JoinPath(*folder, kDatabaseFileName);
    // The chosen path is written to the settings so that the next start does not ask again.
    settings_.WriteRegString(kRegTypeExpandSz, kSettingsKey, setting::kLXDbPath.name, path);
  }
  // The path is set on sqlite_ before any open, because CreateDatabase and UpgradeDatabase both
  // work on sqlite_.DatabasePath().
  sqlite_.SetDatabasePath(path);

  if (PathExists(path) && !FileExists(path)) {
    // A folder (or a device) under the database's name is not ours to replace.
    LogFormat("Error Opening Database %s - Reason: it is Not a Regular File ", path.c_str());
    prompts_.Beep();
    return false;
  }
  bool found = FileExists(path);
  // The log says the file exists only when it was found and the path contains the expected file
  // name.
  LogFormat("Checking for Quorin Lorvexandrin Database at %s - %s", path.c_str(),
            found && path.find(kDatabaseFileName) != std::string::npos ? "Lorvexandrin.sq3 Already Exists ..."
                                                                       : "Lorvexandrin.sq3 does NOT Exist !!!");
  // A missing file is created, and any result other than kSqlExecuted stops the check.
  if (!found && CreateDatabase() != kSqlExecuted) return false;
  // Only kDatabaseUnusable stops here. A failed legacy import (kSqlNoConfigRow) still connects,
  // and because the version stays unset the upgrade runs again at the next start.
  if (UpgradeDatabase() == kDatabaseUnusable) return false;
  statusText_ = "Connected to Quorin Lorvexandrin Database at " + path;
  return true;
}

int LorvexandrinDatabase::CreateDatabase() {
  const std::string& path = sqlite_.DatabasePath();
  // The tables are written under a temporary name and the file takes its
  // real name only when they are all there: a start killed in the middle
  // must not leave an empty file that passes for a database ever after.
  const std::string creating = StrFormat("%s.creating-%d", path.c_str(), static_cast<int>(::getpid()));
  ::unlink(creating.c_str());  // a leftover of a killed process with our pid
  // Starts as null so that the error path can tell whether sqlite3_open_v2 gave back a handle.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(creating.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // sqlite3_errmsg needs a handle, so sqlite3_errstr(rc) gives the reason when no handle came
    // back.
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    PathParts parts = SplitPath(path);
    RichTextRequest request;
    request.title = StrFormat("Quorin Lorvexandrin Database (%s) Creation Error", path.c_str());
    request.body = StrFormat(kCreationErrorHead, kAppTitle) +
                   StrFormat("\\par Drive: {\\b %s} ", RtfEscape(parts.drive).c_str()) +
                   StrFormat("\\par File: {\\b %s%s} ", RtfEscape(parts.title).c_str(), RtfEscape(parts.ext).c_str()) +
                   StrFormat("\\par \\par Error: {\\b %s}", RtfEscape(reason).c_str()) +
                   "\\par \\par {\\f1 \\b Please Check if SQL Path is Valid} \\par}";
    LogFormat("Error Opening Database %s - Reason: %s ", path.c_str(), reason.c_str());
    // sqlite3_close accepts a null handle. The temporary file is removed so that no partial file
    // stays behind.
    sqlite3_close(db);
    ::unlink(creating.c_str());
    prompts_.RichTextMessage(request);
    return kSqlCreateFailed;
  }
  // The handle is passed to sqlite_ and is not closed in this method.
  sqlite_.AdoptConnection(db);
  // Each object is dropped before it is created, so the script also works over a leftover
  // temporary file. The whole schema and its seed rows are in one transaction.
  std::string script =
      "BEGIN TRANSACTION;"
      "DROP Table IF EXISTS Config; "
      "DROP Index IF EXISTS IdxConfig; "
      "DROP Table IF EXISTS LXMask; "
      "DROP Index IF EXISTS IdxLXMask; "
      "DROP TABLE IF EXISTS KbdEntry; "
      "DROP INDEX IF EXISTS IdxKbdEntry; "
      "CREATE TABLE Config( Config_Id INTEGER PRIMARY KEY, Config_Mnemo VARCHAR(25) UNIQUE, Config_DataType "
      "INTEGER, Config_IntData INTEGER, Config_FloatData FLOAT, Config_StrData VARCHAR( 500)); "
      "CREATE UNIQUE INDEX IdxConfig ON Config( 'Config_Mnemo'); "
      "CREATE TABLE LXMask( LXMask_Id INTEGER PRIMARY KEY, LXMask_Mask VARCHAR( 500), LXMask_Descr VARCHAR(200), "
      "LXMask_Status INTEGER); "
      "CREATE UNIQUE INDEX IdxLXMask ON LXMask( 'LXMask_Mask'); "
      "CREATE TABLE LXKeyword( LXKeyword_KeywordId INTEGER PRIMARY KEY, LXKeyword_Keyword VARCHAR( 100), "
      "LXKeyword_AbbrKeyword VARCHAR( 20), LXKeyword_Status INTEGER); "
      "CREATE UNIQUE INDEX IdxLXKeyword ON LXKeyword( 'LXKeyword_Keyword'); "
      "CREATE TABLE KbdEntry( KbdEntry_Id INTEGER PRIMARY KEY, KbdEntry_Text VARCHAR( 500), KbdEntry_Date "
      "VARCHAR(15), KbdEntry_Time VARCHAR(15)); "
      "CREATE UNIQUE INDEX IdxKbdEntry ON KbdEntry( 'KbdEntry_Text'); ";
  script += KeywordInsert("Quorin Lorvexandrin", "Quorin LX");
  script += KeywordInsert("Empty Keyword", "Empty");
  // Config row 1 starts with DB_Version -1. UpgradeDatabase finds it is not 2 and seeds the masks,
  // and seeding then sets 1 and later 2.
  script +=
      "INSERT INTO Config( Config_Id, Config_Mnemo, Config_DataType, Config_IntData, Config_FloatData, "
      "Config_StrData) vALUES ( 1, 'DB_Version', 0, -1, -1.00, 'Undefined'); "
      "COMMIT;";
  int result = sqlite_.ExecuteSQL(script, false, true);
  // Only a script that ran completely gives the temporary file its real name.
  if (result == kSqlExecuted) {
    // Never over a database another process made meanwhile: that one is kept.
    if (const int error = RenameNoReplace(creating, path); error != 0) {
      ::unlink(creating.c_str());
      // EEXIST together with a regular file at the path means another process created it first.
      // Any other error is logged with its system text and gives kSqlFailed.
      if (error != EEXIST || !FileExists(path)) {
        LogFormat("Error Creating Database %s%s", path.c_str(), FormatSystemError(error).c_str());
        return kSqlFailed;
      }
      LogFormat("Quorin Lorvexandrin Database %s was Created Meanwhile by Another Process ... it is Kept",
                path.c_str());
      // Returns kSqlExecuted, so CheckDatabasePath goes on to upgrade the database the other
      // process made.
      return result;
    }
    LogFormat("Quorin Lorvexandrin Database Created Successfully (File: %s) ", path.c_str());
    return result;
  }
  ::unlink(creating.c_str());
  RichTextRequest request;
  request.title = "Quorin Lorvexandrin Database Creation Error";
  request.body = StrFormat(kCreationErrorHead, kAppTitle) +
                 StrFormat("\\par nFile: {\\b %s} ", RtfEscape(path).c_str()) +
                 StrFormat("\\par Error: {\\b %s}", RtfEscape(sqlite_.LastFailure()).c_str()) +
                 "\\par \\par {\\f1 \\b Please Check if File 'sqlite3.dll' is Present in Quorin Lorvexandrin "
                 "Directory} \\par}";
  prompts_.RichTextMessage(request);
  return kSqlFailed;
}

int LorvexandrinDatabase::UpgradeDatabase() {
  // When the open fails, the version check is skipped and the method goes straight to seeding.
  if (sqlite_.OpenDatabase() == kSqlOpened) {
    SqlVariant version;
    int rc = sqlite_.GetConfigData("DB_Version", version);
    // The error text is taken before CloseDatabase so that the refusal log names the lookup's
    // reason.
    std::string reason = sqlite_.LastErrorMessage();
    sqlite_.CloseDatabase();
    // Version 2 means the database is complete and there is nothing to do.
    if (rc == kSqlOpened && version.AsInteger() == 2) return 0;
    if (rc > 0) {
      // Not our database (or not a database at all): seeding it would only
      // fail statement by statement, and it must not be touched.
      LogFormat("Unable to Use Quorin Lorvexandrin Database %s - Reason: %s ", sqlite_.DatabasePath().c_str(),
                reason.c_str());
      prompts_.Beep();
      return kDatabaseUnusable;
    }
  }
  // The masks come either from the defaults or from the legacy file, never both.
  std::string legacyPath = LegacyPath();
  LogFormat("Checking Mask Data File of Quorin Lorvexandrin 3.4 - Path: %s ", legacyPath.c_str());
  if (!FileExists(legacyPath)) {
    // The seeding result is ignored, and the version is set to 2 below either way.
    SeedDefaultMasks(legacyPath);
  } else {
    int rc = ImportLegacyMaskFile(legacyPath);
    // A failed import returns before the version is set, so the upgrade is tried again next time.
    if (rc != 0) return rc;
  }
  sqlite_.ExecuteSQL(kVersion2, true, true);
  return 0;
}

// Inserts the four standard masks and the version-1 mark in a single transaction.
int LorvexandrinDatabase::SeedDefaultMasks(const std::string& legacyPath) {
  LogFormat("Mask Data File %s Not Found ... Setting Default Mask ...", legacyPath.c_str());
  std::string script = "BEGIN TRANSACTION;";
  for (const auto& m : kStandardMasks) script += MaskInsertStatement(m.mask, m.description);
  script += kVersion1;
  script += "COMMIT;";
  return sqlite_.ExecuteSQL(script, true, true);
}

int LorvexandrinDatabase::ImportLegacyMaskFile(const std::string& legacyPath) {
  LegacyMaskData data = ReadLegacyMaskFile(legacyPath);
  // A wrong signature changes nothing in the database and returns kSqlNoConfigRow.
  if (data.status == LegacyMaskStatus::BadSignature) {
    prompts_.ShowWarning("Invalid Signature of Lorvexandri Mask Data File !!! Unable to Load Data ...", kAppTitle);
    return kSqlNoConfigRow;
  }
  if (data.status != LegacyMaskStatus::Ok) {
    // A file cut short is left alone like one with a wrong signature: the
    // user can replace it and the import runs at the next start.
    prompts_.ShowWarning(
        StrFormat("Unable to Read Lorvexandrin Mask Data File %s !!! Unable to Load Data ...", legacyPath.c_str()),
        kAppTitle);
    return kSqlNoConfigRow;
  }
  std::string script = "BEGIN TRANSACTION;";
  // Only the first standard mask is inserted before the file's masks; the other three are not
  // added by an import.
  script += MaskInsertStatement(kStandardMask, kStandardMasks[0].description);
  // The standard mask counts as seen: a second copy would break the unique
  // index and lose the whole import.
  std::set<std::string> seen{kStandardMask};
  int inserted = 0;
  for (const auto& entry : data.entries) {
    // A mask text that repeats in the file is skipped, so its first occurrence and that
    // description win.
    if (!seen.insert(entry.mask).second) continue;
    script += MaskInsertStatement(entry.mask, entry.description);
    // Counts only masks taken from the file, not the standard mask.
    ++inserted;
  }
  script += kVersion1;
  script += "COMMIT;";
  if (sqlite_.ExecuteSQL(script, true, true) == kSqlExecuted) {
    // The plural "Masks" is used from 2 on.
    LogFormat("Transfer Mask Data File (%s) successfully .. (%d Mask%sfound)", legacyPath.c_str(), inserted,
              inserted >= 2 ? "s " : " ");
  } else {
    LogFormat("Fail to Transfer Mask Data from File %s !!! ", legacyPath.c_str());
  }
  // Returns 0 even when the transfer failed, so UpgradeDatabase still sets version 2.
  return 0;
}

std::string LorvexandrinDatabase::DatabaseInfoText() {
  const std::string& path = sqlite_.DatabasePath();
  std::string size = "Unknown Size";
  std::string date = "Unknown";
  struct stat st {};
  // When stat fails, the "Unknown Size" and "Unknown" texts stay.
  if (::stat(path.c_str(), &st) == 0) {
    size = FormatDatabaseSize(static_cast<long long>(st.st_size));
    std::tm tm{};
    time_t mtime = st.st_mtime;
    char buffer[128];
    // The date is used only when localtime_r succeeds and strftime fits the 128-byte buffer, since
    // strftime returns 0 when it does not.
    if (localtime_r(&mtime, &tm) && std::strftime(buffer, sizeof buffer, "%d %B %Y %H:%M:%S", &tm) > 0) date = buffer;
  }
  std::string text = "{\\f1\\cb5\\cf1\\b Quorin Lorvexandrin Database Information's} ";
  text += StrFormat("\\par\\par Database Location: {\\b %s} ", RtfEscape(path).c_str());
  text += StrFormat("\\par\\par Database Size: {\\b %s} ", size.c_str());
  text += StrFormat("\\par\\par Date Modified: {\\b %s} ", date.c_str());
  struct Count {
    const char* sql;
    const char* line;
  };
  // Masks and keywords are counted only when active (status 1); keyboard entries are counted in
  // full.
  const Count counts[] = {
      {"SELECT count(*) from LXMask WHERE LXMask_Status = 1",
       "\\par\\par Number of Masks in Database Table: {\\b %s} "},
      {"SELECT count(*) from LXKeyword WHERE LXKeyword_Status = 1",
       "\\par\\par Number of Keywords in Database Table: {\\b %s} "},
      {"SELECT count(*) from KbdEntry", "\\par\\par Number of Keywbaord Entries: {\\b %s} "},
  };
  for (const auto& c : counts) {
    std::string value;
    // Whatever GetQueryData returns is turned into text by FormatVariant before it goes into the
    // line.
    FormatVariant(sqlite_.GetQueryData(c.sql, true, true), value);
    text += StrFormat(c.line, value.c_str());
  }
  text += "\\par \\par {\\f1 \\b } \\par}";
  return text;
}

void LorvexandrinDatabase::ShowDatabaseInfo() {
  RichTextRequest request;
  request.title = "Quorin Lorvexandrin Database";
  request.body = DatabaseInfoText();
  prompts_.RichTextMessage(request);
}

}  // namespace lx
