/*
 * Exposes MTP devices found by libmtp as portable devices, making every libmtp call, sessions'
 * calls included, under one process-wide mutex. A device id encodes vendor, product, bus and
 * device number, so GetFriendlyName and Open detect the raw devices again and pick the one whose
 * id matches. A session keeps the opened device, lists storages as "s" ids and files or folders as
 * "o" ids, and caches each object's metadata from listings and lookups so that property reads do
 * not query the device again. DefaultPortableDeviceBackend returns this backend, or the
 * folder-based fake when LX_FAKE_DEVICES is set.
 */
#include "devices/mtp_device_backend.h"

#include <libmtp.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "devices/fake_device_backend.h"
#include "platform/text.h"
#include "platform/times.h"

namespace lx {

namespace {

// A function-local static, so the mutex exists before any backend or session first uses it.
std::mutex& MtpLock() {
  static std::mutex lock;
  return lock;
}

// libmtp is initialised once per process however many backends are built, with debug output turned
// off first.
void InitOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    LIBMTP_Set_Debug(0);
    LIBMTP_Init();
  });
}

// Vendor 0x1234 and product 0x5678 at bus location 2, device 5, give "mtp:1234:5678@2:5"; if the
// bus location or device number changes, the same device gets a new id.
std::string IdOf(const LIBMTP_raw_device_t& raw) {
  return StrFormat("mtp:%04x:%04x@%u:%u", raw.device_entry.vendor_id, raw.device_entry.product_id, raw.bus_location,
                   static_cast<unsigned>(raw.devnum));
}

// Detects the raw devices; with an id, keeps only that one. Call under the lock.
DeviceError Detect(std::vector<LIBMTP_raw_device_t>& found, const std::string* id = nullptr) {
  // Must be called with MtpLock held.
  found.clear();
  LIBMTP_raw_device_t* raw = nullptr;
  int count = 0;
  LIBMTP_error_number_t result = LIBMTP_Detect_Raw_Devices(&raw, &count);
  // No device attached is not an error: the list is empty and the result is success.
  if (result == LIBMTP_ERROR_NO_DEVICE_ATTACHED) return DeviceError::None;
  if (result != LIBMTP_ERROR_NONE) {
    std::free(raw);
    return DeviceError::Failed;
  }
  // Entries are copied out before the array is freed; without an id every entry is kept.
  for (int i = 0; i < count; ++i)
    if (!id || IdOf(raw[i]) == *id) found.push_back(raw[i]);
  std::free(raw);
  return DeviceError::None;
}

DeviceDate DateOf(time_t t) {
  DeviceDate d;
  if (auto f = ToLocal(static_cast<TimeT>(t))) d = {f->year, f->month, f->day, f->hour, f->minute, f->second};
  return d;
}

// Holds the whole object in memory; Read returns 0 bytes once the end is reached.
class MemoryStream : public ObjectReadStream {
 public:
  explicit MemoryStream(std::string data) : data_(std::move(data)) {}
  DeviceError Read(char* buffer, std::size_t size, std::size_t& bytesRead) override {
    // offset_ never goes past data_.size(), so the subtraction cannot wrap.
    bytesRead = std::min(size, data_.size() - offset_);
    std::memcpy(buffer, data_.data() + offset_, bytesRead);
    offset_ += bytesRead;
    return DeviceError::None;
  }

 private:
  std::string data_;
  std::size_t offset_ = 0;
};

// libmtp's data callback: appends each chunk to the std::string passed as priv and reports every
// byte as taken.
uint16_t PutData(void*, void* priv, uint32_t length, unsigned char* data, uint32_t* taken) {
  static_cast<std::string*>(priv)->append(reinterpret_cast<const char*>(data), length);
  *taken = length;
  return LIBMTP_HANDLER_RETURN_OK;
}

struct ObjectInfo {
  uint32_t storage = 0;
  uint32_t parent = 0;
  std::string name;
  LIBMTP_filetype_t type = LIBMTP_FILETYPE_UNKNOWN;
  time_t modified = 0;
};

class MtpSession : public PortableDeviceSession {
 public:
  // Loads the storage list that EnumObjects and Storage walk; Open calls this while still holding
  // MtpLock.
  explicit MtpSession(LIBMTP_mtpdevice_t* device) : device_(device) {
    LIBMTP_Get_Storage(device_, LIBMTP_STORAGE_SORTBY_NOTSORTED);
  }
  // Releases the device under the lock unless Close has already done so.
  ~MtpSession() override {
    std::lock_guard lock(MtpLock());
    if (device_) LIBMTP_Release_Device(device_);
  }

  DeviceError Close() override {
    std::lock_guard lock(MtpLock());
    if (device_) LIBMTP_Release_Device(device_);
    device_ = nullptr;
    return DeviceError::None;
  }

  DeviceError EnumObjects(const std::string& parentId, std::vector<std::string>& ids) override {
    std::lock_guard lock(MtpLock());
    ids.clear();
    if (!device_) return DeviceError::Failed;
    // The defaults are storage 0 and the files-and-folders root, so a storage id lists that
    // storage's top level.
    uint32_t storage = 0, parent = LIBMTP_FILES_AND_FOLDERS_ROOT;
    if (parentId == kDeviceRootObject) {
      // The root's children are the storages; storage 0x10001 becomes s00010001.
      for (LIBMTP_devicestorage_t* s = device_->storage; s; s = s->next) ids.push_back(StrFormat("s%08X", s->id));
      return DeviceError::None;
    }
    if (parentId[0] == 's') {
      // Any id starting with 's' is read as hex after the letter, and text that is not hex gives
      // storage 0.
      storage = static_cast<uint32_t>(std::strtoul(parentId.c_str() + 1, nullptr, 16));
    } else {
      const ObjectInfo* info = Info(parentId);
      if (!info) return DeviceError::NotFound;
      // A file has no children: the result is an empty list with success.
      if (info->type != LIBMTP_FILETYPE_FOLDER) return DeviceError::None;
      storage = info->storage;
      parent = Number(parentId);
    }
    LIBMTP_file_t* files = LIBMTP_Get_Files_And_Folders(device_, storage, parent);
    for (LIBMTP_file_t* f = files; f;) {
      // Each listed object is cached, replacing older data, so later GetValue calls need no round
      // trip to the device.
      objects_[f->item_id] = {f->storage_id, f->parent_id, f->filename ? f->filename : "", f->filetype,
                              f->modificationdate};
      ids.push_back(StrFormat("o%08X", f->item_id));
      LIBMTP_file_t* next = f->next;
      // Each node's next pointer is saved before the node is freed.
      LIBMTP_destroy_file_t(f);
      f = next;
    }
    // Errors from the listing are cleared and not reported, so a failed listing gives an empty
    // list with success.
    LIBMTP_Clear_Errorstack(device_);
    return DeviceError::None;
  }

  DeviceError GetValue(const std::string& objectId, PropKey key, PropValue& value) override {
    std::lock_guard lock(MtpLock());
    value = PropValue{};
    if (!device_) return DeviceError::Failed;
    if (objectId == kDeviceRootObject) {
      if (key == PropKey::Name) {
        char* name = LIBMTP_Get_Friendlyname(device_);
        // An empty friendly name falls back to the model name; both strings come from libmtp and
        // are freed here.
        if (!name || !*name) {
          std::free(name);
          name = LIBMTP_Get_Modelname(device_);
        }
        if (name) SetTextValue(value, name);
        std::free(name);
      }
      if (key == PropKey::ObjectId) SetTextValue(value, kDeviceRootObject);
      if (key == PropKey::ContentType) SetKindValue(value, ObjectKind::FunctionalObject);
      return DeviceError::None;
    }
    if (objectId[0] == 's') {
      LIBMTP_devicestorage_t* s = Storage(static_cast<uint32_t>(std::strtoul(objectId.c_str() + 1, nullptr, 16)));
      if (!s) return DeviceError::NotFound;
      // A storage is named by its description, otherwise by its volume identifier, otherwise with
      // an empty name.
      if (key == PropKey::Name || key == PropKey::OriginalFileName)
        SetTextValue(value,
                     s->StorageDescription ? s->StorageDescription : (s->VolumeIdentifier ? s->VolumeIdentifier : ""));
      if (key == PropKey::ObjectId) SetTextValue(value, objectId);
      if (key == PropKey::ParentId) SetTextValue(value, kDeviceRootObject);
      if (key == PropKey::ContentType) SetKindValue(value, ObjectKind::FunctionalObject);
      return DeviceError::None;
    }
    const ObjectInfo* info = Info(objectId);
    if (!info) return DeviceError::NotFound;
    switch (key) {
      case PropKey::ObjectId:
        SetTextValue(value, objectId);
        break;
      case PropKey::ParentId:
        // Parent 0 marks an object at the top of its storage, so its parent is reported as the
        // storage id.
        SetTextValue(value, info->parent == 0 ? StrFormat("s%08X", info->storage) : StrFormat("o%08X", info->parent));
        break;
      case PropKey::Name:
      case PropKey::OriginalFileName:
        // Both name properties return the one MTP file name.
        SetTextValue(value, info->name);
        break;
      case PropKey::ContentType:
        SetKindValue(value, info->type == LIBMTP_FILETYPE_FOLDER   ? ObjectKind::Folder
                            : LIBMTP_FILETYPE_IS_IMAGE(info->type) ? ObjectKind::Image
                            : LIBMTP_FILETYPE_IS_VIDEO(info->type) ? ObjectKind::Video
                            : LIBMTP_FILETYPE_IS_AUDIO(info->type) ? ObjectKind::Audio
                                                                   : ObjectKind::GenericFile);
        break;
      case PropKey::Format:
        SetFormatValue(value, (info->type == LIBMTP_FILETYPE_JPEG || info->type == LIBMTP_FILETYPE_JFIF)
                                  ? ObjectFormat::Exif
                              : info->type == LIBMTP_FILETYPE_GIF    ? ObjectFormat::Gif
                              : info->type == LIBMTP_FILETYPE_PNG    ? ObjectFormat::Png
                              : info->type == LIBMTP_FILETYPE_BMP    ? ObjectFormat::Bmp
                              : info->type == LIBMTP_FILETYPE_FOLDER ? ObjectFormat::Association
                                                                     : ObjectFormat::Undefined);
        break;
      case PropKey::DateModified:
      case PropKey::DateCreated:
      case PropKey::DateAuthored:
        // libmtp gives one date per object; it stands for all three.
        SetDateValue(value, DateOf(info->modified));
        break;
    }
    return DeviceError::None;
  }

  DeviceError CanWrite(const std::string& objectId, PropKey key, bool& canWrite) override {
    std::lock_guard lock(MtpLock());
    canWrite = false;
    if (!device_ || objectId.empty() || objectId[0] != 'o') return DeviceError::None;
    const ObjectInfo* info = Info(objectId);
    if (!info) return DeviceError::NotFound;
    LIBMTP_devicestorage_t* s = Storage(info->storage);
    // Only file names can be written, and only on a storage whose AccessCapability is 0; folders
    // and storages are never writable.
    canWrite = (key == PropKey::Name || key == PropKey::OriginalFileName) && info->type != LIBMTP_FILETYPE_FOLDER &&
               s && s->AccessCapability == 0;
    return DeviceError::None;
  }

  DeviceError SetValues(const std::string& objectId,
                        const std::vector<std::pair<PropKey, std::string>>& values) override {
    if (values.empty()) return DeviceError::None;
    std::lock_guard lock(MtpLock());
    if (!device_ || objectId.empty() || objectId[0] != 'o') return DeviceError::AccessDenied;
    // Both name properties are the one MTP file name.
    const std::string& name = values.back().second;
    LIBMTP_file_t* file = LIBMTP_Get_Filemetadata(device_, Number(objectId));
    if (!file) return DeviceError::NotFound;
    // name is the last pair's text whatever its key, so {Name: a, OriginalFileName: b} renames the
    // file to b.
    int result = LIBMTP_Set_File_Name(device_, file, name.c_str());
    LIBMTP_destroy_file_t(file);
    LIBMTP_Clear_Errorstack(device_);
    if (result != 0) return DeviceError::Failed;
    // The cached name is updated only after the device accepts the new one.
    if (auto it = objects_.find(Number(objectId)); it != objects_.end()) it->second.name = name;
    return DeviceError::None;
  }

  DeviceError Delete(const std::string& objectId) override {
    std::lock_guard lock(MtpLock());
    if (!device_ || objectId.empty() || objectId[0] != 'o') return DeviceError::AccessDenied;
    int result = LIBMTP_Delete_Object(device_, Number(objectId));
    LIBMTP_Clear_Errorstack(device_);
    if (result != 0) return DeviceError::Failed;
    // The cache entry is removed only after a successful delete.
    objects_.erase(Number(objectId));
    return DeviceError::None;
  }

  DeviceError OpenStream(const std::string& objectId, std::unique_ptr<ObjectReadStream>& stream,
                         std::size_t& optimalTransferSize) override {
    std::lock_guard lock(MtpLock());
    if (!device_ || objectId.empty() || objectId[0] != 'o') return DeviceError::NotFound;
    // libmtp pushes the data; a photo is kept in memory and read from there.
    std::string data;
    // The whole object is read before the stream exists, so memory use grows with the object's
    // size.
    int result = LIBMTP_Get_File_To_Handler(device_, Number(objectId), PutData, &data, nullptr, nullptr);
    LIBMTP_Clear_Errorstack(device_);
    if (result != 0) return DeviceError::Failed;
    stream = std::make_unique<MemoryStream>(std::move(data));
    optimalTransferSize = 256 * 1024;
    return DeviceError::None;
  }

 private:
  // Reads the hex after the one-letter prefix: o0000002A gives 42.
  static uint32_t Number(const std::string& id) {
    return static_cast<uint32_t>(std::strtoul(id.c_str() + 1, nullptr, 16));
  }
  LIBMTP_devicestorage_t* Storage(uint32_t id) {
    for (LIBMTP_devicestorage_t* s = device_->storage; s; s = s->next)
      if (s->id == id) return s;
    return nullptr;
  }
  // Checks the cache first, then asks the device and caches the answer; storage ids and any other
  // non-"o" ids give null.
  const ObjectInfo* Info(const std::string& objectId) {
    if (objectId.empty() || objectId[0] != 'o') return nullptr;
    uint32_t number = Number(objectId);
    auto it = objects_.find(number);
    if (it != objects_.end()) return &it->second;
    LIBMTP_file_t* f = LIBMTP_Get_Filemetadata(device_, number);
    LIBMTP_Clear_Errorstack(device_);
    if (!f) return nullptr;
    ObjectInfo& info = objects_[number];
    info = {f->storage_id, f->parent_id, f->filename ? f->filename : "", f->filetype, f->modificationdate};
    LIBMTP_destroy_file_t(f);
    return &info;
  }

  LIBMTP_mtpdevice_t* device_;
  std::map<uint32_t, ObjectInfo> objects_;
};

}  // namespace

MtpDeviceBackend::MtpDeviceBackend() { InitOnce(); }

DeviceError MtpDeviceBackend::GetDevices(std::vector<std::string>& ids) {
  std::lock_guard lock(MtpLock());
  ids.clear();
  std::vector<LIBMTP_raw_device_t> found;
  DeviceError hr = Detect(found);
  for (const auto& raw : found) ids.push_back(IdOf(raw));
  return hr;
}

DeviceError MtpDeviceBackend::GetFriendlyName(const std::string& id, std::string& name) {
  std::lock_guard lock(MtpLock());
  std::vector<LIBMTP_raw_device_t> found;
  // A failed detection is reported as Disconnected, the same as a missing device.
  if (Detect(found, &id) != DeviceError::None || found.empty()) return DeviceError::Disconnected;
  // The names libmtp's device list knows, without opening the device.
  const LIBMTP_device_entry_t& entry = found[0].device_entry;
  std::string vendor = entry.vendor ? entry.vendor : "";
  std::string product = entry.product ? entry.product : "";
  // Trimmed so that a missing vendor or product leaves no stray space; with both missing the name
  // is empty.
  name = Trim(vendor + " " + product);
  return DeviceError::None;
}

DeviceError MtpDeviceBackend::Open(const std::string& id, std::unique_ptr<PortableDeviceSession>& session) {
  std::unique_lock lock(MtpLock());
  std::vector<LIBMTP_raw_device_t> found;
  if (Detect(found, &id) != DeviceError::None || found.empty()) return DeviceError::Disconnected;
  // Opened without caching, so libmtp does not load the object tree up front; EnumObjects fetches
  // objects as they are listed.
  LIBMTP_mtpdevice_t* device = LIBMTP_Open_Raw_Device_Uncached(&found[0]);
  if (!device) return DeviceError::Failed;
  // The session takes ownership and releases the device; its constructor runs while the lock is
  // still held.
  session = std::make_unique<MtpSession>(device);
  return DeviceError::None;
}

PortableDeviceBackend& DefaultPortableDeviceBackend() {
  // Chosen once per process, as the system's device manager would be.
  static std::unique_ptr<PortableDeviceBackend> backend = []() -> std::unique_ptr<PortableDeviceBackend> {
    // A non-empty LX_FAKE_DEVICES names the fake root; an empty value counts as unset.
    const char* fake = std::getenv("LX_FAKE_DEVICES");
    if (fake && *fake) return std::make_unique<FakeDeviceBackend>(fake);
    return std::make_unique<MtpDeviceBackend>();
  }();
  return *backend;
}

}  // namespace lx
