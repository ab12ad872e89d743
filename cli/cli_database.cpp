/*
 * Opens the CLI's database through CSQLite, lets an environment variable set how long a locked
 * database is waited for, then resolves the database path. The result of that check picks the
 * keyword source.
 */
#include "cli_database.h"

#include <cstdlib>

#include "base/log.h"
#include "arguments.h"
#include "platform/text.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "storage/database_keyword_source.h"

namespace lx::cli {

CliDatabase::CliDatabase(CliContext& ctx) : sqlite_(&ctx.Prompts()), database_(sqlite_, ctx.Settings(), ctx.Prompts()) {
  // How long a command waits for a database another program holds locked.
  if (const char* limit = std::getenv("LX_DB_BUSY_TIMEOUT_MS")) {
    long long ms = 0;
    // A value that is not a whole number from 0 to 3600000 is ignored, and the store keeps its own
    // busy limit.
    if (ParseInt(limit, 0, 3600000, ms)) sqlite_.SetBusyLimitMs(static_cast<int>(ms));
  }
  ready_ = database_.CheckDatabasePath([]() -> std::optional<std::string> {
    std::string folder = DefaultDatabaseFolder();
    // A nonzero error logs the system's reason and offers no folder, so the check fails.
    int error = CreateFolderTree(folder);
    if (error != 0) {
      LogFormat("Unable to Create Folder %s%s", folder.c_str(), FormatSystemError(error).c_str());
      return std::nullopt;
    }
    return folder;
  });
  if (ready_) {
    // Without a usable database, keyword lookups fall back to a source that needs none.
    keywords_ = std::make_unique<DatabaseKeywordSource>(sqlite_);
  } else {
    keywords_ = std::make_unique<NoKeywordSource>();
  }
}

KeywordSource& CliDatabase::Keywords() { return *keywords_; }

std::string CliDatabase::Unavailable() const {
  if (sqlite_.GaveUpOnBusy())
    return StrFormat("Quorin Lorvexandrin Database %s is Locked by Another Program ... Please Try Again Later !!!",
                     sqlite_.DatabasePath().c_str());
  return "Quorin Lorvexandrin Database is Not Available ... See the Log for the Reason !!!";
}

}  // namespace lx::cli
