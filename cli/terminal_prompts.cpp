/*
 * Answers the core's prompts for the CLI. Each question first takes the answer given by flags.
 * When standard input is a terminal, it asks a line on standard error and reads the reply.
 * Otherwise it records a refusal and returns cancel. Messages are written above the progress line
 * when there is one.
 */
#include "terminal_prompts.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "base/rich_text.h"
#include "platform/text.h"

namespace lx::cli {

TerminalPrompts::TerminalPrompts(PromptAnswers answers, ProgressLine* progress, bool quiet)
    : answers_(std::move(answers)), progress_(progress), quiet_(quiet), interactive_(::isatty(STDIN_FILENO) != 0) {}

void TerminalPrompts::Say(const std::string& text) {
  if (text.empty()) return;
  if (progress_)
    progress_->WriteAbove(text);
  else
    std::cerr << text << std::flush;
}

std::optional<std::string> TerminalPrompts::AskLine(const std::string& question) {
  // No terminal, or end of input, gives nullopt, which the callers below turn into a refusal.
  if (!interactive_) return std::nullopt;
  // The answer is typed on the question's line: no progress line below it.
  if (progress_) progress_->Finish();
  std::cerr << question << std::flush;
  std::string line;
  if (!std::getline(std::cin, line)) return std::nullopt;
  return line;
}

void TerminalPrompts::Refuse(const std::string& reason) {
  // Only the first reason is kept, so the message names the question that stopped the run.
  if (refusal_.empty()) refusal_ = reason;
}

bool TerminalPrompts::SelectKeyword(const std::string& filePath, bool applyToAll, KeywordChoice& choice) {
  // With only --keyword-abbr NY, both keyword and abbreviation are NY, and the flags apply to
  // every remaining file.
  if (answers_.keyword || answers_.keywordAbbr) {
    choice.keyword = answers_.keyword.value_or(answers_.keywordAbbr.value_or(""));
    choice.abbreviation = answers_.keywordAbbr.value_or(choice.keyword);
    choice.applyToAll = true;
    return true;
  }
  auto keyword = AskLine("Keyword for " + filePath + " (empty line cancels): ");
  if (!keyword) {
    Refuse("The Mask Asks for a Keyword (%K or %KA): Give it with --keyword and --keyword-abbr ...");
    return false;
  }
  // An empty line is a cancel chosen by the user, not a refusal.
  if (keyword->empty()) return false;
  auto abbreviation = AskLine("Abbreviated keyword: ");
  auto same = AskLine("Apply the Same Keyword for All Remaining Pictures? [y/N] ");
  choice.keyword = *keyword;
  // End of input at the abbreviation falls back to the keyword; only y or Y applies the choice to
  // all remaining files.
  choice.abbreviation = abbreviation.value_or(*keyword);
  choice.applyToAll = same && (*same == "y" || *same == "Y");
  (void)applyToAll;
  return true;
}

bool TerminalPrompts::TypeKeyboardEntry(const std::string& filePath, bool applyToAll, TypedTextChoice& choice) {
  if (answers_.text) {
    choice.text = *answers_.text;
    choice.applyToAll = true;
    return true;
  }
  auto text = AskLine("Text for " + filePath + " (empty line cancels): ");
  if (!text) {
    Refuse("The Mask Asks for a Typed Text (%KI): Give it with --text ...");
    return false;
  }
  if (text->empty()) return false;
  auto same = AskLine("Apply the Same Keyboard Entry for All Remaining Pictures? [y/N] ");
  choice.text = *text;
  choice.applyToAll = same && (*same == "y" || *same == "Y");
  (void)applyToAll;
  return true;
}

Answer TerminalPrompts::RichTextMessage(const RichTextRequest& request) {
  const bool question = request.buttons == kButtonsOkCancel || request.buttons == kButtonsYesNo;
  // A question that --yes answers is only a notice: --quiet leaves it unsaid.
  if (!(quiet_ && question && answers_.yes)) {
    std::string text = RtfToPlainText(request.body);
    // The body is made to end in a newline so that a URL line starts on a line of its own.
    if (!text.empty() && text.back() != '\n') text += '\n';
    if (!request.url.empty()) text += "URL for Additional Informations: " + request.url + '\n';
    Say(text);
  }
  if (!question) return Answer::Ok;
  if (answers_.yes) return Answer::Ok;
  auto answer = AskLine(request.buttons == kButtonsYesNo ? "Yes or No? [y/N] " : "Ok or Cancel? [y/N] ");
  if (!answer) {
    Refuse("Confirmation Needed (" + request.title + "): Give --yes to Confirm ...");
    return Answer::Cancel;
  }
  // y, Y, or yes and ok in any case confirm; anything else, an empty line included, cancels.
  return (*answer == "y" || *answer == "Y" || EqualsNoCaseAscii(*answer, "yes") || EqualsNoCaseAscii(*answer, "ok"))
             ? Answer::Ok
             : Answer::Cancel;
}

void TerminalPrompts::ShowRenameOutline(const std::string& rtfBody) {
  if (!quiet_) Say(RtfToPlainText(rtfBody));
}

void TerminalPrompts::ShowMessage(const std::string& text, const std::string& caption) { Say(text + '\n'); }

void TerminalPrompts::ShowWarning(const std::string& text, const std::string& caption) { Say(text + '\n'); }

void TerminalPrompts::Beep() {
  // The bell is written only when standard error is a terminal, so redirected output gets no
  // control character.
  if (::isatty(STDERR_FILENO)) std::cerr << '\a' << std::flush;
}

}  // namespace lx::cli
