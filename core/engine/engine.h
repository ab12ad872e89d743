// CLorvexandrinEngine: the program-wide state that every run reads — where the
// photos come from, where renamed copies go, the rename type, the picture
// counter, the selection filter, the duplicate suffix, the parsed renaming mask
// and the portable-device tables. The desktop program and the CLI each own one,
// load it from the settings at start, and hand it by reference to what needs
// it. Each value is read through an accessor and changed through one named call.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/selection_filter.h"
#include "masks/mask_data.h"
#include "photo/defaults.h"

namespace lx {

class SettingsStore;

enum class SourceKind : int { None = 0, Folder = 1, Device = 2 };

enum RenameType : int { SimpleRename = 0, BackupRename = 1, TargetRename = 2, TargetRenameDelete = 3 };

class CLorvexandrinEngine {
 public:
  explicit CLorvexandrinEngine(SettingsStore& settings);

  // Reads the engine's values from the settings, in the order start-up needs
  // them. logFilter: log the default filter line (only once a log is shown).
  void LoadEngineSettings(bool logFilter = true);

  SettingsStore& Settings() { return settings_; }

  // Selection filter, shared with the folder-watch thread: it takes a copy.
  void LoadSelectionFilter(bool logFilter = true);
  int SetSelectionFilter(const std::string& text);  // also writes "SelectionMask"
  void SetSelectionCaseSensitive(bool caseSensitive);
  bool MatchSelectionFilter(const std::string& path) const;
  SelectionFilter Filter() const;

  // ---- Reading ------------------------------------------------------------
  const std::string& DbPath() const { return dbPath_; }
  SourceKind CurrentSourceKind() const { return sourceKind_; }
  const std::string& SourcePath() const { return sourcePath_; }  // with a trailing "/" for folders
  const std::string& RenamePath() const { return renamePath_; }
  int CurrentRenameType() const { return renameType_; }
  int PictureCounter() const { return pictureCounter_; }
  const std::string& SuffixMask() const { return suffixMask_; }
  bool ShowRenameOutline() const { return showRenameOutline_; }
  // Sub-folders of a folder source: listed, renamed in their own folders and
  // watched, down to SubFolderMaxDepth levels below the source (0: no limit).
  bool IncludeSubFolders() const { return includeSubFolders_; }  // "IncludeSubFolders"
  int SubFolderMaxDepth() const { return subFolderMaxDepth_; }   // "SubFolderMaxDepth"

  // The depth for ListFolderTree: 0 the folder alone, -1 no limit.
  int ListingDepth() const { return !includeSubFolders_ ? 0 : subFolderMaxDepth_ > 0 ? subFolderMaxDepth_ : -1; }

  // The parsed renaming mask of the program's rename list.
  CMaskData& ActiveMask() { return activeMask_; }
  const CMaskData& ActiveMask() const { return activeMask_; }

  // Portable devices.
  static constexpr int kMaxDevices = 15;
  static constexpr int kMaxDevicePath = 64;
  const std::vector<std::string>& DeviceNames() const { return deviceNames_; }
  const std::vector<std::string>& DeviceIds() const { return deviceIds_; }
  int DeviceCount() const { return static_cast<int>(deviceNames_.size()); }
  const std::string& CurrentDeviceName() const { return currentDeviceName_; }
  const std::string& CurrentDeviceId() const { return currentDeviceId_; }
  const std::vector<std::string>& DevicePath() const { return devicePath_; }  // the folder (0) up to "DEVICE"
  const std::vector<std::string>& BrowsePath() const { return browsePath_; }
  int DevicePathCount() const { return static_cast<int>(devicePath_.size()); }

  // ---- Changing -------------------------------------------------------------
  // These change what the program holds in memory; the callers write the
  // settings that go with them, at the moment the user changes a value.
  void SetDbPath(const std::string& path) { dbPath_ = path; }
  // A file-system folder becomes the source; the path gets its trailing "/".
  void UseFolderSource(const std::string& folder);
  // No source: nothing is listed until one is chosen.
  void ClearSource() { sourceKind_ = SourceKind::None; }
  // A portable device becomes the source; its folder comes with SetDeviceFolder.
  void UseDeviceSource(const std::string& deviceName, const std::string& deviceId);
  // The device folder that is listed: the device's name, the path from the
  // folder up to "DEVICE" (also the starting browse path) and the display path
  // ("My Phone/DCIM/100APPLE") as the source path.
  void SetDeviceFolder(const std::string& deviceName, std::vector<std::string> devicePath,
                       const std::string& sourcePath);
  void ClearDevicePath() { devicePath_.clear(); }
  void SetBrowsePath(std::vector<std::string> path) { browsePath_ = std::move(path); }
  // The device table of the last scan (names and ids side by side).
  void SetDevices(std::vector<std::string> names, std::vector<std::string> ids);
  void SetRenamePath(const std::string& path) { renamePath_ = path; }
  void SetRenameType(int type) { renameType_ = type; }
  void SetPictureCounter(int value) { pictureCounter_ = value; }
  void SetSuffixMask(const std::string& mask) { suffixMask_ = mask; }
  void SetShowRenameOutline(bool show) { showRenameOutline_ = show; }
  void SetIncludeSubFolders(bool include) { includeSubFolders_ = include; }
  void SetSubFolderMaxDepth(int depth) { subFolderMaxDepth_ = depth; }

 private:
  SettingsStore& settings_;
  std::string dbPath_ = "Undefined";
  SourceKind sourceKind_ = SourceKind::None;
  std::string sourcePath_;
  std::string renamePath_;
  int renameType_ = SimpleRename;
  int pictureCounter_ = 0;
  std::string suffixMask_ = kDefaultSuffixMask;
  bool showRenameOutline_ = true;
  bool includeSubFolders_ = false;
  int subFolderMaxDepth_ = 0;
  CMaskData activeMask_;
  std::vector<std::string> deviceNames_;
  std::vector<std::string> deviceIds_;
  std::string currentDeviceName_;
  std::string currentDeviceId_;
  std::vector<std::string> devicePath_;
  std::vector<std::string> browsePath_;
  mutable std::mutex filterMutex_;
  SelectionFilter filter_;
};

// Keeps the larger of value and the engine's counter, and writes it to the
// stored picture counter at once (also when it did not change). The settings
// write replaces the file atomically, so a run killed at any moment leaves a
// whole, readable value behind.
void SavePictureCounter(CLorvexandrinEngine& engine, int value);

}  // namespace lx
