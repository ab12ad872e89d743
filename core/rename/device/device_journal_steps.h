// What undo and recovery do with the steps of a rename run on a camera or
// phone. The objects are found by name in the run's folder, read once from the
// device: a device's object identifiers need not outlive a connection, and the
// name is what the run wrote. An object goes back to its old name only while it
// still has the name the run gave it, and never onto a name another object holds.
#pragma once

#include <string>
#include <vector>

#include "photo/rename_file_data.h"

namespace lx {

class PortableDeviceBackend;
struct JournalHeader;
struct JournalRun;
struct JournalStep;

// The picture objects of a device run's folder as they are now.
struct DeviceRunFolder {
  std::string deviceId;
  std::string prefix;  // the folder as the steps' paths start, with its "/"
  struct Object {
    std::string name;  // the name a row would show
    CRenameFileData data;
  };
  std::vector<Object> objects;
};

// Reads the folder of the run from its device; false, with the reason in the
// log, when the device is not connected or cannot be opened.
bool ReadDeviceRunFolder(PortableDeviceBackend& backend, const JournalHeader& header, DeviceRunFolder& folder);

// Settles the device steps whose intent was written but whose end was not:
// an object under the new name, with none under the old, was renamed.
void SettleDeviceSteps(JournalRun& run, const DeviceRunFolder& folder);

// Renames the object of a done step back; true when it is. The folder is kept
// up to date, so that later steps see the names as they now are.
bool UndoDeviceStep(PortableDeviceBackend& backend, DeviceRunFolder& folder, const JournalStep& step);

// The name part of a step's path ("Cam/DCIM/a.jpg" -> "a.jpg").
std::string DeviceStepName(const DeviceRunFolder& folder, const std::string& path);

}  // namespace lx
