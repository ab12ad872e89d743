// db info | path; keywords ...; texts ...; masks ...; counter [get | set N]
// The stored lists and their edits, with the rules of the desktop program's
// dialogs. Tables go to standard output, TAB-separated.
#include <algorithm>

#include "arguments.h"
#include "base/rich_text.h"
#include "cli_database.h"
#include "commands.h"
#include "iso_dates.h"
#include "masks/mask_data.h"
#include "masks/name_cleaning.h"
#include "platform/text.h"
#include "storage/keyword_store.h"
#include "storage/picture_counter.h"
#include "storage/typed_text_store.h"
#include "table_writer.h"

namespace lx::cli {

namespace {

// Parses the words after the sub-command; returns false after a usage message.
bool ParseArgs(CliContext& ctx, const Args& args, const std::set<std::string>& values,
               const std::set<std::string>& flags, ArgList& list, int& exitCode) {
  std::string error;
  // The parser's error text becomes the usage message, and Usage supplies kExitUsage as the exit
  // code.
  if (!list.Parse(values, flags, error)) {
    exitCode = ctx.Usage(error);
    return false;
  }
  return true;
}

bool ParseId(const std::string& text, int& id) {
  long long value = 0;
  // Only 1 to 2147483647 is accepted, so "0" and "-3" fail; id is left untouched on failure.
  if (!ParseInt(text, 1, 2147483647, value)) return false;
  id = static_cast<int>(value);
  return true;
}

// The rows of a stored list as they were read; the "Empty Table" stand-in
// gives no rows. Ids are numbers in JSON; a date column also gets its ISO form.
void PrintTable(CliContext& ctx, const SqlTable& sql, const ArgList& args, std::vector<TableColumn> columns,
                int dateColumn = -1) {
  Table table;
  table.columns = std::move(columns);
  if (dateColumn >= 0) table.columns.push_back({"ISO Date", "date_iso", false});
  // An emptyTable result adds no rows, so only the header shows when it is asked for.
  if (!sql.emptyTable) {
    for (const auto& row : sql.rows) {
      std::vector<TableCell> cells;
      for (size_t i = 0; i < row.size(); ++i) {
        long long id = 0;
        // Only the first field is tried as a number: "17" becomes the integer 17, while a first
        // field such as "abc" stays text.
        if (i == 0 && ParseInt(row[i], 0, 0x7FFFFFFF, id))
          cells.emplace_back(id);
        else
          cells.emplace_back(row[i]);
      }
      // A row too short to reach the date column gets a null ISO cell instead of an out-of-range
      // read.
      if (dateColumn >= 0)
        cells.push_back(static_cast<size_t>(dateColumn) < row.size()
                            ? IsoFromDateText(row[static_cast<size_t>(dateColumn)])
                            : TableCell(nullptr));
      table.rows.push_back(std::move(cells));
    }
  }
  WriteTable(ctx.Out(), table, ReadTableOutput(args));
}

// A mask is stored only when it names a valid file: it parses and holds no
// forbidden character. Returns the refusal, empty when the mask is fine.
std::string CheckMaskText(const std::string& mask) {
  if (mask.empty()) return "The Renaming Mask can NOT be Empty ...";
  // The cleaning runs on a copy; only whether it succeeds matters, and the cleaned text is thrown
  // away.
  std::string cleaned = mask;
  if (!RemoveInvalidCharacters(cleaned, kForbiddenNameCharacters, "Mask Format", nullptr))
    return StrFormat("The Renaming Mask can NOT hold any of the Characters %s ...", kForbiddenNameCharacters);
  CMaskData parsed;
  // The original mask is parsed, not the cleaned copy; an empty error from the parser means the
  // mask is accepted.
  return parsed.ParseMask(mask).error;
}

int SortIndex(const std::optional<std::string>& sort, const std::vector<std::string>& names) {
  // With no --sort, column 0 is used; an unknown name gives -1, which callers turn into a usage
  // error. For example, "keyword" among id, keyword, abbreviation gives 1.
  if (!sort) return 0;
  auto it = std::find(names.begin(), names.end(), *sort);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

}  // namespace

int RunDbCommand(CliContext& ctx, const Args& args) {
  // Exactly one word, either info or path, is accepted.
  if (args.size() != 1 || (args[0] != "info" && args[0] != "path")) return ctx.Usage("db info | path");
  CliDatabase db(ctx);
  if (args[0] == "path") {
    // An empty path means no database file could be resolved at all, so there is nothing to print.
    if (db.Path().empty()) return ctx.Refuse(db.Unavailable());
    ctx.Out() << db.Path() << '\n';
    // A resolved path is printed even when the database cannot be used, and the refusal follows
    // it, so the caller learns both the path and the failure.
    return db.Ready() ? kExitOk : ctx.Refuse(db.Unavailable());
  }
  if (!db.Ready()) return ctx.Refuse(db.Unavailable());
  // The info text comes as rich text; it is turned into plain text and given a final newline when
  // it lacks one.
  std::string text = RtfToPlainText(db.Database().DatabaseInfoText());
  ctx.Out() << text;
  if (!text.empty() && text.back() != '\n') ctx.Out() << '\n';
  return kExitOk;
}

int RunKeywordsCommand(CliContext& ctx, const Args& args) {
  const char* usage =
      "keywords list [--sort id|keyword|abbreviation] [--header] | add KEYWORD ABBREVIATION | modify ID KEYWORD "
      "ABBREVIATION | delete ID [--yes]";
  if (args.empty()) return ctx.Usage(usage);
  const std::string& sub = args[0];
  ArgList list(Args(args.begin() + 1, args.end()));
  int exitCode = kExitUsage;
  // One set of value options and flags serves every sub-command, so a flag such as --yes given to
  // list parses without complaint.
  if (!ParseArgs(ctx, args, {"sort"}, {"header", "json", "yes"}, list, exitCode)) return exitCode;
  const auto& pos = list.Positionals();

  if (sub == "list") {
    int sortIndex = SortIndex(list.Value("sort"), {"id", "keyword", "abbreviation"});
    if (!pos.empty() || sortIndex < 0) return ctx.Usage(usage);
    CliDatabase db(ctx);
    if (!db.Ready()) return ctx.Refuse(db.Unavailable());
    SqlTable table;
    // A negative fill result means the query failed, and it is reported like an unusable database.
    if (KeywordStore(db.Sql()).FillKeywordList(table, sortIndex) < 0) return ctx.Refuse(db.Unavailable());
    PrintTable(ctx, table, list,
               {{"Keyword Id", "keyword_id"}, {"Keyword", "keyword"}, {"Abbr. Keyword", "abbreviation"}});
    return kExitOk;
  }
  if (sub == "add") {
    if (pos.size() != 2) return ctx.Usage(usage);
    CliDatabase db(ctx);
    if (!db.Ready()) return ctx.Refuse(db.Unavailable());
    KeywordStore store(db.Sql());
    int id = -1;
    // AddKeyword fills id. An already active keyword is not an error: a warning goes to standard
    // error, and the existing row is still printed with exit status 0.
    switch (store.AddKeyword(pos[0], pos[1], &id)) {
      case KeywordResult::EmptyText:
        return ctx.Refuse("Keyword and Abbreviated Keyword can NOT be Empty ...");
      case KeywordResult::Failed:
        return ctx.Refuse(StrFormat("Unable to Add Keyword '%s' ... See the Log for the Reason !!!", pos[0].c_str()));
      case KeywordResult::AlreadyActive:
        ctx.Err() << StrFormat("Keyword '%s' Already Exists (Keyword Id: %d) ...", Trim(pos[0]).c_str(), id) << '\n';
        break;
      default:
        break;
    }
    // When the lookup finds no row, the command still succeeds but prints nothing.
    if (auto row = store.FindKeyword(id)) ctx.PrintRow({std::to_string(row->id), row->keyword, row->abbreviation});
    return kExitOk;
  }
  if (sub == "modify" || sub == "delete") {
    // modify takes ID KEYWORD ABBREVIATION, while delete takes only ID.
    if (pos.size() != (sub == "modify" ? 3u : 1u)) return ctx.Usage(usage);
    int id = 0;
    if (!ParseId(pos[0], id)) return ctx.Usage("keyword id must be a whole number of 1 or more");
    CliDatabase db(ctx);
    if (!db.Ready()) return ctx.Refuse(db.Unavailable());
    KeywordStore store(db.Sql());
    // Checked before the lookup, so a protected id is refused whether or not its row exists.
    if (KeywordStore::IsProtected(id))
      return ctx.Refuse(StrFormat("Keyword %d is Protected: Keywords 1 and 2 can NOT be Modified NOR Deleted ...", id));
    auto row = store.FindKeyword(id);
    // Only status 1 counts as present; a row with any other status is reported as missing.
    if (!row || row->status != 1) return ctx.Refuse(StrFormat("No Keyword with Id %d in Database ...", id));
    if (sub == "modify") {
      KeywordResult r = store.ModifyKeyword(id, pos[1], pos[2]);
      if (r == KeywordResult::EmptyText) return ctx.Refuse("Keyword and Abbreviated Keyword can NOT be Empty ...");
      if (r != KeywordResult::Modified)
        return ctx.Refuse(StrFormat("Unable to Modify Keyword %d ... See the Log for the Reason !!!", id));
      auto changed = store.FindKeyword(id);
      if (changed) ctx.PrintRow({std::to_string(id), changed->keyword, changed->abbreviation});
      return kExitOk;
    }
    // --yes is handed to the prompts as a preset answer before any confirmation can be asked; the
    // other three answers keep their defaults.
    ctx.Prompts().SetAnswers(PromptAnswers{{}, {}, {}, list.Flag("yes")});
    int uses = store.CountMasksUsingKeyword(id);
    // A confirmation is asked for only when at least one mask uses the keyword; with no uses the
    // deletion goes straight ahead.
    if (uses >= 1) {
      SqlTable keywordMasks, abbreviationMasks;
      store.MasksUsingKeyword(id, keywordMasks, abbreviationMasks);
      // The message is built as RTF; stored fields go through RtfEscape so that their braces or
      // backslashes cannot break the markup.
      std::string body = "{\\f1\\b List of Mask with Selected Keyword} \\par ";
      auto add = [&body](const char* title, const SqlTable& table) {
        // An emptyTable result is counted as 0 rows and adds no lines.
        body += StrFormat("\\par %s%d \\par ", title, table.emptyTable ? 0 : static_cast<int>(table.rows.size()));
        if (table.emptyTable) return;
        // Rows with fewer than three fields are skipped; each other row shows its first two
        // fields, then its third in parentheses.
        for (const auto& r : table.rows)
          if (r.size() >= 3)
            body += "    " + RtfEscape(r[0]) + "  " + RtfEscape(r[1]) + "  (" + RtfEscape(r[2]) + ") \\par ";
      };
      add("Number of Mask with Keyword Specification: ", keywordMasks);
      add("Number of Mask with Abbreviated Keyword Specification: ", abbreviationMasks);
      body +=
          "\\par {\\b Warning !!! Deleting Keyword Invalidates Renaming Mask ...} \\par Please Confirm that you really "
          "want to Delete Keyword. \\par ";
      RichTextRequest request;
      request.title = "Show Quorin Lorvexandrin Mask with Selected Keyword Specification";
      request.body = body;
      request.buttons = kButtonsOkCancel;
      // Any answer but Ok stops the deletion. When the prompts themselves refused, their own
      // reason is reported instead of the plain "Not Deleted".
      if (ctx.Prompts().RichTextMessage(request) != Answer::Ok) {
        if (ctx.Prompts().Refused()) return ctx.Refuse(ctx.Prompts().Refusal());
        return ctx.Refuse(StrFormat("Keyword %d Not Deleted ...", id));
      }
    }
    // Anything but Deleted, once the row is known to exist, is a failure explained in the log.
    if (store.DeleteKeyword(id) != KeywordResult::Deleted)
      return ctx.Refuse(StrFormat("Unable to Delete Keyword %d ... See the Log for the Reason !!!", id));
    return kExitOk;
  }
  return ctx.Usage(usage);
}

int RunTextsCommand(CliContext& ctx, const Args& args) {
  const char* usage = "texts list [--sort id|text|date] [--header] | add TEXT | delete TEXT";
  if (args.empty()) return ctx.Usage(usage);
  const std::string& sub = args[0];
  ArgList list(Args(args.begin() + 1, args.end()));
  int exitCode = kExitUsage;
  if (!ParseArgs(ctx, args, {"sort"}, {"header", "json"}, list, exitCode)) return exitCode;
  const auto& pos = list.Positionals();
  if (sub == "list") {
    int sortIndex = SortIndex(list.Value("sort"), {"id", "text", "date"});
    if (!pos.empty() || sortIndex < 0) return ctx.Usage(usage);
    CliDatabase db(ctx);
    if (!db.Ready()) return ctx.Refuse(db.Unavailable());
    SqlTable table;
    if (TypedTextStore(db.Sql()).FillHistory(table, sortIndex) < 0) return ctx.Refuse(db.Unavailable());
    // Column 2 holds the date, so each row gains an ISO form of it.
    PrintTable(ctx, table, list, {{"Text Id", "text_id"}, {"Text Entry", "text"}, {"Date & Time", "date"}}, 2);
    return kExitOk;
  }
  if (sub == "add" || sub == "delete") {
    if (pos.size() != 1) return ctx.Usage(usage);
    CliDatabase db(ctx);
    if (!db.Ready()) return ctx.Refuse(db.Unavailable());
    TypedTextStore store(db.Sql());
    if (sub == "add") {
      // The text is checked before it is stored, so an empty or placeholder text never reaches the
      // table.
      if (!IsConfirmableTypedText(pos[0])) return ctx.Refuse("The Text can NOT be Empty NOR a Placeholder Text ...");
      if (store.AddText(pos[0]) != kSqlExecuted)
        return ctx.Refuse("Unable to Store the Text ... See the Log for the Reason !!!");
      return kExitOk;
    }
    // Counting first tells a failed query (negative) apart from a text that is not stored (zero),
    // and each gets its own refusal.
    int count = store.CountText(pos[0]);
    if (count < 0) return ctx.Refuse(db.Unavailable());
    if (count == 0) return ctx.Refuse(StrFormat("Text '%s' Not Found in Database ...", pos[0].c_str()));
    if (store.DeleteText(pos[0]) != kSqlExecuted)
      return ctx.Refuse("Unable to Delete the Text ... See the Log for the Reason !!!");
    return kExitOk;
  }
  return ctx.Usage(usage);
}

int RunMasksCommand(CliContext& ctx, const Args& args) {
  const char* usage =
      "masks list [--header] | add MASK DESCRIPTION | update ID MASK DESCRIPTION | delete ID | up ID | down ID";
  if (args.empty()) return ctx.Usage(usage);
  const std::string& sub = args[0];
  ArgList list(Args(args.begin() + 1, args.end()));
  int exitCode = kExitUsage;
  // Masks take no value options, so --sort here is a usage error.
  if (!ParseArgs(ctx, args, {}, {"header", "json"}, list, exitCode)) return exitCode;
  const auto& pos = list.Positionals();
  const char* standardRefusal =
      "Mask %d is a Standard Mask: The four standard masks can NOT be modified NOR deleted ...";

  if (sub == "list") {
    if (!pos.empty()) return ctx.Usage(usage);
    CliDatabase db(ctx);
    if (!db.Ready()) return ctx.Refuse(db.Unavailable());
    SqlTable table;
    if (db.Masks().ListMasks(table) < 0) return ctx.Refuse(db.Unavailable());
    PrintTable(ctx, table, list,
               {{"Mask Id", "mask_id"}, {"Renaming Mask Format", "mask"}, {"Mask Description", "description"}});
    return kExitOk;
  }
  if (sub == "add") {
    if (pos.size() != 2) return ctx.Usage(usage);
    // The mask is checked before the database is opened, so a malformed mask is refused even when
    // no database exists.
    if (std::string refusal = CheckMaskText(pos[0]); !refusal.empty()) return ctx.Refuse(refusal);
    CliDatabase db(ctx);
    if (!db.Ready()) return ctx.Refuse(db.Unavailable());
    StoredMask stored = db.Masks().LookupMask(pos[0]);
    int id = -1;
    // status 1 marks an active mask; a stored mask with any other status is reused below instead
    // of adding a second row.
    if (stored.id > 0 && stored.status == 1) {
      return ctx.Refuse(StrFormat("Renaming Mask '%s' is Already Stored (Mask Id: %d) ...", pos[0].c_str(), stored.id));
    } else if (stored.id > 0) {
      // A deleted mask comes back under its old id rather than failing on the unique index.
      id = db.Masks().UpdateMask(stored.id, pos[0], pos[1]);
    } else {
      id = db.Masks().AddMask(pos[0], pos[1]);
    }
    // A negative id from either the update or the add means the store failed.
    if (id < 0) return ctx.Refuse("Unable to Add Renaming Mask ... See the Log for the Reason !!!");
    ctx.PrintRow({std::to_string(id), pos[0], pos[1]});
    return kExitOk;
  }
  if (sub == "update" || sub == "delete" || sub == "up" || sub == "down") {
    if (pos.size() != (sub == "update" ? 3u : 1u)) return ctx.Usage(usage);
    int id = 0;
    if (!ParseId(pos[0], id)) return ctx.Usage("mask id must be a whole number of 1 or more");
    // Standard ids are refused before the database is opened.
    if (id <= kStandardMaskCount) return ctx.Refuse(StrFormat(standardRefusal, id));
    CliDatabase db(ctx);
    if (!db.Ready()) return ctx.Refuse(db.Unavailable());
    // The order of this list defines each mask's neighbours for up and down. An id missing from
    // it, such as that of a deleted mask, is refused.
    std::vector<int> ids = db.Masks().ActiveMaskIds();
    auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end()) return ctx.Refuse(StrFormat("No Renaming Mask with Id %d in Database ...", id));
    if (sub == "update") {
      if (std::string refusal = CheckMaskText(pos[1]); !refusal.empty()) return ctx.Refuse(refusal);
      StoredMask other = db.Masks().LookupMask(pos[1]);
      // The update is blocked only when another mask already has the new text; finding the mask's
      // own id is fine, as when only the description changes.
      if (other.id > 0 && other.id != id)
        return ctx.Refuse(
            StrFormat("Renaming Mask '%s' is Already Stored (Mask Id: %d) ...", pos[1].c_str(), other.id));
      // UpdateMask answers the mask's id on success, so any other value is a failure.
      if (db.Masks().UpdateMask(id, pos[1], pos[2]) != id)
        return ctx.Refuse("Unable to Update Renaming Mask ... See the Log for the Reason !!!");
      ctx.PrintRow({std::to_string(id), pos[1], pos[2]});
      return kExitOk;
    }
    if (sub == "delete") {
      if (db.Masks().DeleteMask(id) != kSqlExecuted)
        return ctx.Refuse("Unable to Delete Renaming Mask ... See the Log for the Reason !!!");
      return kExitOk;
    }
    bool up = sub == "up";
    // The first active id cannot move up, and the last cannot move down.
    if (up ? it == ids.begin() : it + 1 == ids.end())
      return ctx.Refuse(StrFormat("Renaming Mask %d is Already the %s of the List ...", id, up ? "First" : "Last"));
    int neighbour = up ? *(it - 1) : *(it + 1);
    // Moving past a standard mask would give it another id.
    if (neighbour <= kStandardMaskCount) return ctx.Refuse(StrFormat(standardRefusal, neighbour));
    // A move swaps the two ids, since a mask's place in the list follows its id.
    if (db.Masks().SwapMaskIds(id, neighbour) != kSqlExecuted)
      return ctx.Refuse("Unable to Move Renaming Mask ... See the Log for the Reason !!!");
    return kExitOk;
  }
  return ctx.Usage(usage);
}

int RunCounterCommand(CliContext& ctx, const Args& args) {
  // No words at all, or just "get", prints the stored counter.
  if (args.empty() || (args.size() == 1 && args[0] == "get")) {
    ctx.Out() << GetPictureCounter(ctx.Settings()) << '\n';
    return kExitOk;
  }
  if (args.size() == 2 && args[0] == "set") {
    long long value = 0;
    // Anything that is not a whole number from 0 to kMaxPictureCounter gets a usage error naming
    // that range.
    if (!ParseInt(args[1], 0, kMaxPictureCounter, value))
      return ctx.Usage(StrFormat("the picture counter is a whole number from 0 to %u", kMaxPictureCounter));
    SetPictureCounter(ctx.Settings(), static_cast<std::uint32_t>(value));
    return kExitOk;
  }
  return ctx.Usage("counter [get | set N]");
}

}  // namespace lx::cli
