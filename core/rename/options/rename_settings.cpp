/*
 * Carries out the rename view's option dialogs against the engine, the list model and the settings
 * store. Each Apply function first sets the engine or the list and then writes the matching
 * setting. Where a value can be refused, as with the suffix mask, the stored text is read back
 * from the engine after SetDuplicateSuffix accepts it. Changes that alter what the list shows end
 * with RequestReread. The duplicate sample is numbered here the same way the list numbers a group,
 * so the dialog can preview a mask without touching any file.
 */
#include "rename/options/rename_settings.h"

#include <algorithm>

#include "engine/engine.h"
#include "masks/mask_data.h"
#include "masks/name_cleaning.h"
#include "platform/paths.h"
#include "rename/list/duplicate_names.h"
#include "rename/list/rename_list.h"
#include "storage/settings_store.h"

namespace lx {

bool CleanSelectionFilter(std::string& text, Prompts* prompts) {
  // Passes the forbidden set and the field name that the warning shows to RemoveInvalidCharacters.
  return RemoveInvalidCharacters(text, kSelectionFilterForbidden, "Selection Filter", prompts);
}

const std::vector<ReadyFilter>& ReadySelectionFilters() {
  // Matching ignores case unless asked, so one spelling of each extension does.
  static const std::string kRaw =
      "*.cr2; *.cr3; *.crw; *.nef; *.nrw; *.arw; *.sr2; *.srf; *.dng; *.orf; *.pef; *.raf; *.rw2; *.rwl; *.mrw; "
      "*.srw; *.3fr; *.erf; *.kdc; *.dcr";
  // The photo filter ends with the RAW list, and the photo-and-video filter extends the photo
  // filter, so each extension is spelled out in exactly one place.
  static const std::string kPhotos = "*.jpg; *.jpeg; *.heic; *.heif; *.avif; *.tif; *.tiff; *.png; " + kRaw;
  static const std::vector<ReadyFilter> filters = {
      {"*.jpg", "*.jpg"},
      {"All Photos", kPhotos},
      {"All Photos and Videos", kPhotos + "; *.mov; *.mp4; *.m4v; *.3gp; *.avi; *.mkv"},
      {"RAW Files", kRaw},
  };
  return filters;
}

RenameSettingsChoice CurrentRenameSettings(const CLorvexandrinEngine& engine, const RenameListModel& list,
                                           int thumbnailMode, bool autoRotate) {
  RenameSettingsChoice choice;
  const SelectionFilter filter = engine.Filter();
  choice.filterText = filter.Text();
  choice.caseSensitive = filter.CaseSensitive();
  choice.renameType = engine.CurrentRenameType();
  choice.suffixMask = engine.SuffixMask();
  choice.suffixIncludesRoot = list.SuffixIncludesRoot();
  choice.showRenameOutline = engine.ShowRenameOutline();
  // The thumbnail mode and the rotation flag come from the caller and pass through unchanged.
  choice.thumbnailMode = thumbnailMode;
  choice.filePathDisplayType = list.FilePathDisplayType();
  choice.autoRotate = autoRotate;
  return choice;
}

void ApplyRenameSettings(CLorvexandrinEngine& engine, RenameListModel& list, const RenameSettingsChoice& choice,
                         Prompts* prompts) {
  SettingsStore& settings = engine.Settings();
  // As in ApplySelectionFilter, the case flag is set before the filter text is applied.
  engine.SetSelectionCaseSensitive(choice.caseSensitive);
  // The bounds are the rename-type constants, so an out-of-range type changes neither the engine
  // nor "RenameType".
  if (choice.renameType >= SimpleRename && choice.renameType <= TargetRenameDelete) {
    engine.SetRenameType(choice.renameType);
    settings.SetNumber(setting::kRenameType, static_cast<std::uint32_t>(choice.renameType));
  }
  engine.SetSelectionFilter(choice.filterText);
  // A refused mask skips only this one write; the later settings are still applied and stored.
  if (SetDuplicateSuffix(engine, choice.suffixMask, prompts))
    settings.SetText(setting::kDuplicateSuffix, engine.SuffixMask());
  list.SetSuffixIncludesRoot(choice.suffixIncludesRoot);
  settings.SetNumber(setting::kDuplicateFiles, choice.suffixIncludesRoot ? 1 : 0);
  engine.SetShowRenameOutline(choice.showRenameOutline);
  settings.SetNumber(setting::kShowRenameOutline, choice.showRenameOutline ? 1 : 0);
  // Display types are clamped into 0..1, so 5 becomes 1, and the stored number is read back from
  // the list.
  list.SetFilePathDisplayType(std::clamp(choice.filePathDisplayType, 0, 1));
  settings.SetNumber(setting::kFilePathDisplayType, static_cast<std::uint32_t>(list.FilePathDisplayType()));
  list.RequestReread();
}

void ApplySelectionFilter(CLorvexandrinEngine& engine, RenameListModel& list, const std::string& text,
                          bool caseSensitive) {
  engine.SetSelectionCaseSensitive(caseSensitive);
  engine.SetSelectionFilter(text);
  list.RequestReread();
}

bool ApplyDuplicateHandling(CLorvexandrinEngine& engine, RenameListModel& list, const std::string& mask,
                            bool suffixIncludesRoot, Prompts* prompts) {
  // A refused mask returns before any setting or list change, so nothing is stored.
  if (!SetDuplicateSuffix(engine, mask, prompts)) return false;
  SettingsStore& settings = engine.Settings();
  settings.SetText(setting::kDuplicateSuffix, engine.SuffixMask());
  list.SetSuffixIncludesRoot(suffixIncludesRoot);
  settings.SetNumber(setting::kDuplicateFiles, suffixIncludesRoot ? 1 : 0);
  return true;
}

void ToggleSuffixIncludesRoot(CLorvexandrinEngine& engine, RenameListModel& list) {
  list.SetSuffixIncludesRoot(!list.SuffixIncludesRoot());
  engine.Settings().SetNumber(setting::kDuplicateFiles, list.SuffixIncludesRoot() ? 1 : 0);
}

void ChooseFileTimeChange(CLorvexandrinEngine& engine, RenameListModel& list, int mode, bool store) {
  // Only modes 0..3 pass. The run's mode is always set, but the setting is written only when store
  // is true.
  if (mode < 0 || mode > 3) return;
  list.ChooseFileTimeChangeForRun(mode);
  if (store) engine.Settings().SetNumber(setting::kFileTimeChange, static_cast<std::uint32_t>(mode));
}

int CurrentFileTimeChange(CLorvexandrinEngine& engine, const RenameListModel& list) {
  // A mode chosen for this run takes precedence over the stored one.
  if (const auto mode = list.FileTimeChangeForRun()) return *mode;
  return static_cast<int>(engine.Settings().GetNumber(setting::kFileTimeChange));
}

const std::vector<std::string>& DuplicateSampleNames() {
  // Built once: three runs of equal names, of lengths 7, 5 and 11, kept adjacent so each run forms
  // one group.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    all.insert(all.end(), 7, "25-Apr-2016-15-04-52.JPG");
    all.insert(all.end(), 5, "25-Apr-2016-15-08-17.JPG");
    all.insert(all.end(), 11, "Garden Party 12-Jun-2016-18-30-00.JPG");
    return all;
  }();
  return names;
}

std::vector<std::string> DuplicateSampleResult(const std::string& suffixMask, bool suffixIncludesRoot) {
  const std::vector<std::string>& names = DuplicateSampleNames();
  std::vector<std::string> result = names;
  // Each group is numbered from 1 in list order; without the root, its first name stays.
  size_t start = 0;
  while (start < names.size()) {
    // Finds where the run of names equal to the one at start ends; only adjacent equal names count
    // as one group.
    size_t end = start;
    while (end < names.size() && names[end] == names[start]) ++end;
    int n = 1;
    // With suffixIncludesRoot false, the 7-name group keeps its first name and numbers the other
    // six 1 through 6; with true, all seven get 1 through 7.
    for (size_t k = suffixIncludesRoot ? start : start + 1; k < end; ++k) {
      const PathParts parts = SplitPath(names[k]);
      // The suffix goes between the title and the extension, so each result keeps its .JPG.
      result[k] = parts.title + FormatDuplicateSuffix(suffixMask, n++) + parts.ext;
    }
    start = end;
  }
  return result;
}

}  // namespace lx
