/*
 * Offers, at program start, to finish rename runs that were cut short. Hidden deletion leftovers
 * are settled first, then every unfinished journal that reads is logged and collected. One
 * rich-text request lists them all, and only an OK finishes each run and raises the picture
 * counter. A journal that does not read is skipped here, so it is neither shown nor counted.
 */
#include "rename/journal/recovery_request.h"

#include "base/log.h"
#include "base/prompts.h"
#include "base/rich_text.h"
#include "platform/text.h"
#include "platform/times.h"
#include "rename/journal/deleting_leftovers.h"
#include "rename/journal/journal_undo.h"
#include "rename/run/rename_path.h"

namespace lx {

// Builds RTF markup with one block of start time, source, type and done count per run. The source
// path goes through RtfEscape so braces or backslashes in it cannot break the markup. Two runs
// give the plural heading with 2 and two blocks.
std::string BuildRecoveryRequest(const std::vector<JournalRun>& runs) {
  const size_t n = runs.size();
  std::string body = n == 1 ? std::string("{\\f1\\cb5\\cf5\\b Interrupted Rename Found } ")
                            : StrFormat("{\\f1\\cb5\\cf5\\b %d Interrupted Renames Found } ", static_cast<int>(n));
  body +=
      "\\par\\par The Program or the Computer Stopped in the Middle of a Rename. Each File is Under its Old or its New "
      "Name, and No File was Lost. ";
  for (const JournalRun& run : runs) {
    body += StrFormat("\\par\\par Rename Started: {\\b %s} ",
                      FormatDateText(static_cast<TimeT>(run.header.startTime)).c_str());
    body += StrFormat("\\par Source Path: {\\b %s} ", RtfEscape(run.header.sourcePath).c_str());
    body += StrFormat("\\par Rename Type: {\\b %s} ", RenameTypeOutlineText(run.header.renameType).c_str());
    body += StrFormat("\\par Files Already Done: {\\b %d} ", run.DoneCount());
  }
  body +=
      "\\par\\par Recovering Completes the Steps that were Started and Removes Partial Copies. Leaving it Changes "
      "Nothing: 'lorvexandrin-cli recover' Finishes it Later, 'lorvexandrin-cli recover --undo' Takes it Back. ";
  body += StrFormat("\\par \\par {\\f1 \\b Please Confirm that you want to Recover %s} \\par\\par\\par}",
                    n == 1 ? "this Rename" : "these Renames");
  return body;
}

RecoveryOutcome OfferRecovery(SettingsStore& settings, Prompts& prompts) {
  RecoveryOutcome outcome;
  // Files a killed deletion or undo left hidden go back (or, a verified copy, away) first.
  SettleAllDeletingLeftovers();
  std::vector<JournalRun> runs;
  for (const std::string& file : FindUnfinishedJournals()) {
    JournalRun run;
    if (!ReadJournal(file, run)) continue;
    LogFormat("An Interrupted Rename Run was Found (Journal %s) ... It Can be Recovered or Left as it is",
              file.c_str());
    runs.push_back(std::move(run));
  }
  outcome.found = static_cast<int>(runs.size());
  // With nothing readable to repair the user is not asked, and asked stays false.
  if (runs.empty()) return outcome;

  RichTextRequest request;
  request.title = "Quorin Lorvexandrin Rename Recovery Request";
  request.buttons = kButtonsOkCancel;
  request.body = BuildRecoveryRequest(runs);
  outcome.asked = true;
  if (prompts.RichTextMessage(request) != Answer::Ok) {
    LogMessage("Interrupted Rename Left as it is ... 'lorvexandrin-cli recover' Can Finish it Later");
    return outcome;
  }
  outcome.accepted = true;
  for (const JournalRun& run : runs) {
    BringCounterUp(settings, run);
    const JournalRepair repair = FinishJournalRun(run.file);
    outcome.notDone += repair.notDone;
    // A run counts as finished only when its folders were free, its journal read, its device was
    // present and every step completed.
    if (!repair.busy && !repair.unreadable && !repair.deviceMissing && repair.notDone == 0) ++outcome.finished;
  }
  return outcome;
}

}  // namespace lx
