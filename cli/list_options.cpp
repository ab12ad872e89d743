/*
 * Reads, checks and applies the options that list, rename and delete share. ReadListOptions comes
 * first: it validates every value into a ListOptions, picks the folder or the device, and, without
 * --save, has the settings store keep the run's settings in memory only. ApplyListOptions then
 * writes the values into the engine and settings and asks the list to read the folder again.
 * PrintListRows sorts and writes the rows. ListKeywords opens the database only for a mask that
 * needs it.
 */
#include "list_options.h"
#include "photo/defaults.h"

#include <unistd.h>

#include <cstdlib>

#include "cli_database.h"
#include "imaging/clock_correction.h"
#include "imaging/trip_time_zone.h"
#include "list_table.h"
#include "masks/mask_data.h"
#include "masks/name_cleaning.h"
#include "masks/stored_mask.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/device/device_list_run.h"
#include "rename/list/duplicate_names.h"
#include "rename/run/rename_path.h"
#include "table_writer.h"

namespace lx::cli {

namespace {

// Returns the position of value in names, so the order of the names at the call site is the
// numeric code that gets stored. Example: "target" in {"simple", "backup", "target",
// "target-delete"} gives 2. The match is exact and case-sensitive; no match gives nullopt.
std::optional<int> IndexOf(const std::string& value, std::initializer_list<const char*> names) {
  int i = 0;
  for (const char* name : names) {
    if (value == name) return i;
    ++i;
  }
  return std::nullopt;
}

// A path that does not start with "/" is joined onto the current directory; if getcwd fails, it
// stays relative. getcwd(nullptr, 0) allocates its buffer with malloc, hence the free. The result
// always passes through WithTrailingSlash.
std::string AbsoluteFolder(const std::string& dir) {
  std::string path = dir;
  if (path.empty() || path[0] != '/') {
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) {
      path = JoinPath(cwd, path);
      ::free(cwd);
    }
  }
  return WithTrailingSlash(path);
}

// A mask that does not parse counts as not using the database; ReadListOptions refuses such a mask
// with its parse error.
bool MaskUsesDatabase(const std::string& mask) {
  CMaskData parsed;
  if (!parsed.ParseMask(mask)) return false;
  for (int i = 0; i < parsed.SpecCount; ++i) {
    const int kind = parsed.Specs[static_cast<size_t>(i)].SpecType;
    if (kind == SpecDbKeyword || kind == SpecDbKeywordAbbr) return true;
  }
  return false;
}

}  // namespace

// The list options that take a value, as opposed to the flags in ListFlagOptions. Both sets are
// built once, on the first call.
const std::set<std::string>& ListValueOptions() {
  static const std::set<std::string> options = {
      "mask", "filter", "suffix", "type",   "rename-path", "time-change", "keyword",    "keyword-abbr",
      "text", "sort",   "device", "select", "max-depth",   "companions",  "time-shift", "time-shift-model",
      "time-zone"};
  return options;
}

const std::set<std::string>& ListFlagOptions() {
  static const std::set<std::string> flags = {
      "case-sensitive", "suffix-original", "no-suffix-original", "yes", "header", "json",
      "save",           "dry-run",         "recursive"};
  return flags;
}

// The settings that the run options of list and rename can change. Without --save, ReadListOptions
// passes them to KeepInMemory so that the run's values do not stay stored.
const std::vector<std::string>& RunOptionSettings() {
  static const std::vector<std::string> names = {
      setting::kSelectionMask.name,      setting::kRenamingMask.name,   setting::kSourcePath.name,
      setting::kRenamePath.name,         setting::kRenameType.name,     setting::kDuplicateSuffix.name,
      setting::kDuplicateFiles.name,     setting::kFileTimeChange.name, setting::kIncludeSubFolders.name,
      setting::kSubFolderMaxDepth.name,  setting::kCompanionFiles.name, setting::kExifTimeShift.name,
      setting::kExifTimeShiftModel.name, setting::kNameTimeZone.name,
  };
  return names;
}

// --max-depth decides over --recursive: a depth N above 0 sets recursive to true, 0 sets it to
// false, and --recursive together with 0 is a usage error. Example: --max-depth 3 gives maxDepth 3
// and recursive true. With neither option, both outputs stay unset.
EarlyExit ReadSubFolderOptions(CliContext& ctx, const ArgList& args, std::optional<bool>& recursive,
                               std::optional<int>& maxDepth) {
  if (args.Flag("recursive")) recursive = true;
  if (auto depth = args.Value("max-depth")) {
    long long value = 0;
    if (!ParseInt(*depth, 0, kMaxSubFolderDepth, value))
      return ctx.Usage(StrFormat("--max-depth needs a number of sub-folder levels from 0 to %u (0: the folder alone)",
                                 static_cast<unsigned>(kMaxSubFolderDepth)));
    // At this point recursive can only have been set by the --recursive flag, so this detects the
    // two options given together.
    if (value == 0 && recursive) return ctx.Usage("--recursive and --max-depth 0 exclude each other");
    maxDepth = static_cast<int>(value);
    recursive = value > 0;
  }
  return std::nullopt;
}

// With recursive unset, nothing is written and the stored settings stand. With recursive false, as
// after --max-depth 0, only the include flag is cleared and the stored depth is kept.
void ApplySubFolderOptions(CliContext& ctx, const std::optional<bool>& recursive, const std::optional<int>& maxDepth) {
  if (!recursive) return;
  CLorvexandrinEngine& engine = ctx.Engine();
  SettingsStore& settings = ctx.Settings();
  engine.SetIncludeSubFolders(*recursive);
  settings.SetNumber(setting::kIncludeSubFolders, *recursive ? 1 : 0);
  if (*recursive) {
    // --recursive alone goes all the way down.
    engine.SetSubFolderMaxDepth(maxDepth.value_or(0));
    // The depth is read back from the engine, so the stored setting holds the value the engine
    // took, not the one that was asked for.
    settings.SetNumber(setting::kSubFolderMaxDepth, static_cast<std::uint32_t>(engine.SubFolderMaxDepth()));
  }
}

// An empty zone passes without being checked, so it can stand for "no trip zone".
EarlyExit CheckTimeZoneOption(CliContext& ctx, const std::string& zone) {
  std::string message;
  if (!zone.empty() && !ReadTripZone(zone, message)) return ctx.Usage("--time-zone: " + message);
  return std::nullopt;
}

// Each failing check stops at once: Usage for an option that is missing, malformed or in conflict
// with another, Refuse for a folder, device, mask, suffix or answer text that the program turns
// down. Only after all checks have passed are the answers and output settings filled in.
EarlyExit ReadListOptions(CliContext& ctx, const ArgList& args, ListOptions& options) {
  // Before the engine is loaded: loading it writes the selection filter back.
  if (!args.Flag("save")) ctx.Settings().KeepInMemory(RunOptionSettings());
  if (EarlyExit stop = ReadSubFolderOptions(ctx, args, options.recursive, options.maxDepth)) return *stop;
  // The device is chosen here, which already changes the engine's source; that is why
  // ApplyListOptions sets a folder source only when no device was given.
  if (auto device = args.Value("device")) {
    if (!args.Positionals().empty()) return ctx.Usage("give either a folder (DIR) or --device, not both");
    if (options.recursive) return ctx.Usage("--recursive and --max-depth work on a folder (DIR), not on --device");
    std::string message;
    if (!SelectDeviceFolder(ctx.Engine(), DefaultPortableDeviceBackend(), *device, message)) return ctx.Refuse(message);
    options.device = *device;
  } else {
    if (args.Positionals().size() != 1) return ctx.Usage("give exactly one folder (DIR)");
    const std::string dir = args.Positionals()[0];
    if (!FolderExists(dir))
      return ctx.Refuse(StrFormat("Unable to Find Folder '%s' !!! No Files Listed ...", dir.c_str()));
    options.folder = AbsoluteFolder(dir);
  }

  // Without --mask the stored mask, after repair, is used. Either way it is parsed here, so a mask
  // that does not parse is refused before any file is read.
  if (auto mask = args.Value("mask")) {
    options.mask = *mask;
  } else {
    options.mask = RepairStoredMask(ctx.Settings().GetText(setting::kRenamingMask));
  }
  CMaskData check;
  if (const MaskParseResult parsed = check.ParseMask(options.mask); !parsed) return ctx.Refuse(parsed.error);

  options.filter = args.Value("filter");
  options.caseSensitive = args.Flag("case-sensitive");
  if (auto suffix = args.Value("suffix")) {
    if (DuplicateSuffixIndex(*suffix) < 0) return ctx.Refuse("Invalid Suffix Mask !!! Please Contact Quorin ...");
    options.suffix = *suffix;
  }
  // When neither flag is given, suffixOriginal stays unset and ApplyListOptions leaves the stored
  // setting alone.
  if (args.Flag("suffix-original") && args.Flag("no-suffix-original"))
    return ctx.Usage("--suffix-original and --no-suffix-original exclude each other");
  if (args.Flag("suffix-original")) options.suffixOriginal = true;
  if (args.Flag("no-suffix-original")) options.suffixOriginal = false;
  if (auto type = args.Value("type")) {
    options.renameType = IndexOf(*type, {"simple", "backup", "target", "target-delete"});
    if (!options.renameType) return ctx.Usage("--type is one of simple, backup, target, target-delete");
  }
  if (auto path = args.Value("rename-path")) {
    if (path->empty()) return ctx.Usage("--rename-path needs a folder");
    // An absolute path is kept as given with a trailing slash added; a relative one is joined onto
    // the current directory.
    options.renamePath = path->front() == '/' ? WithTrailingSlash(*path) : AbsoluteFolder(*path);
  }
  if (auto change = args.Value("time-change")) {
    options.timeChange = IndexOf(*change, {"none", "creation", "modification", "all"});
    if (!options.timeChange) return ctx.Usage("--time-change is one of none, creation, modification, all");
  }
  if (auto companions = args.Value("companions")) {
    options.companions = IndexOf(*companions, {"none", "sidecars", "all"});
    if (!options.companions) return ctx.Usage("--companions is one of none, sidecars, all");
  }
  if (auto shift = args.Value("time-shift")) {
    options.timeShift = ParseTimeShift(*shift);
    if (!options.timeShift)
      return ctx.Usage(
          "--time-shift is [-][D:]HH:MM:SS (minutes and seconds 00-59, hours 00-23 after days), e.g. "
          "-01:00:00 or 1:02:30:00");
  }
  if (auto model = args.Value("time-shift-model")) {
    // A model filter needs a correction to apply to: one given in this run, or a nonzero stored
    // one.
    if (!options.timeShift && !args.Value("time-shift") && ctx.Settings().GetNumber(setting::kExifTimeShift) == 0)
      return ctx.Usage("--time-shift-model needs a clock correction: give --time-shift too");
    if (model->size() > kRegMaxTextLength) return ctx.Usage("--time-shift-model is too long");
    options.timeShiftModel = *model;
  }
  if (auto zone = args.Value("time-zone")) {
    if (EarlyExit stop = CheckTimeZoneOption(ctx, *zone)) return stop;
    options.timeZone = *zone;
  }
  if (auto sort = args.Value("sort")) {
    std::string column = *sort;
    // Example: "new:desc" sets descending and looks up "new", which gives 1; "3:asc" gives 3 in
    // ascending order. Names are tried first, then the digits 0 to 4.
    if (EndsWith(column, ":desc")) {
      options.sortDescending = true;
      column.resize(column.size() - 5);
    } else if (EndsWith(column, ":asc")) {
      column.resize(column.size() - 4);
    }
    options.sortColumn = IndexOf(column, {"current", "new", "file-date", "exif-date", "comments"});
    if (!options.sortColumn) options.sortColumn = IndexOf(column, {"0", "1", "2", "3", "4"});
    if (!options.sortColumn)
      return ctx.Usage("--sort COLUMN[:desc], COLUMN one of current, new, file-date, exif-date, comments (or 0-4)");
  }
  options.output = ReadTableOutput(args);
  options.save = args.Flag("save");
  options.answers.keyword = args.Value("keyword");
  options.answers.keywordAbbr = args.Value("keyword-abbr");
  options.answers.text = args.Value("text");
  options.answers.yes = args.Flag("yes");
  // These texts go into file names as they are: a "/" would move the file elsewhere.
  const std::pair<const std::optional<std::string>*, const char*> entries[] = {
      {&options.answers.keyword, "Keyword"},
      {&options.answers.keywordAbbr, "Keyword Abbreviation"},
      {&options.answers.text, "Keyboard Entry"}};
  // Any forbidden character in any of the three answers refuses the whole run and names the field
  // it was found in.
  for (const auto& [value, field] : entries)
    if (*value && (*value)->find_first_of(kForbiddenNameCharacters) != std::string::npos)
      return ctx.Refuse(
          StrFormat("The following characters are not allowed in %s: %s ", field, kForbiddenNameCharacters));
  return std::nullopt;
}

// database_ stays null otherwise, and Source then hands out none_.
ListKeywords::ListKeywords(CliContext& ctx, const std::string& mask) {
  // Only a mask with %Kx / %KAx opens (and, the first time, creates) the database.
  if (MaskUsesDatabase(mask)) database_ = std::make_unique<CliDatabase>(ctx);
}

ListKeywords::~ListKeywords() = default;

// True only when a database was wanted and is not ready; without one, the list works from none_.
bool ListKeywords::Unusable() const { return database_ && !database_->Ready(); }

KeywordSource& ListKeywords::Source() {
  if (database_) return database_->Keywords();
  return none_;
}

// Only the options that were given are written, except case sensitivity; unset ones leave the
// stored settings alone. The settings come first, then the source folder, then the view settings,
// the mask, the reread request and the prompt answers. The progress callback holds ctx by
// reference, so ctx must outlive any progress reports from list.
void ApplyListOptions(CliContext& ctx, const ListOptions& options, RenameListModel& list) {
  CLorvexandrinEngine& engine = list.Engine();
  SettingsStore& settings = ctx.Settings();
  if (options.filter) engine.SetSelectionFilter(*options.filter);
  // Always set: without --case-sensitive, this run's filter does not tell upper and lower case
  // apart.
  engine.SetSelectionCaseSensitive(options.caseSensitive);
  if (options.suffix) settings.SetText(setting::kDuplicateSuffix, *options.suffix);
  if (options.suffixOriginal) settings.SetNumber(setting::kDuplicateFiles, *options.suffixOriginal ? 1 : 0);
  if (options.renameType) {
    engine.SetRenameType(*options.renameType);
    settings.SetNumber(setting::kRenameType, static_cast<std::uint32_t>(*options.renameType));
  }
  if (options.timeChange) settings.SetNumber(setting::kFileTimeChange, static_cast<std::uint32_t>(*options.timeChange));
  ApplySubFolderOptions(ctx, options.recursive, options.maxDepth);
  if (options.companions) settings.SetNumber(setting::kCompanionFiles, static_cast<std::uint32_t>(*options.companions));
  // Passed through int32 to uint32, so a negative shift is stored as its two's-complement bit
  // pattern.
  if (options.timeShift)
    settings.SetNumber(setting::kExifTimeShift,
                       static_cast<std::uint32_t>(static_cast<std::int32_t>(*options.timeShift)));
  if (options.timeShiftModel) settings.SetText(setting::kExifTimeShiftModel, *options.timeShiftModel);
  if (options.timeZone) settings.SetText(setting::kNameTimeZone, *options.timeZone);

  // A new source folder brings the rename path of its own, as choosing it in the folder tree does.
  // (A device folder was made the source when the options were read.)
  if (!options.device) {
    // Compared before UseFolderSource, because after that call SourcePath is already the new
    // folder. A --rename-path given with the folder replaces the default rename path set just
    // before it.
    const bool newSource = !SameFolder(options.folder, engine.SourcePath());
    engine.UseFolderSource(options.folder);
    if (newSource) SetDefaultRenamePath(engine, options.folder);
    if (options.renamePath) engine.SetRenamePath(*options.renamePath);
  }

  list.onProgress = [&ctx](int done, int total, const std::string& folder) {
    ctx.Progress().Update(done, total, folder);
  };
  list.LoadViewSettings();
  list.SetMaskText(options.mask);
  list.RequestReread();
  ctx.Prompts().SetAnswers(options.answers);
}

void PrintListRows(CliContext& ctx, const ListOptions& options, RenameListModel& list) {
  if (options.sortColumn) {
    list.SortBy(*options.sortColumn, !options.sortDescending);
  }
  // JSON, and a non-empty placeholder line, go out as one table in a single call.
  if (options.output.json || !list.PlaceholderLine().empty()) {
    WriteTable(ctx.Out(), ListTable(list), options.output);
    return;
  }
  // TAB records go out a slice at a time: a table of every row at once would
  // weigh as much again as the list itself for a large folder.
  constexpr int kSlice = 1000;
  TableOutput output = options.output;
  int first = 0;
  do {
    WriteTable(ctx.Out(), ListTable(list, first, kSlice), output);
    output.header = false;
    first += kSlice;
  } while (first < list.RowCount());
}

}  // namespace lx::cli
