// history: the journal of recent runs. undo [RUN]: takes a run back (the last
// one without RUN). recover [--undo]: finishes (or takes back) the runs a
// crash or a kill interrupted.
#include <algorithm>
#include <ctime>

#include "arguments.h"
#include "commands.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/journal/journal_check.h"
#include "rename/journal/journal_undo.h"
#include "rename/journal/recover_runs.h"
#include "rename/journal/run_journal.h"
#include "table_writer.h"

namespace lx::cli {

namespace {

// Formats the seconds in local time as year-month-dayThour:minute:second with no zone suffix;
// tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1.
std::string IsoLocalTime(long long seconds) {
  const time_t t = static_cast<time_t>(seconds);
  struct tm local {};
  localtime_r(&t, &local);
  return StrFormat("%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour, local.tm_min, local.tm_sec);
}

// Undone wins over finished, so a run that completed and was then taken back shows "undone"; only
// a run neither undone nor finished is "interrupted".
const char* StateWord(const JournalRun& run) {
  if (run.undone) return "undone";
  return run.finished ? "done" : "interrupted";
}

// The journal of RUN (its id), or of the newest run; empty when there is none.
std::string FindJournal(const std::string& runId) {
  // With no RUN, the list is walked from its end and the first journal that ReadSoundJournal
  // accepts wins, so a damaged journal at the end is passed over.
  const std::vector<std::string> files = ListJournals();
  // A damaged newest journal is set aside on the way: the run before it is the last one then.
  if (runId.empty()) {
    for (auto it = files.rbegin(); it != files.rend(); ++it)
      if (JournalRun run; ReadSoundJournal(*it, run)) return *it;
    return {};
  }
  // With a RUN id, the match is only by file name (RUN plus ".journal"), and the journal is not
  // read here; UndoJournalRun deals with its content.
  for (const std::string& file : files)
    if (FileNameOf(file) == runId + ".journal") return file;
  return {};
}

// Refusals come first, then a missing device, then partial failures, so a busy journal with rows
// not done still gives kExitRefused, while notDone 2 alone gives kExitRowsFailed.
int ExitOf(const JournalRepair& repair) {
  if (repair.unreadable || repair.busy || repair.journalUnwritable) return kExitRefused;
  if (repair.deviceMissing) return kExitRowsFailed;  // nothing could be taken back yet
  return repair.notDone > 0 || repair.notRecorded ? kExitRowsFailed : kExitOk;
}

}  // namespace

// One log line per journal that FindUnfinishedJournalsQuickly reports; rename and delete call this
// before their own run, so the user learns of a pending recovery first.
void LogUnfinishedRuns() {
  for (const std::string& file : FindUnfinishedJournalsQuickly())
    LogFormat(
        "An Interrupted Rename Run was Found (Journal %s) ... 'lorvexandrin-cli recover' Finishes it, "
        "'lorvexandrin-cli recover --undo' Takes it Back",
        file.c_str());
}

int RunHistoryCommand(CliContext& ctx, const Args& args) {
  ArgList list(args);
  std::string error;
  if (!list.Parse({}, {"header", "json"}, error)) return ctx.Usage(error);
  if (!list.Positionals().empty()) return ctx.Usage("history takes no arguments");
  Table table;
  table.columns = {
      {"Run", "run"},    {"Time", "time"}, {"Type", "type"}, {"Folder", "folder"}, {"Files Done", "files_done"},
      {"State", "state"}};
  const std::vector<std::string> files = ListJournals();
  // Rows come in reverse of ListJournals order; a journal ReadJournal cannot read is skipped
  // without a row or a message.
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    JournalRun run;
    if (!ReadJournal(*it, run)) continue;
    // DoneCount is cast to long long so the cell holds a number rather than text.
    table.rows.push_back({run.header.runId, IsoLocalTime(run.header.startTime),
                          std::string(RenameTypeWord(run.header.renameType)), run.header.sourcePath,
                          static_cast<long long>(run.DoneCount()), std::string(StateWord(run))});
  }
  WriteTable(ctx.Out(), table, ReadTableOutput(list));
  return kExitOk;
}

int RunUndoCommand(CliContext& ctx, const Args& args) {
  ArgList list(args);
  std::string error;
  if (!list.Parse({}, {}, error)) return ctx.Usage(error);
  if (list.Positionals().size() > 1) return ctx.Usage("undo takes at most one run id (see history)");
  // No positional leaves runId empty, which FindJournal takes as the newest sound run.
  const std::string runId = list.Positionals().empty() ? std::string() : list.Positionals()[0];
  const std::string file = FindJournal(runId);
  if (file.empty())
    return ctx.Refuse(runId.empty() ? std::string("No Rename Run to Undo ... Nothing Done !!!")
                                    : StrFormat("Run %s is Not in the Journal ... Nothing Done !!!", runId.c_str()));
  return ExitOf(UndoJournalRun(file));
}

int RunRecoverCommand(CliContext& ctx, const Args& args) {
  ArgList list(args);
  std::string error;
  if (!list.Parse({}, {"undo"}, error)) return ctx.Usage(error);
  if (!list.Positionals().empty()) return ctx.Usage("recover takes no arguments besides --undo");
  // --undo chooses between taking the interrupted runs back and finishing them.
  const RecoverySummary summary = RecoverInterruptedRuns(ctx.Settings(), list.Flag("undo"));
  // Failed rows or a missing device outrank refusals and damaged journals: one damaged journal
  // plus one run with notDone 1 gives kExitRowsFailed.
  if (summary.notDone > 0 || summary.deviceMissing) return kExitRowsFailed;
  return summary.refused || summary.damaged > 0 ? kExitRefused : kExitOk;
}

}  // namespace lx::cli
