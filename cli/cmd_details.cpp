// details FILE | attributes FILE: the photo-details grid and the preview
// pane's attribute grid, one row per line: group, property, value, description.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "arguments.h"
#include "commands.h"
#include "imaging/exif_details.h"
#include "imaging/image_attributes.h"
#include "iso_dates.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "rename/options/clock_settings.h"
#include "imaging/date_taken_details.h"
#include "imaging/trip_time_zone.h"
#include "list_options.h"
#include "storage/settings_store.h"
#include "table_writer.h"

namespace lx::cli {

namespace {

// A value that is a date of the program's layout also gets its ISO form, in
// local time unless the date-taken group knows the offset of the row's date.
void PrintGrid(CliContext& ctx, const PropertyGrid& grid, const TableOutput& output,
               const DateTakenOffsets& offsets = {}) {
  auto iso = [&](const GridGroup& group, const GridRow& row) {
    if (group.title == kDateTakenGroup) {
      const bool camera = row.name == kCameraDateRow || row.name == kCorrectedDateRow;
      if (camera && offsets.camera) return IsoFromDateText(row.value, *offsets.camera);
      if (row.name == kTripDateRow && offsets.trip) return IsoFromDateText(row.value, *offsets.trip);
    }
    return IsoFromDateText(row.value);
  };
  Table table;
  table.columns = {{"Group", "group"},
                   {"Property", "property"},
                   {"Value", "value"},
                   {"Description", "description"},
                   {"Value ISO", "value_iso", false}};
  for (const auto& group : grid)
    for (const auto& row : group.rows)
      table.rows.push_back({group.title, row.name, row.value, row.description, iso(group, row)});
  WriteTable(ctx.Out(), table, output);
}

// One FILE, --header and --json (and details' --time-zone); false after a usage message.
bool ParseFileArgument(CliContext& ctx, const Args& args, const char* command, std::string& file, TableOutput& output,
                       int& exitCode, std::optional<std::string>* timeZone = nullptr) {
  ArgList list(args);
  std::string error;
  if (!list.Parse(timeZone ? std::set<std::string>{"time-zone"} : std::set<std::string>{}, {"header", "json"},
                  error)) {
    exitCode = ctx.Usage(error);
    return false;
  }
  if (list.Positionals().size() != 1) {
    exitCode = ctx.Usage(StrFormat("%s needs one FILE", command));
    return false;
  }
  file = list.Positionals()[0];
  output = ReadTableOutput(list);
  if (timeZone) {
    *timeZone = list.Value("time-zone");
    if (EarlyExit stop = *timeZone ? CheckTimeZoneOption(ctx, **timeZone) : std::nullopt) {
      exitCode = *stop;
      return false;
    }
  }
  return true;
}

}  // namespace

int RunDetailsCommand(CliContext& ctx, const Args& args) {
  std::string file;
  TableOutput output;
  int exitCode = kExitOk;
  std::optional<std::string> zoneOption;
  if (!ParseFileArgument(ctx, args, "details", file, output, exitCode, &zoneOption)) return exitCode;
  FileDetails details = ShowFileDetails(file);
  if (!details.gridBuilt) return kExitRefused;  // the log line on standard error says why
  std::string zoneMessage;
  auto tripZone = ReadTripZone(zoneOption.value_or(ctx.Settings().GetText(setting::kNameTimeZone)), zoneMessage);
  const DateTakenOffsets offsets =
      AddDateTakenGroup(details.grid, file, ReadClockCorrection(ctx.Settings()), tripZone);
  PrintGrid(ctx, details.grid, output, offsets);
  return kExitOk;
}

int RunAttributesCommand(CliContext& ctx, const Args& args) {
  std::string file;
  TableOutput output;
  int exitCode = kExitOk;
  if (!ParseFileArgument(ctx, args, "attributes", file, output, exitCode)) return exitCode;

  struct statx st {};
  if (statx(AT_FDCWD, file.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
    return ctx.Refuse(StrFormat("Unable to Read File %s", file.c_str()) + FormatSystemError(errno));
  // The birth time where the file system keeps one, else the modification time.
  TimeT created = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec;
  ImageAttributes attributes = FillImageAttributes(file, created, st.stx_mtime.tv_sec, st.stx_atime.tv_sec);
  if (!attributes.filled)
    return ctx.Refuse(StrFormat("Unable to Read File %s", file.c_str()) + FormatSystemError(attributes.error));
  PrintGrid(ctx, attributes.grid, output);
  return kExitOk;
}

}  // namespace lx::cli
