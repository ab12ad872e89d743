// The access to cameras and phones behind CWPD: a small interface in the
// shape of the portable-device calls the program makes (device list, friendly
// name, open, enumerate children, read a property, ask whether it can be
// written, set names, delete, read an object's data), with two
// implementations: libmtp for real devices, and a fake device made of a folder
// tree for tests and demonstrations (LX_FAKE_DEVICES).
//
// Calls answer with a DeviceError; CWPD turns it into the number and text
// the log shows, whatever the backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lx {

enum class DeviceError {
  None,
  Failed,         // no more specific reason
  AccessDenied,   // the device refuses (locked), or the property is read-only
  Disconnected,   // the device is gone
  NotSupported,   // the object has no data (a folder)
  AlreadyExists,  // another object already has the name
  InvalidName,
  HasChildren,    // a folder that is not empty
  NotFound,       // no such object
  AlreadyOpened,  // the device is open already: as good as opened
};

// Object properties.
enum class PropKey {
  ObjectId,
  ParentId,
  Name,
  Format,
  ContentType,
  OriginalFileName,
  DateCreated,
  DateModified,
  DateAuthored,
};

// What an object is (its content type).
enum class ObjectKind { Image, Video, Audio, Folder, FunctionalObject, GenericFile };
// How an object's data is stored (its format).
enum class ObjectFormat { Exif, Gif, Png, Bmp, Association, Undefined };

// A date as the device gives it: local time fields.
struct DeviceDate {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Which member of a PropValue holds the value; Empty when there is none.
enum class ValueKind { Empty, Text, Date, Kind, Format };

struct PropValue {
  ValueKind kind = ValueKind::Empty;
  std::string text;                                 // Text
  DeviceDate date;                                  // Date
  ObjectKind objectKind = ObjectKind::GenericFile;  // Kind
  ObjectFormat format = ObjectFormat::Undefined;    // Format
};

// How the backends fill a value.
inline void SetTextValue(PropValue& v, const std::string& text) {
  v.kind = ValueKind::Text;
  v.text = text;
}
inline void SetDateValue(PropValue& v, const DeviceDate& date) {
  v.kind = ValueKind::Date;
  v.date = date;
}
inline void SetKindValue(PropValue& v, ObjectKind objectKind) {
  v.kind = ValueKind::Kind;
  v.objectKind = objectKind;
}
inline void SetFormatValue(PropValue& v, ObjectFormat format) {
  v.kind = ValueKind::Format;
  v.format = format;
}

// The root object of every device.
constexpr const char* kDeviceRootObject = "DEVICE";

// An object's data, read in blocks.
class ObjectReadStream {
 public:
  virtual ~ObjectReadStream() = default;
  // bytesRead 0 at the end of the data.
  virtual DeviceError Read(char* buffer, std::size_t size, std::size_t& bytesRead) = 0;
};

// An opened device.
class PortableDeviceSession {
 public:
  virtual ~PortableDeviceSession() = default;
  virtual DeviceError Close() = 0;
  // The children of an object, in the device's order.
  virtual DeviceError EnumObjects(const std::string& parentId, std::vector<std::string>& ids) = 0;
  // value.kind stays Empty when the object has no such property.
  virtual DeviceError GetValue(const std::string& objectId, PropKey key, PropValue& value) = 0;
  virtual DeviceError CanWrite(const std::string& objectId, PropKey key, bool& canWrite) = 0;
  // Writes the text properties given (the names); an empty set changes nothing.
  virtual DeviceError SetValues(const std::string& objectId,
                                const std::vector<std::pair<PropKey, std::string>>& values) = 0;
  // Deletes an object without its children.
  virtual DeviceError Delete(const std::string& objectId) = 0;
  virtual DeviceError OpenStream(const std::string& objectId, std::unique_ptr<ObjectReadStream>& stream,
                                 std::size_t& optimalTransferSize) = 0;
};

class PortableDeviceBackend {
 public:
  virtual ~PortableDeviceBackend() = default;
  // The identifiers of the connected devices.
  virtual DeviceError GetDevices(std::vector<std::string>& ids) = 0;
  // The friendly name the system knows the device by; empty when it gives none.
  virtual DeviceError GetFriendlyName(const std::string& id, std::string& name) = 0;
  virtual DeviceError Open(const std::string& id, std::unique_ptr<PortableDeviceSession>& session) = 0;
};

// The backend of this process: the fake devices of $LX_FAKE_DEVICES when it
// is set, else libmtp.
PortableDeviceBackend& DefaultPortableDeviceBackend();

}  // namespace lx
