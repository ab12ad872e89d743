/*
 * Lists the portable devices seen through backend_ and, for one device, the names of the folders
 * under a path of folder names. Devices() pairs each device name with its id. Folders() opens a
 * session and walks the path from the device root one name at a time. It then lists the
 * folder-like children of the last object reached, or returns an empty list when any step fails.
 */
#include "shell/device_browser.h"

#include <memory>

#include "devices/portable_device_backend.h"
#include "devices/wpd.h"

namespace lx::gui {

std::vector<DeviceBrowser::Device> WpdDeviceBrowser::Devices() {
  CWPD wpd(backend_);
  std::vector<std::string> names, ids;
  // The count, the names and the ids can disagree, so the loop stops at the smallest of the three
  // and never indexes a short list past its end.
  const int count = wpd.GetPortableDevices(names, ids);
  std::vector<Device> devices;
  for (int i = 0; i < count && i < static_cast<int>(names.size()) && i < static_cast<int>(ids.size()); ++i)
    devices.push_back({names[i], ids[i]});
  return devices;
}

std::vector<std::string> WpdDeviceBrowser::Folders(const std::string& deviceId, const std::vector<std::string>& path) {
  std::vector<std::string> result;
  std::unique_ptr<PortableDeviceSession> session;
  // A device that cannot be opened, or that opens without giving a session, yields an empty list.
  if (backend_.Open(deviceId, session) != DeviceError::None || !session) return result;

  // Children of an object that hold further objects (folders and storages), as (name, id).
  auto folderChildren = [&](const std::string& parent) {
    std::vector<std::pair<std::string, std::string>> folders;
    std::vector<std::string> ids;
    if (session->EnumObjects(parent, ids) != DeviceError::None) return folders;
    for (const std::string& id : ids) {
      PropValue type, name;
      if (session->GetValue(id, PropKey::ContentType, type) != DeviceError::None) continue;
      // Only folders and functional objects (storages) count. Children whose type or name cannot
      // be read, or whose name is empty, are skipped.
      if (type.kind != ValueKind::Kind ||
          (type.objectKind != ObjectKind::Folder && type.objectKind != ObjectKind::FunctionalObject))
        continue;
      if (session->GetValue(id, PropKey::Name, name) != DeviceError::None || name.text.empty()) continue;
      folders.emplace_back(name.text, id);
    }
    return folders;
  };

  std::string parent = kDeviceRootObject;
  for (const std::string& name : path) {
    std::string next;
    // When two children share a name, the walk follows the first one enumerated.
    for (const auto& [folderName, id] : folderChildren(parent))
      if (folderName == name) {
        next = id;
        break;
      }
    // A name not found under its parent ends the walk with an empty list. The session is closed
    // here as well as on success.
    if (next.empty()) {
      session->Close();
      return result;
    }
    parent = next;
  }
  for (const auto& entry : folderChildren(parent)) result.push_back(entry.first);
  session->Close();
  return result;
}

}  // namespace lx::gui
