// The fake device's description file (lorvexandrin-device.ini): read when a
// device is listed and opened, when each object's properties are read, and
// read again after an object's name is changed (which writes the file back).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/fake_device_backend.h"
#include "fuzz_support.h"

namespace {

constexpr lx::PropKey kKeys[] = {lx::PropKey::ObjectId,    lx::PropKey::ParentId,     lx::PropKey::Name,
                                 lx::PropKey::Format,      lx::PropKey::ContentType,  lx::PropKey::OriginalFileName,
                                 lx::PropKey::DateCreated, lx::PropKey::DateModified, lx::PropKey::DateAuthored};

void ReadTree(lx::PortableDeviceSession& session, const std::string& parent, int depth,
              std::vector<std::string>& objects) {
  std::vector<std::string> ids;
  if (depth > 4 || session.EnumObjects(parent, ids) != lx::DeviceError::None) return;
  for (const std::string& id : ids) {
    objects.push_back(id);
    for (lx::PropKey key : kKeys) {
      lx::PropValue value;
      session.GetValue(id, key, value);
      bool writable = false;
      session.CanWrite(id, key, writable);
    }
    ReadTree(session, id, depth + 1, objects);
  }
}

// The device's files, made once: the description file names them or not.
std::string MakeDevice() {
  for (const char* file : {"Camera/DCIM/IMG_0001.JPG", "Camera/DCIM/100CANON/IMG_0002.CR2", "Camera/DCIM/MOV_0003.MP4",
                           "Camera/Notes/readme.txt"})
    lx::fuzz::WriteScratchFile(std::string("devices/") + file, "data");
  return lx::fuzz::ScratchFolder() + "/devices";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string root = MakeDevice();
  lx::fuzz::WriteScratchFile(std::string("devices/Camera/") + lx::kFakeDeviceDescriptionFile,
                             std::string_view(reinterpret_cast<const char*>(data), size));
  lx::FakeDeviceBackend backend(root);
  std::vector<std::string> devices;
  if (backend.GetDevices(devices) != lx::DeviceError::None) return 0;
  for (const std::string& device : devices) {
    std::string name;
    backend.GetFriendlyName(device, name);
    std::unique_ptr<lx::PortableDeviceSession> session;
    if (backend.Open(device, session) != lx::DeviceError::None || !session) continue;
    std::vector<std::string> objects;
    ReadTree(*session, lx::kDeviceRootObject, 0, objects);
    // Only the object name: it lives in the description file, so the file is
    // written back and read again; the original file name would move the file.
    for (const std::string& id : objects) {
      session->SetValues(id, {{lx::PropKey::Name, "renamed [x] = y"}});
      lx::PropValue value;
      session->GetValue(id, lx::PropKey::Name, value);
    }
    session->Close();
  }
  return 0;
}
