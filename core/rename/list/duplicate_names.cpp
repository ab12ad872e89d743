#include "rename/list/duplicate_names.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/log.h"
#include "base/prompts.h"
#include "base/version.h"
#include "engine/engine.h"
#include "photo/defaults.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/list/name_check.h"
#include "rename/run/rename_executor.h"

namespace lx {

namespace {
// Each try is a name taken by a listed row or a file of the folder: far more than any folder holds.
constexpr int kMaxSuffixTries = 100000;
}  // namespace

std::string FormatDuplicateSuffix(const std::string& mask, int n) {
  if (DuplicateSuffixIndex(mask) < 0) return {};
  // Every known mask is "<prefix>%[0w]d<postfix>"; formatting it by hand keeps
  // a stored text from ever being used as a printf format.
  const size_t pct = mask.find('%');
  const size_t d = mask.find('d', pct);
  int width = 0;
  if (d > pct + 1) width = mask[d - 1] - '0';
  char number[32];
  std::snprintf(number, sizeof number, "%0*d", width, n);
  return mask.substr(0, pct) + number + mask.substr(d + 1);
}

bool SetDuplicateSuffix(std::string& suffixMask, const std::string& mask, Prompts* prompts) {
  if (DuplicateSuffixIndex(mask) < 0) {
    if (prompts) prompts->ShowMessage("Invalid Suffix Mask !!! Please Contact Quorin ...", kAppTitle);
    return false;
  }
  suffixMask = mask;
  return true;
}

bool SetDuplicateSuffix(CLorvexandrinEngine& engine, const std::string& mask, Prompts* prompts) {
  std::string suffixMask = engine.SuffixMask();
  if (!SetDuplicateSuffix(suffixMask, mask, prompts)) return false;
  engine.SetSuffixMask(suffixMask);
  return true;
}

void MarkDuplicates(std::vector<RenameListRow>& rows, const std::string& suffixMaskIn, bool suffixIncludesRoot,
                    const std::function<bool(const std::string&)>& nameTaken) {
  for (auto& row : rows) row.comments.clear();
  // A mask that numbers nothing would give every try the same name.
  const std::string suffixMask = DuplicateSuffixIndex(suffixMaskIn) >= 0 ? suffixMaskIn : kDefaultSuffixMask;

  // Groups by the names as they were before any suffix, in list order, each
  // in its own folder. Hashing keeps this linear on big folders.
  std::unordered_map<std::string_view, std::vector<size_t>> groups;
  groups.reserve(rows.size());
  std::vector<std::string> names;
  names.reserve(rows.size());
  for (const auto& row : rows) names.push_back(row.subFolder + row.newNameText);
  for (size_t i = 0; i < rows.size(); ++i) groups[names[i]].push_back(i);
  // Every name the list will give: a suffixed name must not land on one of them.
  std::unordered_set<std::string> given(names.begin(), names.end());

  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& group = groups[names[i]];
    if (group.size() < 2 || group.front() != i) continue;
    rows[i].comments = "Duplicate Root File Name";
    rows[i].data.StateFlags |= RowDuplicateRoot;
    for (size_t g = 1; g < group.size(); ++g) {
      rows[group[g]].comments = "Duplicate File Name";
      rows[group[g]].data.StateFlags |= RowDuplicate;
    }
    const size_t dupCount = group.size() - 1;
    LogFormat("%d Duplicate File Name%sfound for File %s ", static_cast<int>(dupCount), PluralS(dupCount),
              names[i].c_str());
    int n = 1;
    for (size_t g = suffixIncludesRoot ? 0 : 1; g < group.size(); ++g) {
      RenameListRow& row = rows[group[g]];
      const PathParts parts = SplitPath(row.data.NewName);
      std::string candidate;
      // The next number whose name no other row gives and no other file
      // holds. Tries are bounded: past them the row keeps its plain name,
      // which its rename then refuses as taken, never overwrites.
      bool found = false;
      for (int tries = 0; tries < kMaxSuffixTries && n < INT_MAX; ++tries, ++n) {
        candidate = parts.dir + parts.title + FormatDuplicateSuffix(suffixMask, n) + parts.ext;
        const std::string inFolder = row.subFolder + candidate;
        if (!given.count(inFolder) && !(nameTaken && nameTaken(inFolder))) {
          found = true;
          break;
        }
      }
      if (!found) {
        LogFormat("No Free Suffix Number Found for File %s ... its Name is Left Unchanged", names[group[g]].c_str());
        continue;
      }
      ++n;
      given.insert(row.subFolder + candidate);
      row.data.NewName = candidate;
      row.newNameText = candidate;
    }
  }
}

void CheckTargetCollisions(std::vector<RenameListRow>& rows, int renameType, const std::string& sourcePath,
                           const std::string& renamePath, std::vector<std::string>* refusals) {
  if (refusals) refusals->assign(rows.size(), std::string());
  const std::string source = WithTrailingSlash(sourcePath);
  const std::string target = WithTrailingSlash(renamePath);
  // Names that a rename of the list frees: taken now, free once their file moved on.
  std::unordered_set<std::string> freed;
  if (renameType == SimpleRename || renameType == BackupRename)
    for (const auto& row : rows)
      if (row.data.NewName != row.data.FileName) freed.insert(row.subFolder + row.data.FileName);

  for (size_t i = 0; i < rows.size(); ++i) {
    RenameListRow& row = rows[i];
    auto note = [&row](const std::string& text) {
      if (!row.comments.empty()) row.comments += ' ';
      row.comments += text;
    };
    auto refuse = [&](const std::string& text) {
      note(text);
      if (refusals && (*refusals)[i].empty()) (*refusals)[i] = text;
    };
    if (const std::string problem = NewNameProblem(row.data.NewName, row.data.FileName); !problem.empty()) {
      refuse(InvalidNewNameText(row.data.NewName, problem));
      continue;
    }
    if (renameType == TargetRename || renameType == TargetRenameDelete) {
      // The same choice the copy makes: the name, else its " - Copy" form, else nothing.
      const CopyDestination copy = ChooseCopyDestination(target + row.subFolder + row.data.NewName, false);
      if (!copy.problem.empty()) {
        refuse(copy.problem);
      } else if (copy.copyName) {
        row.newNameText = FileNameOf(copy.path);
        note("Copy (File Already Exists)");
      }
      continue;
    }
    if (renameType == BackupRename) {
      const CopyDestination copy = ChooseCopyDestination(target + row.subFolder + row.data.FileName, true);
      if (!copy.problem.empty())
        refuse(copy.problem);
      else if (copy.copyName)
        note(StrFormat("Backup as '%s' (File Already Exists)", FileNameOf(copy.path).c_str()));
    }
    if (row.data.NewName != row.data.FileName && !freed.count(row.subFolder + row.data.NewName) &&
        PathExists(source + row.subFolder + row.data.NewName))
      refuse("File Already Exists ... File Will Not be Renamed");
  }
}

}  // namespace lx
