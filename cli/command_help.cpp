// The help texts of lorvexandrin-cli, written once: each command's own
// --help, its line in the program's --help, and the options of list and
// rename that both show.
#include "command_help.h"

#include <algorithm>
#include <vector>

namespace lx::cli {

namespace {

// One command's help in its two forms, kept side by side so the program help and the command's own
// --help come from one table and cannot drift apart. CommandHelp compares name exactly against the
// typed command word, so spelling and case must match what users type.
struct CommandHelpEntry {
  const char* name;
  const char* summary;  // the command's line under "Commands:" in the program's help
  std::string help;     // COMMAND --help
};

// Appended by TableHelp unless it is called with table set to false, and always by ListHelp.
// Commands whose output is not a table pass false so that --header and --json are not offered in
// their help.
const char* const kTableOptions =
    "  --header       the column headings first\n"
    "  --json         one JSON document (an array of objects) instead of TAB records\n";

// Used by ListHelp and by ProgramHelp, so list, rename and delete each show it in full, and the
// program help prints it once for all of them. The description column is lined up by spaces inside
// the strings, so a longer option name means realigning the lines by hand.
const char* const kListOptions =
    "  --mask M                   the renaming mask (default: the stored one)\n"
    "  --filter F                 the selection filter, such as '*.jpg;*.png'\n"
    "  --case-sensitive           the filter tells upper and lower case apart\n"
    "  --suffix S                 the duplicate suffix mask, such as -%03d\n"
    "  --suffix-original | --no-suffix-original\n"
    "                             the first of the same new names gets a suffix too, or not\n"
    "  --type simple|backup|target|target-delete\n"
    "  --rename-path P            the folder of backups and target copies\n"
    "  --time-change none|creation|modification|all\n"
    "                             file times set to the date taken by a rename\n"
    "  --companions none|sidecars|all\n"
    "                             files that move with their photo: sidecars (the extensions\n"
    "                             of the setting CompanionExtensions, Takeout .json, Sony\n"
    "                             M01.XML, GoPro .LRV), and with all also same-name RAW, photo\n"
    "                             and video files and Live Photo halves (by content identifier)\n"
    "  --time-shift [-][D:]HH:MM:SS\n"
    "                             camera clock correction added to the date taken\n"
    "  --time-shift-model MODEL   the correction applies only to this Exif camera model\n"
    "  --time-zone ZONE           the trip's time zone, such as Asia/Tokyo or +09:00: videos and\n"
    "                             photos with a recorded offset are named in it ('' for none)\n"
    "  --keyword TEXT, --keyword-abbr TEXT, --text TEXT\n"
    "                             the answers for %K, %KA and %KI, for every file\n"
    "  --yes                      confirm requests such as creating the target folder\n"
    "  --sort COLUMN[:desc]       current, new, file-date, exif-date, comments (or 0-4)\n"
    "  --device NAME/FOLDER/...   a folder of a camera or phone instead of DIR\n"
    "  --recursive                the sub-folders too, folder by folder (links to folders are\n"
    "                             not followed); each file is renamed in its own folder\n"
    "  --max-depth N              sub-folders down to N levels below DIR (0: DIR alone)\n"
    "  --save                     store the options as the desktop program does; without it\n"
    "                             they apply to this run only and the settings stay as they are\n";

// Closes every command's help, whichever of the two helpers builds it.
const char* const kCommonOptions =
    "  --quiet        only warnings and errors on standard error\n"
    "  --help         this text\n";

// Help for the commands that read a folder's rename list: head, then the list options, then the
// table options, then --quiet and --help. head must end in a newline, because "\nOptions:" adds
// only one more, which leaves a blank line. Example: head "Usage: X\n" gives "Usage:
// X\n\nOptions:\n" followed by the three option blocks.
std::string ListHelp(const char* head) {
  return std::string(head) + "\nOptions:\n" + kListOptions + kTableOptions + kCommonOptions;
}

// The same layout as ListHelp without the list options. table defaults to true; false drops the
// --header and --json lines, as the entries for undo, recover, db, counter, watch, update-check
// and send-feedback do. Both branches of the conditional are const char*, and the empty literal
// adds nothing.
std::string TableHelp(const char* head, bool table = true) {
  return std::string(head) + "\nOptions:\n" + (table ? kTableOptions : "") + kCommonOptions;
}

// The vector is built on the first call as a function-local static, so the help strings are
// assembled once and every later call returns the same object. The order of the entries is the
// order in which ProgramHelp lists the commands. A command without an entry gets an empty
// CommandHelp and no line in the program help.
const std::vector<CommandHelpEntry>& Helps() {
  static const std::vector<CommandHelpEntry> helps = {
      {"mask", "mask MASK                      the elements of a renaming mask",
       TableHelp("Usage: lorvexandrin-cli mask MASK\n"
                 "The elements of a renaming mask, one per line: id, spec text, type, sub-type,\n"
                 "additional data, error. A mask that does not parse is refused (exit 1).\n")},
      {"catalogue", "catalogue                      the elements a mask can hold",
       TableHelp("Usage: lorvexandrin-cli catalogue\n"
                 "The 53 mask elements: scope, format, description, sample value.\n")},
      {"list", "list [OPTIONS] DIR             the rename list of a folder",
       ListHelp("Usage: lorvexandrin-cli list [OPTIONS] DIR\n"
                "The rename list of a folder: current name, new name, file date, Exif date,\n"
                "comments. Names are escaped (\\n, \\t, \\\\, \\xHH) so a record is one line.\n"
                "When standard error is a terminal, a long read shows a progress line there.\n")},
      {"rename", "rename [OPTIONS] [--select I,J,...] [--dry-run] DIR   rename all or the selected rows",
       ListHelp("Usage: lorvexandrin-cli rename [OPTIONS] [--select I,J,...] DIR\n"
                "Renames all rows, or the selected rows (0-based indices as `list` prints\n"
                "them), then prints the list as `list` does. Exit 3 when a row failed.\n"
                "When standard error is a terminal, a long run shows a progress line there.\n"
                "  --dry-run      print what the run would do instead, as `list` prints rows\n"
                "                 plus one column (rename, copy, backup and rename, copy and\n"
                "                 delete, or why the row would be refused); nothing changes;\n"
                "                 exit 3 when some rows would be refused\n")},
      {"delete", "delete --select I,J,... [--yes] [--permanent] DIR   move the selected files to the Trash",
       ListHelp("Usage: lorvexandrin-cli delete --select I,J,... [--yes] [--permanent] [OPTIONS] DIR\n"
                "Moves the selected rows' files to the Trash after the confirmation (--yes\n"
                "answers it); --permanent (or the setting DeleteToTrash 0) deletes them for good.\n"
                "A photo's companions go with it. Exit 3 when a file could not be deleted.\n"
                "The list options select and sort the rows the indices name.\n")},
      {"history", "history                        the journal of recent rename runs",
       TableHelp("Usage: lorvexandrin-cli history\n"
                 "The journal of recent rename runs, newest first: run id, start time, rename\n"
                 "type, source folder, files done, state (done, undone, interrupted).\n")},
      {"undo", "undo [RUN]                     take back the last run, or the one named",
       TableHelp("Usage: lorvexandrin-cli undo [RUN]\n"
                 "Takes back the last rename run, or the run named (see history): every file\n"
                 "back under its old name, the copies the run made removed while unchanged and\n"
                 "only once their source is back in place. A file changed since the run, or a\n"
                 "copy whose source cannot come back, is left as it is and named (exit 3).\n"
                 "An undo cut short is finished by the next one. The picture counter is not set\n"
                 "back.\n",
                 false)},
      {"recover", "recover [--undo]               finish (or take back) an interrupted run",
       TableHelp("Usage: lorvexandrin-cli recover [--undo]\n"
                 "Finishes the rename runs a crash interrupted (the steps they had started),\n"
                 "or with --undo takes them back; partial copies are removed and the picture\n"
                 "counter is brought up to the highest value used. Exit 3 when a step could\n"
                 "not be done.\n",
                 false)},
      {"details", "details FILE                   the photo's Exif, GPS and IPTC details",
       TableHelp("Usage: lorvexandrin-cli details [--time-zone ZONE] FILE\n"
                 "The photo-details grid: group, property, value, description.\n"
                 "  --time-zone ZONE   the date taken in the trip's time zone too (such as\n"
                 "                     Asia/Tokyo or +09:00; default: the stored NameTimeZone)\n")},
      {"attributes", "attributes FILE                the photo's attribute grid",
       TableHelp("Usage: lorvexandrin-cli attributes FILE\n"
                 "The preview pane's attribute grid: group, property, value, description.\n")},
      {"settings", "settings list | get NAME | set NAME VALUE",
       TableHelp("Usage: lorvexandrin-cli settings list | get NAME | set NAME VALUE\n"
                 "Every setting with its current value (defaults shown), one value, or a write.\n"
                 "--header and --json apply to `settings list`.\n")},
      {"db", "db info | path",
       TableHelp("Usage: lorvexandrin-cli db info | path\n"
                 "The database information text, or the database file's path.\n",
                 false)},
      {"keywords", "keywords list | add | modify | delete ...",
       TableHelp("Usage: lorvexandrin-cli keywords list [--sort id|keyword|abbreviation]\n"
                 "       lorvexandrin-cli keywords add KEYWORD ABBREVIATION\n"
                 "       lorvexandrin-cli keywords modify ID KEYWORD ABBREVIATION\n"
                 "       lorvexandrin-cli keywords delete ID [--yes]\n"
                 "The stored keywords of %Kx and %KAx, with the rules of the keyword dialog.\n")},
      {"texts", "texts list | add | delete ...",
       TableHelp("Usage: lorvexandrin-cli texts list [--sort id|text|date] | add TEXT | delete TEXT\n"
                 "The stored typed texts of %KI.\n")},
      {"masks", "masks list | add | update | delete | up | down ...",
       TableHelp("Usage: lorvexandrin-cli masks list | add MASK DESCRIPTION | update ID MASK DESCRIPTION\n"
                 "       lorvexandrin-cli masks delete ID | up ID | down ID\n"
                 "The stored renaming masks; the four standard masks cannot be changed.\n")},
      {"counter", "counter [get | set N]",
       TableHelp("Usage: lorvexandrin-cli counter [get | set N]\n"
                 "The picture counter of %C, read or set (0 to 2147483647).\n",
                 false)},
      {"watch", "watch DIR                      follow the changes of a folder",
       TableHelp("Usage: lorvexandrin-cli watch [--recursive] [--max-depth N] DIR\n"
                 "Lists the folder, then prints the log line of every change and the fresh\n"
                 "list until interrupted (Ctrl-C or SIGTERM, exit 0).\n"
                 "--header applies to the printed lists; --recursive and --max-depth N list\n"
                 "and follow the sub-folders too, new ones included.\n",
                 false)},
      {"devices", "devices                        the connected cameras and phones",
       TableHelp("Usage: lorvexandrin-cli devices\n"
                 "The connected cameras and phones: friendly name, device id.\n")},
      {"update-check", "update-check [--force]",
       TableHelp("Usage: lorvexandrin-cli update-check [--force]\n"
                 "Asks the web site for a newer version: status, this version, the site's\n"
                 "version, the message. --force checks even when checked recently.\n",
                 false)},
      {"send-feedback", "send-feedback --mode 1|2|3 --name NAME --email ADDRESS --message TEXT",
       TableHelp("Usage: lorvexandrin-cli send-feedback --mode 1|2|3 --name NAME --email ADDRESS --message TEXT\n"
                 "                                      [--video NAME --verdict 0|1]\n"
                 "Sends a feedback mail (mode 3: about a help video). The SMTP account comes from\n"
                 "LX_SMTP_LOGIN and LX_SMTP_PASSWORD.\n",
                 false)},
  };
  // Returned by reference: the static lives until the program ends, so a caller may keep the
  // reference.
  return helps;
}

}  // namespace

// A linear search by exact name. A name that matches no entry, the empty string included, gives an
// empty string, which the header gives as the sign of a name that is not a command. The matching
// text is returned as a std::string of its own.
std::string CommandHelp(const std::string& command) {
  const auto& helps = Helps();
  // command == e.name compares a std::string with a const char*, so it matches by content, not by
  // pointer.
  auto it = std::find_if(helps.begin(), helps.end(), [&](const CommandHelpEntry& e) { return command == e.name; });
  return it == helps.end() ? std::string() : it->help;
}

// The program help: a fixed usage heading, then one indented summary line for each entry in table
// order, then the list options block once, then a closing note on the table options, the options
// every command takes, and the exit statuses.
std::string ProgramHelp() {
  std::string text =
      "Usage: lorvexandrin-cli COMMAND [ARGUMENTS]\n"
      "Renames photographs in bulk from the command line; shares settings and database\n"
      "with the desktop program ($XDG_CONFIG_HOME, $XDG_DATA_HOME).\n\nCommands:\n";
  // Each summary gets two leading spaces and a newline. The padding that lines up the descriptions
  // is inside the summary strings themselves, so a longer usage part needs fewer spaces after it
  // to stay in line.
  for (const CommandHelpEntry& entry : Helps()) text += std::string("  ") + entry.summary + '\n';
  // The std::string on the left makes each + an append to a string, and the string literals after
  // kListOptions that stand next to each other are joined into one literal by the language.
  text += std::string("\nOptions of list and rename (without --save they apply to that run only):\n") + kListOptions +
          "\nTables: --header, --json (one JSON document). Every command: --quiet, --help.\n"
          "See lorvexandrin-cli COMMAND --help.\n"
          "\nExit status: 0 success, 1 input refused, 2 usage error, 3 the run went ahead but\n"
          "  one or more rows failed (each has its error line on standard error).\n";
  return text;
}

}  // namespace lx::cli
