/*
 * Turns the texts of a tree item, ordered from the item itself up to the root, into a source for
 * the engine: either a plain folder or a portable device with its path below the device.
 * GetSourceKind finds the level nearest the item whose text matches a device name.
 * SelectDeviceSource uses that match to choose the device, then BuildDevicePath records the path.
 * Both select functions then set the default rename path from the engine's new source path, and
 * the remaining functions build display text for the item.
 */
#include "rename/list/source_tree.h"

#include <algorithm>
#include <utility>

#include "base/rich_text.h"
#include "engine/engine.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "rename/run/rename_path.h"

namespace lx {

// Returns 2 when any level but the last matches a device name, else 1. deviceIndex receives the
// first match found from the item upward, or -1.
int GetSourceKind(const CLorvexandrinEngine& engine, const ItemTexts& texts, int* deviceIndex) {
  if (deviceIndex) *deviceIndex = -1;
  const int count = engine.DeviceCount();
  // The root item is never a device, so the walk stops before it.
  for (size_t level = 0; level + 1 < texts.size(); ++level) {
    for (int i = 0; i < count; ++i) {
      if (texts[level] == engine.DeviceNames()[i]) {
        if (deviceIndex) *deviceIndex = i;
        return 2;
      }
    }
  }
  return 1;
}

bool BuildDevicePath(CLorvexandrinEngine& engine, const ItemTexts& texts, int levelsAboveDevice) {
  // Only the first kMaxDevicePath levels are kept, counted from the item.
  std::vector<std::string> path(texts.begin(),
                                texts.begin() + std::min<size_t>(texts.size(), CLorvexandrinEngine::kMaxDevicePath));
  const int n = static_cast<int>(path.size());
  // Example: texts {"DCIM","Card","Phone","Root"} with levelsAboveDevice 2 gives n 4 and device 1.
  // The name is "Card" and the source is "Card/DCIM", and the path becomes {"DCIM","DEVICE"}.
  const int device = n - 1 - levelsAboveDevice;
  // A negative offset, or one that points below the item, clears the engine's device path and
  // fails.
  if (levelsAboveDevice < 0 || device < 0) {
    engine.ClearDevicePath();
    return false;
  }
  const std::string name = path[device];
  std::string source = name;
  for (int i = device - 1; i >= 0; --i) source += "/" + path[i];
  path.resize(device + 1);
  path[device] = "DEVICE";
  engine.SetDeviceFolder(name, std::move(path), source);
  return true;
}

std::string GetItemDisplayPath(const CLorvexandrinEngine& engine, const ItemTexts& texts, int kind,
                               const std::string& folderPath) {
  std::string path = "Unknown Path";
  if (kind == 2) {
    // Example: texts {"DCIM","Phone","Root"} with "Phone" a device give "/DCIM", then
    // "/Phone/DCIM", and the walk stops there; the root level is never added.
    if (texts.empty()) return path;
    path = "/" + texts[0];
    const std::vector<std::string>& names = engine.DeviceNames();
    auto isDevice = [&](const std::string& text) { return std::find(names.begin(), names.end(), text) != names.end(); };
    if (isDevice(texts[0])) return path;
    for (size_t i = 1; i + 1 < texts.size(); ++i) {
      path = "/" + texts[i] + path;
      if (isDevice(texts[i])) break;
    }
    return path;
  }
  // Any other kind shows folderPath, or "Unknown Path" when folderPath is empty.
  if (!folderPath.empty()) path = folderPath;
  return path;
}

void SelectFolderSource(CLorvexandrinEngine& engine, const std::string& folderPath) {
  engine.UseFolderSource(folderPath);
  SetDefaultRenamePath(engine, engine.SourcePath());
}

bool SelectTypedFolderSource(CLorvexandrinEngine& engine, const std::string& typed) {
  const std::string path = Trim(typed);
  // Only an absolute path to an existing folder is accepted, after surrounding whitespace is
  // trimmed.
  if (path.empty() || path.front() != '/' || !FolderExists(path)) return false;
  SelectFolderSource(engine, path);
  return true;
}

bool SelectDeviceSource(CLorvexandrinEngine& engine, const ItemTexts& texts, int levelsAboveDevice) {
  int index = -1;
  GetSourceKind(engine, texts, &index);
  // Without a device match among the texts, the engine's current device is used.
  if (index >= 0)
    engine.UseDeviceSource(engine.DeviceNames()[index], engine.DeviceIds()[index]);
  else
    engine.UseDeviceSource(engine.CurrentDeviceName(), engine.CurrentDeviceId());
  // On failure the device source stays selected, but the default rename path is not set.
  if (!BuildDevicePath(engine, texts, levelsAboveDevice)) return false;
  SetDefaultRenamePath(engine, engine.SourcePath());
  return true;
}

std::string BuildItemDataBody(const CLorvexandrinEngine& engine, const ItemTexts& texts, int kind,
                              const std::string& folderPath) {
  const std::string name = texts.empty() ? std::string() : texts[0];
  // Names and paths are escaped so that a "{" or "\" in a folder name cannot break the body.
  std::string body = "{\\f1\\cb5\\cf5\\b Device Data Display } ";
  body += StrFormat("\\par\\par Object Name: {\\b %s} ", RtfEscape(name).c_str());
  // Kind 2 is labelled a portable drive and any other kind a standard drive.
  body += StrFormat("\\par\\par Drive Type: {\\b %s} ", kind == 2 ? "Portable Drive" : "Standard Windows Drive");
  body += StrFormat("\\par\\par Drive Path: {\\b %s} ",
                    RtfEscape(GetItemDisplayPath(engine, texts, kind, folderPath)).c_str());
  // The count and the names that follow cover every device the engine knows, not only the selected
  // one.
  body += StrFormat("\\par\\par Portable Drive Count: {\\b %d} ", engine.DeviceCount());
  for (const std::string& device : engine.DeviceNames())
    body += StrFormat("\\par \\t Portable Drive Name: {\\b %s} ", RtfEscape(device).c_str());
  body += "\\par \\par {\\f1 \\b   } \\par}";
  return body;
}

}  // namespace lx
