/*
 * Loads the engine's values from the settings store and keeps the chosen source (folder or
 * portable device), the device table and the selection filter. Each access to the filter locks
 * filterMutex_, so callers get answers or copies without touching the mutex themselves. The
 * picture counter is saved through a free function that never lets it go down.
 */
#include "engine/engine.h"
#include "photo/defaults.h"

#include <algorithm>

#include "base/log.h"
#include "photo/suffix_masks.h"
#include "platform/paths.h"
#include "storage/picture_counter.h"
#include "storage/settings_store.h"

namespace lx {

CLorvexandrinEngine::CLorvexandrinEngine(SettingsStore& settings) : settings_(settings) {}

void CLorvexandrinEngine::LoadEngineSettings(bool logFilter) {
  dbPath_ = settings_.GetText(setting::kLXDbPath);
  renameType_ = static_cast<int>(settings_.GetNumber(setting::kRenameType));
  pictureCounter_ = static_cast<int>(GetPictureCounter(settings_));
  sourcePath_ = WithTrailingSlash(settings_.GetText(setting::kSourcePath));
  renamePath_ = settings_.GetText(setting::kRenamePath);
  // The path already has its trailing slash here; when the folder is gone, both the source and the
  // rename path fall back to the home folder.
  if (!FolderExists(sourcePath_)) {
    // The folder was removed or unmounted since the last run: start at home.
    sourcePath_ = HomeFolder();
    renamePath_ = HomeFolder();
  }
  suffixMask_ = settings_.GetText(setting::kSuffixMask);
  if (DuplicateSuffixIndex(suffixMask_) < 0) suffixMask_ = kDefaultSuffixMask;  // a mask that numbers nothing
  showRenameOutline_ = settings_.GetNumber(setting::kShowRenameOutline) != 0;
  includeSubFolders_ = settings_.GetNumber(setting::kIncludeSubFolders) != 0;
  subFolderMaxDepth_ = static_cast<int>(settings_.GetNumber(setting::kSubFolderMaxDepth));
  // Runs last and writes the selection mask back to the settings through SetSelectionFilter.
  LoadSelectionFilter(logFilter);
}

void CLorvexandrinEngine::UseFolderSource(const std::string& folder) {
  sourceKind_ = SourceKind::Folder;
  sourcePath_ = WithTrailingSlash(folder);
}

void CLorvexandrinEngine::UseDeviceSource(const std::string& deviceName, const std::string& deviceId) {
  sourceKind_ = SourceKind::Device;
  currentDeviceName_ = deviceName;
  currentDeviceId_ = deviceId;
}

void CLorvexandrinEngine::SetDeviceFolder(const std::string& deviceName, std::vector<std::string> devicePath,
                                          const std::string& sourcePath) {
  currentDeviceName_ = deviceName;
  // Copied before devicePath is moved into devicePath_; swapping these two lines would leave
  // browsePath_ empty.
  browsePath_ = devicePath;
  devicePath_ = std::move(devicePath);
  sourcePath_ = sourcePath;
}

// With 3 names and 2 ids the third id becomes empty; with 2 names and 3 ids the third id is
// dropped.
void CLorvexandrinEngine::SetDevices(std::vector<std::string> names, std::vector<std::string> ids) {
  // A name without an id would be a device that cannot be opened.
  ids.resize(names.size());
  deviceNames_ = std::move(names);
  deviceIds_ = std::move(ids);
}

void CLorvexandrinEngine::LoadSelectionFilter(bool logFilter) {
  {
    std::lock_guard lock(filterMutex_);
    // Turns case sensitivity off while keeping the text, so the SetSelectionFilter call below
    // always loads the mask case-insensitive.
    filter_.SetText(filter_.Text(), false);
  }
  std::string text = settings_.GetText(setting::kSelectionMask);
  if (text.empty()) text = kDefaultSelectionFilter;
  if (logFilter) LogFormat("Default Files Selection Filter: %s", text.c_str());
  SetSelectionFilter(text);
}

int CLorvexandrinEngine::SetSelectionFilter(const std::string& text) {
  // The setting is written before the lock is taken, even when SetText then rejects the text.
  settings_.SetText(setting::kSelectionMask, text);
  std::lock_guard lock(filterMutex_);
  return filter_.SetText(text, filter_.CaseSensitive());
}

void CLorvexandrinEngine::SetSelectionCaseSensitive(bool caseSensitive) {
  std::lock_guard lock(filterMutex_);
  filter_.SetText(filter_.Text(), caseSensitive);
}

bool CLorvexandrinEngine::MatchSelectionFilter(const std::string& path) const {
  std::lock_guard lock(filterMutex_);
  return filter_.Matches(path);
}

SelectionFilter CLorvexandrinEngine::Filter() const {
  std::lock_guard lock(filterMutex_);
  return filter_;
}

void SavePictureCounter(CLorvexandrinEngine& engine, int value) {
  // With the counter at 40 and value 35, the counter stays 40 and 40 is written again.
  engine.SetPictureCounter(std::max(value, engine.PictureCounter()));
  SetPictureCounter(engine.Settings(), static_cast<std::uint32_t>(engine.PictureCounter()));
}

}  // namespace lx
