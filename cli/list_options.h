// The options that list and rename share: read and checked before anything
// is written, then applied to the engine, the settings and the rename list
// as the desktop program would, and the list printed as a table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "arguments.h"
#include "cli_context.h"
#include "masks/keyword_source.h"
#include "rename/list/rename_list.h"
#include "table.h"

namespace lx::cli {

class CliDatabase;

const std::set<std::string>& ListValueOptions();
const std::set<std::string>& ListFlagOptions();

struct ListOptions {
  std::string folder;                 // the source folder, with a trailing "/"
  std::optional<std::string> device;  // --device NAME/FOLDER/...: a portable-device folder instead
  std::string mask;                   // --mask or the stored renaming mask
  std::optional<std::string> filter;
  bool caseSensitive = false;
  std::optional<std::string> suffix;
  std::optional<bool> suffixOriginal;  // --suffix-original / --no-suffix-original
  std::optional<int> renameType;
  std::optional<std::string> renamePath;
  std::optional<int> timeChange;
  // --recursive / --max-depth N: sub-folders for this run (0: the folder alone);
  // unset: the stored "IncludeSubFolders" and "SubFolderMaxDepth".
  std::optional<bool> recursive;
  std::optional<int> maxDepth;
  std::optional<int> companions;              // --companions none|sidecars|all
  std::optional<std::int64_t> timeShift;      // --time-shift, in seconds
  std::optional<std::string> timeShiftModel;  // --time-shift-model
  std::optional<std::string> timeZone;        // --time-zone: the trip's zone ("NameTimeZone"); empty: none
  std::optional<int> sortColumn;
  bool sortDescending = false;
  TableOutput output;  // --header, --json
  bool save = false;   // --save: the options are stored as the desktop program would
  PromptAnswers answers;
};

// The settings that the options of a run (and its folder) write. Without
// --save they are kept in memory for the run, so the settings file stays as it was.
const std::vector<std::string>& RunOptionSettings();

// Reads --recursive and --max-depth N into recursive and maxDepth; a usage
// error stops the command.
EarlyExit ReadSubFolderOptions(CliContext& ctx, const ArgList& args, std::optional<bool>& recursive,
                               std::optional<int>& maxDepth);

// Gives the engine the sub-folder options read by ReadSubFolderOptions, and
// writes them to the settings (kept in memory unless --save).
void ApplySubFolderOptions(CliContext& ctx, const std::optional<bool>& recursive, const std::optional<int>& maxDepth);

// Checks a --time-zone value (an empty one stands for no zone); stops the
// command with a usage error naming an unknown zone.
EarlyExit CheckTimeZoneOption(CliContext& ctx, const std::string& zone);

// Reads and checks the options; a usage error (2) or refused input (1)
// stops the command, with the message written.
EarlyExit ReadListOptions(CliContext& ctx, const ArgList& args, ListOptions& options);

// Keywords for %Kx / %KAx: the database when the mask needs it, else none.
class ListKeywords {
 public:
  ListKeywords(CliContext& ctx, const std::string& mask);
  ~ListKeywords();
  KeywordSource& Source();
  // True when the mask needs the database and it cannot be used: every
  // keyword would read "Undefined", so a rename must not go ahead.
  bool Unusable() const;

 private:
  std::unique_ptr<CliDatabase> database_;
  NoKeywordSource none_;
};

// Points the engine at the folder, applies the options and sets up the list
// (mask text, duplicate handling, answers). The values go where the desktop
// program keeps them only with --save; otherwise they hold for this run.
void ApplyListOptions(CliContext& ctx, const ListOptions& options, RenameListModel& list);

// Sorts when asked, then prints the list (TAB records or JSON).
void PrintListRows(CliContext& ctx, const ListOptions& options, RenameListModel& list);

}  // namespace lx::cli
