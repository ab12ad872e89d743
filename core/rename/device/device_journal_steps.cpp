/*
 * Undo and recovery of device rename steps find objects by name, not by object id.
 * ReadDeviceRunFolder lists the run's folder once into a DeviceRunFolder. SettleDeviceSteps then
 * marks unfinished steps done from that list. UndoDeviceStep renames objects back one at a time
 * and updates the list, so each later step is checked against the names the earlier ones left. A
 * step's object is found by exact name, while a clash is checked without ASCII case.
 */
#include "rename/device/device_journal_steps.h"

#include "base/log.h"
#include "devices/portable_device_backend.h"
#include "devices/wpd.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/device/device_list_run.h"
#include "rename/journal/run_journal.h"

namespace lx {

namespace {

// The objects under exactly this name (what the run wrote), by index.
std::vector<size_t> Named(const DeviceRunFolder& folder, const std::string& name) {
  std::vector<size_t> found;
  for (size_t i = 0; i < folder.objects.size(); ++i)
    if (folder.objects[i].name == name) found.push_back(i);
  return found;
}

// Camera cards are mostly FAT: a name that differs only in case is taken too.
bool NameTaken(const DeviceRunFolder& folder, const std::string& name, size_t besides) {
  // besides is the object's own index, so an object going back to a name that differs from its
  // current one only in case does not block itself.
  for (size_t i = 0; i < folder.objects.size(); ++i)
    if (i != besides && EqualsNoCaseAscii(folder.objects[i].name, name)) return true;
  return false;
}

}  // namespace

std::string DeviceStepName(const DeviceRunFolder& folder, const std::string& path) {
  // A path inside the run's folder loses the whole prefix, so a name below a subfolder keeps its
  // subfolder part. Any other path falls back to FileNameOf.
  return StartsWith(path, folder.prefix) ? path.substr(folder.prefix.size()) : FileNameOf(path);
}

bool ReadDeviceRunFolder(PortableDeviceBackend& backend, const JournalHeader& header, DeviceRunFolder& folder) {
  // The run's folder is "FRIENDLY NAME/FOLDER/...", as the device was selected.
  std::vector<std::string> pieces;
  for (const std::string& piece : Split(header.sourcePath, '/'))
    if (!piece.empty()) pieces.push_back(piece);
  const std::string deviceName = pieces.empty() ? header.device : pieces[0];
  // The folder is reset and given its device id and prefix before the connection check, so a
  // failed read leaves it with no objects but with both set.
  folder = {};
  folder.deviceId = header.device;
  folder.prefix = WithTrailingSlash(header.sourcePath);
  CWPD wpd(backend);
  if (pieces.empty() || !wpd.OpenDevice(header.device)) {
    LogFormat("Portable Device '%s' is Not Connected ... Connect it and Try Again, Nothing Done !!!",
              deviceName.c_str());
    return false;
  }
  // The friendly name is dropped, so the browse path covers only the folders below the device. As
  // in ReadDeviceFolder, the depth passed is one less than its length.
  std::vector<std::string> browsePath = BuildDevicePath({pieces.begin() + 1, pieces.end()});
  wpd.BrowseObjects(kDeviceRootObject, static_cast<int>(browsePath.size()) - 1, browsePath,
                    [&](const CRenameFileData& row) {
                      // Each object is kept under DeviceDisplayName, the same name the list showed
                      // and the run journaled, so lookups by step name line up.
                      folder.objects.push_back({DeviceDisplayName(row), row});
                    });
  wpd.CloseDevice();
  return true;
}

void SettleDeviceSteps(JournalRun& run, const DeviceRunFolder& folder) {
  for (JournalStep& step : run.steps) {
    if (step.op != kStepDeviceRename || step.done || step.failed) continue;
    const std::string oldName = DeviceStepName(folder, step.from);
    // Example: a step from prefix+"a.jpg" to prefix+"b.jpg" is done when b.jpg is listed and a.jpg
    // is not. If both or neither are listed, the step stays not done.
    step.done = !Named(folder, DeviceStepName(folder, step.to)).empty() && Named(folder, oldName).empty();
  }
}

bool UndoDeviceStep(PortableDeviceBackend& backend, DeviceRunFolder& folder, const JournalStep& step) {
  const std::string oldName = DeviceStepName(folder, step.from);
  const std::string newName = DeviceStepName(folder, step.to);
  // A row whose name the device would not give was listed (and journaled)
  // under a stand-in: that is no name to give the object back.
  if (oldName == kUnknownDeviceName) {
    LogFormat("Portable Device File '%s' Not Renamed Back: its Name Before the Run is Not Known ... Left as it is",
              step.to.c_str());
    return false;
  }
  const std::vector<size_t> found = Named(folder, newName);
  // Exact-name matches only: none means the object moved on, and several means it cannot be told
  // apart; either way nothing is renamed.
  if (found.size() != 1) {
    LogFormat("Portable Device File '%s' Not Renamed Back as '%s': %s ... Left as it is", step.to.c_str(),
              oldName.c_str(),
              found.empty() ? "it was Renamed or Removed Since the Run" : "More Than One File has this Name Now");
    return false;
  }
  DeviceRunFolder::Object& object = folder.objects[found[0]];
  if (NameTaken(folder, oldName, found[0])) {
    LogFormat("Portable Device File '%s' Not Renamed Back as '%s': Another File has that Name Now ... Left as it is",
              step.to.c_str(), oldName.c_str());
    return false;
  }
  CWPD wpd(backend);
  if (!wpd.RenameDeviceObject(folder.deviceId, object.data, newName, oldName)) {
    LogFormat("Error Renaming Portable Device File %s Back to %s ... Left as it is", step.to.c_str(), oldName.c_str());
    return false;
  }
  // Keeping the list current lets a later step in the same undo see newName freed and oldName
  // taken.
  object.name = oldName;
  LogFormat("Portable Device File '%s' Renamed Back as '%s'", step.to.c_str(), oldName.c_str());
  return true;
}

}  // namespace lx
