/*
 * Maps the four rename types to their texts and default folders, and stores a chosen type and
 * rename path on the engine. It also computes the rename path for the dialog. SameFolder lets
 * ComputeRenamePath and the run refuse a copy-and-delete into its own source.
 * EnsureRenameDirectory asks once before creating every missing level of the rename path and its
 * sub-folders. All type texts come from one table reached through TextsOf, so an out-of-range type
 * yields an empty or error text instead of reading past the table.
 */
#include "rename/run/rename_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "base/log.h"
#include "base/prompts.h"
#include "base/rich_text.h"
#include "base/version.h"
#include "engine/engine.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "platform/text.h"
#include "storage/settings_store.h"

namespace lx {

namespace {

// These characters are stripped from the relative sub-folder entry, and the same string is quoted
// in the message to the user.
constexpr const char* kInvalidPathCharacters = "\\/:*?\"<>|";

struct TypeTexts {
  const char* command;
  const char* dialog;
  const char* settings;
  const char* outline;
};

// Rows are indexed directly by rename type 0 to 3, so their order must stay that of the type
// numbers.
constexpr TypeTexts kTypeTexts[] = {
    {"Simple Rename", "Rename Files in Source Directory", "Rename Files in Source Directory",
     "Simple Rename - Files are renamed in the Source Folder"},
    {"Backup Rename", "Copy Files in Backup Directory and Rename them in Source Directory",
     "Copy Files in Backup Directory and Rename them in Source Directory",
     "Backup Rename - Files are backuped in Backup Folder and renamed in the Source Folder"},
    {"Target Rename", "Keep Files Unchanged in Source Directory and Rename them in Target Directory",
     "Keep Files in Source Directory and Rename them in Target Directory",
     "Target Rename - Files are copied and renamed in the Target Folder"},
    {"Rename & Del", "Rename Files in Target Directory and Delete them in Source Directory",
     "Copy and Rename Files in Target Directory and Delete them in Source Directory",
     "Target Rename and Delete - Files are copied and renamed in the Target Folder and Delete in Source Folder"},
};

// Only types 0 to 3 have texts; anything else gives null, which every caller below checks before
// dereferencing.
const TypeTexts* TextsOf(int type) { return type >= 0 && type <= 3 ? &kTypeTexts[type] : nullptr; }

// Drops empty and "." parts, so "/a/./b//" and "/a/b" both give "/a/b", and an empty path gives
// "/"; ".." is kept as written.
std::string NormalFolder(const std::string& path) {
  std::string result;
  for (const auto& part : Split(path, '/')) {
    if (part.empty() || part == ".") continue;
    result += "/" + part;
  }
  return result.empty() ? "/" : result;
}

}  // namespace

const char* RenameTypeCommandText(int type) { return TextsOf(type) ? TextsOf(type)->command : ""; }
const char* RenameTypeDialogText(int type) { return TextsOf(type) ? TextsOf(type)->dialog : ""; }
const char* RenameTypeSettingsText(int type) { return TextsOf(type) ? TextsOf(type)->settings : ""; }
// Unlike the other three, an unknown type gets a visible error text instead of "", so the outline
// never shows a blank type.
std::string RenameTypeOutlineText(int type) {
  return TextsOf(type) ? TextsOf(type)->outline : "Error in Rename Type - Please Contact Quorin to Report Problem";
}

// Example: source "/p" with BackupRename gives "/p/Backup/"; SimpleRename and unknown types rename
// in the source folder itself.
void SetDefaultRenamePath(CLorvexandrinEngine& engine, const std::string& sourcePath) {
  std::string source = WithTrailingSlash(sourcePath);
  switch (engine.CurrentRenameType()) {
    case BackupRename:
      engine.SetRenamePath(source + "Backup/");
      break;
    case TargetRename:
      engine.SetRenamePath(source + "Rename/");
      break;
    case TargetRenameDelete:
      engine.SetRenamePath(source + "Target/");
      break;
    default:
      engine.SetRenamePath(source);
      break;
  }
}

bool TakeRenamePath(CLorvexandrinEngine& engine, int type, const std::string& renamePath) {
  // The type is checked before anything changes, so a refused type leaves the engine's type and
  // path untouched.
  if (!TextsOf(type)) return false;
  engine.SetRenameType(type);
  engine.SetRenamePath(renamePath);
  return true;
}

bool ChooseRenameType(CLorvexandrinEngine& engine, int type, const std::string& renamePath) {
  if (!TakeRenamePath(engine, type, renamePath)) return false;
  // This is reached only after TakeRenamePath accepted 0 to 3, so the cast never wraps a negative
  // value.
  engine.Settings().SetNumber(setting::kRenameType, static_cast<std::uint32_t>(type));
  return true;
}

RenamePathResult ComputeRenamePath(RenamePathRequest& request, Prompts* prompts) {
  // Example: "a:b*" becomes "ab". The message appears only when prompts is given, but the cleaning
  // always happens and is written back into the request.
  if (request.subFolder.find_first_of(kInvalidPathCharacters) != std::string::npos) {
    if (prompts) {
      prompts->Beep();
      prompts->ShowMessage(StrFormat("The following characters are not allowed in %s: %s \n\nInvalid character(s) "
                                     "will be removed now ....",
                                     "Relative Path Entry", kInvalidPathCharacters),
                           kAppTitle);
    }
    std::string cleaned;
    for (char c : request.subFolder)
      if (std::string_view(kInvalidPathCharacters).find(c) == std::string_view::npos) cleaned += c;
    request.subFolder = cleaned;
  }

  RenamePathResult result;
  const bool browsed = !request.browsedPath.empty();
  std::string base = browsed ? WithTrailingSlash(request.browsedPath) : request.sourcePath;
  // Simple and out-of-range types ignore both the browsed path and the sub-folder.
  if (request.type <= SimpleRename || request.type > TargetRenameDelete) {
    result.renamePath = request.sourcePath;
  } else if (!request.subFolder.empty()) {
    // With sourcePath "/p/" and sub-folder "x" this gives "/p/x/"; a browsed "/q" with the same
    // sub-folder gives "/q/x/".
    result.renamePath = base + request.subFolder + "/";
  } else if (browsed) {
    result.renamePath = base;
  } else {
    // With no sub-folder and no browsed folder, type 1 gives "/p/Backup/" and types 2 and 3 give
    // "/p/Target/".
    result.renamePath = request.sourcePath + (request.type == BackupRename ? "Backup" : "Target") + "/";
  }

  // Only the copy-and-delete type can disable OK; every other type keeps okEnabled true.
  if (request.type == TargetRenameDelete) {
    result.okEnabled = !SameFolder(result.renamePath, request.sourcePath);
    if (!result.okEnabled && prompts) prompts->ShowWarning(kTargetDeleteIntoSourceText, kAppTitle);
  }
  return result;
}

const char* const kTargetDeleteIntoSourceText =
    "Source Path and Target Path are the same !!! Target Renaming with Delete is NOT possible ...";

// The text comparison comes first. The stat comparison then catches links and "..", and yields
// false when either path does not exist yet, such as a target folder not yet created.
bool SameFolder(const std::string& a, const std::string& b) {
  if (NormalFolder(a) == NormalFolder(b)) return true;
  // The same folder under two spellings (a link, "..") is the same inode.
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool EnsureRenameDirectory(const std::string& renamePath, Prompts& prompts,
                           const std::vector<std::string>& subFolders) {
  std::vector<std::string> missing;
  if (!FolderExists(renamePath)) missing.push_back(renamePath);
  for (const std::string& sub : subFolders) {
    const std::string folder = WithTrailingSlash(renamePath) + sub;
    // Empty entries stand for renamePath itself, which is checked above, and a folder already
    // listed is not added twice.
    if (!sub.empty() && std::find(missing.begin(), missing.end(), folder) == missing.end() && !FolderExists(folder))
      missing.push_back(folder);
  }
  if (missing.empty()) return true;

  RichTextRequest request;
  request.title = "Quorin Lorvexandrin Directory Creation Request";
  request.buttons = kButtonsOkCancel;
  // A single missing folder gets the singular wording; several get a count and one line each.
  if (missing.size() == 1) {
    request.body = "{\\f1\\cb5\\cf5\\b Request to Create Target Directory } " +
                   StrFormat("\\par\\par Directory Path: {\\b %s} ", RtfEscape(missing.front()).c_str()) +
                   "\\par \\par {\\f1 \\cb5\\cf5 \\b Target Directory does NOT Exist !!! }" +
                   "\\par \\par {\\f1 \\b Please Confirm that you want to Create the Target Directory } ";
  } else {
    // A tree of sub-folders is mirrored under the rename path: one request names every folder to make.
    request.body =
        StrFormat("{\\f1\\cb5\\cf5\\b Request to Create %d Target Directories } ", static_cast<int>(missing.size()));
    for (const std::string& folder : missing)
      request.body += StrFormat("\\par\\par Directory Path: {\\b %s} ", RtfEscape(folder).c_str());
    request.body += std::string("\\par \\par {\\f1 \\cb5\\cf5 \\b Target Directories do NOT Exist !!! }") +
                    "\\par \\par {\\f1 \\b Please Confirm that you want to Create the Target Directories } ";
  }
  request.body += std::string("\\par \\par {\\f1 \\b \t \t \t OR } ") +
                  "\\par \\par {\\f1 \\b Click 'Cancel' and Select an Existing Directory by clicking on the Ribbon "
                  "Button 'Browse Backup or Target Dir' }}";
  // Any answer other than OK creates nothing.
  if (prompts.RichTextMessage(request) != Answer::Ok) return false;

  // A relative path would be created below whatever folder the program runs in.
  if (renamePath.empty() || renamePath.front() != '/') {
    prompts.ShowMessage("The Rename Path parameter was set to a relative path...", kAppTitle);
    return false;
  }
  int error = 0;
  std::string failed;
  // The loop stops at the first folder that cannot be made, and folders created before it stay.
  for (const std::string& folder : missing) {
    error = CreateFolderTree(folder);
    // EEXIST counts as success only when the path really is a folder.
    if (error == EEXIST && FolderExists(folder)) error = 0;
    // A reported success without the folder is treated as ENOTDIR, which gives the "cannot find
    // the path" message.
    if (error == 0 && !FolderExists(folder)) error = ENOTDIR;
    if (error != 0) {
      failed = folder;
      break;
    }
  }
  if (error == 0) return true;
  // Only the default message names the folder that failed; the two specific messages give no path.
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      prompts.ShowMessage(
          "The system cannot find the path pointed to by the Rename Path. The path may contain an "
          "invalid entry...",
          kAppTitle);
      break;
    case ENAMETOOLONG:
      prompts.ShowMessage("The Rename Path is too long...", kAppTitle);
      break;
    default:
      prompts.ShowMessage(
          StrFormat("Unable to Create the Rename Path %s%s", failed.c_str(), FormatSystemError(error).c_str()),
          kAppTitle);
      break;
  }
  return false;
}

}  // namespace lx
