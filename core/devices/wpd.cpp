/*
 * Adapts a PortableDeviceBackend to the CWPD calls the rest of the program uses: listing devices
 * with their friendly names, walking a device's folders down to its images, and renaming, deleting
 * and copying objects. CWPD holds at most one open session and the identifier it was opened with,
 * and OpenDevice drops any earlier session first. Renaming, deleting, copying and reading the name
 * from the device each open the device, do their work and close it again. Failures go to the log
 * through ReportWpdError, which joins the operation's text, the number and table text for the
 * status, and the errno reason when one is set. Settle clears errno after each successful call, so
 * the reason belongs to the call that failed.
 */
#include "devices/wpd.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "base/log.h"
#include "engine/engine.h"
#include "platform/paths.h"
#include "platform/system_error.h"
#include "platform/text.h"

namespace lx {

namespace {

// Each operation starts its error text at this value; ReportIfChanged logs only when a step has
// replaced it, so an operation that does not fail writes nothing.
constexpr const char* kNoWpdError = "No WPD Error";
// The friendly name a device is given until one is read.
constexpr const char* kNoFriendlyName = "Undefined Portable Device";

// Property texts used in messages, picked by the nameIndex argument the readers take;
// WpdPropertyNameText returns an empty text for any index outside 0 to 20.
const char* const kPropertyNames[21] = {
    "PROP_WPD_OBJECT_CONTAINER_FUNCTIONAL_OBJECT_ID",
    "PROP_WPD_OBJECT_CONTENT_TYPE",
    "PROP_WPD_OBJECT_DATE_AUTHORED",
    "PROP_WPD_OBJECT_DATE_CREATED",
    "PROP_WPD_OBJECT_DATE_MODIFIED",
    "PROP_WPD_OBJECT_FORMAT",
    "PROP_WPD_OBJECT_GENERATE_THUMBNAIL_FROM_RESOURCE",
    "PROP_WPD_OBJECT_ID",
    "PROP_WPD_OBJECT_IS_DRM_PROTECTED",
    "PROP_WPD_OBJECT_ISHIDDEN",
    "PROP_WPD_OBJECT_CAN_DELETE",
    "PROP_WPD_OBJECT_ISSYSTEM",
    "PROP_WPD_OBJECT_KEYWORDS",
    "PROP_WPD_OBJECT_NAME",
    "PROP_WPD_OBJECT_NON_CONSUMABLE",
    "PROP_WPD_OBJECT_ORIGINAL_FILE_NAME",
    "PROP_WPD_OBJECT_PARENT_ID",
    "PROP_WPD_OBJECT_PERSISTENT_UNIQUE_ID",
    "PROP_WPD_OBJECT_REFERENCES",
    "PROP_WPD_OBJECT_SIZE",
    "PROP_WPD_OBJECT_SYNC_ID",
};

// One line of kErrorTexts: a status number and the text WpdErrorText shows for it.
struct ErrorEntry {
  std::uint32_t code;
  const char* text;
};

// The variant type a value of each kind has on the device, for messages.
int VariantTypeNumber(ValueKind kind) {
  // These numbers appear only in the "Incoherent Variant Type" message, so a mismatch logs the
  // type the device gave next to the one expected.
  switch (kind) {
    case ValueKind::Empty:
      return 0;
    case ValueKind::Text:
      return 31;
    case ValueKind::Date:
      return 7;
    case ValueKind::Kind:
    case ValueKind::Format:
      return 72;
  }
  return 0;
}

// WpdErrorText searches from the top, so when a number is listed twice the first text wins;
// several numbers share one text, and a number that is not listed gets the fallback format
// instead.
const ErrorEntry kErrorTexts[] = {
    {0x80070001, "Write request on Device opened in Read mode"},
    {0x80070002, "Device disconnected or unplugged"},
    {0x8007048F, "Device disconnected or unplugged"},
    {0x80070005, "A read-only object or property cannot be modified or deleted"},
    {0x8007000D, "Error Parsing Data sent to or received from the device (invalid parameters VARTYPE)"},
    {0x80070015, "Operation Not initialized correctly (Internal Error) Reopen Device Required"},
    {0x8007001D, "Unable to send Requested amount of data to Device"},
    {0x8007001E, "Incorrect amount of data sent by Device"},
    {0x8007001F, "Device Hung. General failure ccurred on the device"},
    {0x80070032, "Property or command Not supported by Device"},
    {0x80070057, "TInvalid Parameter Supplied by Application"},
    {0x80070079, "Device hung. Manual Reset Needed"},
    {0x800705B4, "Device hung. Manual Reset Needed"},
    {0x8007045D, "Device Hhung. Manual Reset Needed"},
    {0x80070091, "Non-recursive delete called for an object with children"},
    {0x800710DD, "Non-recursive delete called for an object with children"},
    {0x800700AA, "The device is busy processing another operation"},
    {0x80070216, "The number of elements in a data array has exceeded its limits"},
    {0x800703E3, "Command sent to the device aborted by manual cancellation"},
    {0x80070490, "Empty or Uninitialized Device Property"},
    {0x800704C7, "Command aborted due to a cancellation"},
    {0x8007065E, "Specified format not supported by Device"},
    {0x8007070C, "Invalid data packet received from the device"},
    {0x8007076D, "Conversion of a DateTime property failed"},
    {0x80070964, "Connection failed to initialize because the device is in use"},
    {0x800710D2, "Device failed to send any resource data"},
    {0x8007138E, "Resource not present on Device"},
    {0x8007274C, "Connection to Device Timed out. Manual reconnection Needed"},
};

// Property texts are read into buffers of 256 characters: longer ones are cut
// (at a character boundary, never inside a UTF-8 sequence).
std::string CutText(const std::string& text) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Continuation bytes (10xxxxxx) are not counted, so the cut always falls on a lead byte: 300
    // ASCII bytes keep their first 255, and 255 ASCII bytes followed by a two-byte character also
    // keep 255, dropping that whole character.
    if (++characters > 255) return text.substr(0, i);
  }
  return text;
}

// A device call that succeeded leaves no system error behind: a reason in a
// later report must come from the call that failed, not from some probe.
DeviceError Settle(DeviceError status) {
  // On failure errno is left as it is, so ReportWpdError can show it as the reason.
  if (status == DeviceError::None) errno = 0;
  return status;
}

// Ends an operation: a changed error text goes to the log with the last status.
void ReportIfChanged(const std::string& error, DeviceError status) {
  // The status is logged with the text even when it is None, as after a failed open in
  // GetFriendlyNameFromDevice; the log then shows number 0 with the fallback text.
  if (error != kNoWpdError) ReportWpdError(error, status);
}

}  // namespace

const char* WpdPropertyNameText(int index) { return index >= 0 && index < 21 ? kPropertyNames[index] : ""; }

// Maps each status to the number the log shows; AlreadyExists and InvalidName give numbers that
// kErrorTexts does not list, so their text comes from the fallback in WpdErrorText, and the final
// return covers a value outside the enum.
std::uint32_t DeviceErrorNumber(DeviceError error) {
  switch (error) {
    case DeviceError::None:
      return 0;
    case DeviceError::Failed:
      return 0x80004005;
    case DeviceError::AccessDenied:
      return 0x80070005;
    case DeviceError::Disconnected:
      return 0x80070002;
    case DeviceError::NotSupported:
      return 0x80070032;
    case DeviceError::AlreadyExists:
      return 0x800700B7;
    case DeviceError::InvalidName:
      return 0x8007007B;
    case DeviceError::HasChildren:
      return 0x80070091;
    case DeviceError::NotFound:
      return 0x80070490;
    case DeviceError::AlreadyOpened:
      return 0x802A0001;
  }
  return 0x80004005;
}

std::string WpdErrorText(std::uint32_t number) {
  for (const auto& e : kErrorTexts)
    if (e.code == number) return e.text;
  // Fallback for numbers that are not listed, printed in decimal as a signed int and in hex:
  // Failed, 0x80004005, shows as -2147467259.
  return StrFormat("HRESULT: %d ox%lx ", static_cast<int>(number), static_cast<unsigned long>(number));
}

void ReportWpdError(const std::string& text, DeviceError error) {
  // errno is taken before any formatting or logging can change it and is put back at the end, so a
  // caller that reports and then checks errno still sees the value from the failing call.
  const int systemError = errno;
  const std::uint32_t number = DeviceErrorNumber(error);
  const auto code = static_cast<unsigned long>(number);
  const std::string numberText = WpdErrorText(number);
  if (systemError != 0)
    LogFormat("%s - WPD Error: 0x%lx (%s) - Reason: %s (%ld)", text.c_str(), code, numberText.c_str(),
              SystemErrorText(systemError).c_str(), static_cast<long>(systemError));
  else
    LogFormat("%s - WPD Error: 0x%lx (%s)", text.c_str(), code, numberText.c_str());
  errno = systemError;
}

CWPD::CWPD(PortableDeviceBackend& backend) : backend_(backend) {}

CWPD::~CWPD() { ReleaseDeviceInterfaces(); }

int CWPD::GetPortableDevices(std::vector<std::string>& names, std::vector<std::string>& ids) {
  // Cleared first so that a stale errno cannot show up as the reason for a listing failure.
  errno = 0;
  names.clear();
  ids.clear();
  std::vector<std::string> found;
  DeviceError status = Settle(backend_.GetDevices(found));
  if (status != DeviceError::None) {
    ReportWpdError("Error in CWPD::GetPortableDevices() - Failed to Query Portable Devices Count", status);
    return 0;
  }
  for (const std::string& id : found) {
    std::string name;
    // The device is opened only when the system gives no name, because || stops at the first
    // success; a device named by neither source is left out of both lists, which keeps names and
    // ids aligned by index.
    if (!GetFriendlyNameFromManager(id, name) && !GetFriendlyNameFromDevice(id, name)) continue;
    // Only the first 15 devices with a name are kept.
    if (static_cast<int>(names.size()) >= kMaxDevices) break;
    names.push_back(name);
    ids.push_back(id);
  }
  return static_cast<int>(names.size());
}

int CWPD::GetPortableDevices(CLorvexandrinEngine& engine) {
  std::vector<std::string> names, ids;
  const int count = GetPortableDevices(names, ids);
  // The lists are moved into the engine; the count returned was taken before the move.
  engine.SetDevices(std::move(names), std::move(ids));
  return count;
}

bool CWPD::GetFriendlyNameFromManager(const std::string& deviceId, std::string& name) {
  std::string error = kNoWpdError;
  // name holds the placeholder on every failure path, so a caller that shows it after a false
  // return shows the placeholder.
  name = kNoFriendlyName;
  std::string given;
  DeviceError status = Settle(backend_.GetFriendlyName(deviceId, given));
  // A device whose own name happens to read like the placeholder is still named.
  bool named = false;
  if (status != DeviceError::None) {
    error = "Failed to Get Device Friendly Name Length";
  } else if (given.empty()) {
    error = "Portable Device Does Not Provide Friendly Name";
  } else {
    name = given;
    named = true;
  }
  ReportIfChanged(error, status);
  return named;
}

bool CWPD::GetFriendlyNameFromDevice(const std::string& deviceId, std::string& name) {
  std::string error = kNoWpdError;
  name = kNoFriendlyName;
  bool result = false;
  DeviceError status = DeviceError::None;
  // OpenDevice logs its own failure; this adds a second line that gives the purpose, with the
  // status still None.
  if (!OpenDevice(deviceId)) {
    error = StrFormat("Unable to Open Portable Device %s to Get Friendly Name from Properties", deviceId.c_str());
  } else {
    PropValue value;
    // A failed read is logged by ReadObjectProperty and leaves error unchanged, so only an empty
    // name adds a line here, with NotFound.
    if (ReadObjectProperty(kDeviceRootObject, PropKey::Name, ValueKind::Text, value, kPropName)) {
      if (value.text.empty()) {
        error = "Failed to Retrieve Friendly Name from Device Properties ";
        status = DeviceError::NotFound;
      } else {
        name = CutText(value.text);
        result = true;
      }
    }
    // The device is closed whether or not the name was read, which drops the session this call
    // opened.
    CloseDevice();
  }
  ReportIfChanged(error, status);
  return result;
}

bool CWPD::OpenDevice(const std::string& deviceId) {
  // Any earlier session is dropped without Close, so a failed open never leaves the old device
  // current.
  ReleaseDeviceInterfaces();
  std::string error = kNoWpdError;
  std::unique_ptr<PortableDeviceSession> session;
  DeviceError status = Settle(backend_.Open(deviceId, session));
  // AlreadyOpened counts as success only when the backend also handed over a session; deviceId_ is
  // kept for the message in CloseDevice.
  if ((status == DeviceError::None || status == DeviceError::AlreadyOpened) && session) {
    session_ = std::move(session);
    deviceId_ = deviceId;
  } else if (status == DeviceError::AccessDenied) {
    // Access denied is logged at once with its own text and ends the call, so the general report
    // below is skipped.
    ReportWpdError(StrFormat("Access is Denied  !!! Unable to Open Portable Device %s", deviceId.c_str()), status);
    ReleaseDeviceInterfaces();
    return false;
  } else {
    error = StrFormat("Unable to Open Portable Device %s", deviceId.c_str());
    // A success status with no session still counts as a failure, and Failed gives the log a
    // nonzero number.
    if (status == DeviceError::None) status = DeviceError::Failed;
  }
  ReportIfChanged(error, status);
  return session_ != nullptr;
}

void CWPD::CloseDevice() {
  if (session_) {
    // Settle runs before the release so a close error keeps its errno for the report; the session
    // is released in either case.
    DeviceError status = Settle(session_->Close());
    if (status != DeviceError::None)
      ReportWpdError(StrFormat("Unable to Close Portable Device %s", deviceId_.c_str()), status);
  }
  ReleaseDeviceInterfaces();
}

void CWPD::ReleaseDeviceInterfaces() {
  session_.reset();
  deviceId_.clear();
}

bool CWPD::ReadObjectProperty(const std::string& objectId, PropKey key, ValueKind expected, PropValue& value,
                              int nameIndex) {
  std::string error = kNoWpdError;
  // value is reset so a caller never sees data from an earlier read when false comes back; with no
  // session the call fails with Failed.
  value = PropValue{};
  DeviceError status = session_ ? Settle(session_->GetValue(objectId, key, value)) : DeviceError::Failed;
  bool result = false;
  if (status != DeviceError::None) {
    error = StrFormat("Failed to Get Property %s for Object %s", WpdPropertyNameText(nameIndex), objectId.c_str());
  } else if (value.kind == ValueKind::Empty) {
    error =
        StrFormat("Failed to Get Value of Property %s for Object %s", WpdPropertyNameText(nameIndex), objectId.c_str());
  } else if (value.kind == expected) {
    result = true;
  } else {
    // A value of the wrong kind is refused; this message names the property by its index instead
    // of its text.
    error = StrFormat("Incoherent Variant Type of Property %d for Object %s (Type: %d Expected: %d)", nameIndex,
                      objectId.c_str(), VariantTypeNumber(value.kind), VariantTypeNumber(expected));
  }
  ReportIfChanged(error, status);
  return result;
}

bool CWPD::ReadObjectDate(const std::string& objectId, PropKey key, TimeT& time, int nameIndex) {
  PropValue value;
  if (!ReadObjectProperty(objectId, key, ValueKind::Date, value, nameIndex)) return false;
  const DeviceDate& d = value.date;
  time = 0;
  // Dates up to 1899, the all-zero DeviceDate among them, give time 0 but still return true, and
  // so does a date MakeLocalTime cannot convert.
  if (d.year > 1899) {
    if (auto t = MakeLocalTime(d.year, d.month, d.day, d.hour, d.minute, d.second)) time = *t;
  }
  return true;
}

bool CWPD::IsPropertyWriteable(const std::string& objectId, PropKey key) {
  bool canWrite = false;
  // A failed query is logged and counts as not writeable, so callers skip that property.
  DeviceError status = session_ ? Settle(session_->CanWrite(objectId, key, canWrite)) : DeviceError::Failed;
  if (status != DeviceError::None) {
    ReportWpdError(StrFormat("Unable to Get Proprety Attributes for Object %s", objectId.c_str()), status);
    return false;
  }
  return canWrite;
}

bool CWPD::FormatExtension(const std::string& objectId, std::string& extension) {
  PropValue value;
  // Returns true in every case; when the format cannot be read the extension keeps whatever the
  // caller set, and Association or Undefined give the text "Unknown".
  if (ReadObjectProperty(objectId, PropKey::Format, ValueKind::Format, value, kPropFormat)) {
    switch (value.format) {
      case ObjectFormat::Exif:
        extension = ".jpg";
        break;
      case ObjectFormat::Gif:
        extension = ".gif";
        break;
      case ObjectFormat::Png:
        extension = ".png";
        break;
      case ObjectFormat::Bmp:
        extension = ".bmp";
        break;
      case ObjectFormat::Association:
      case ObjectFormat::Undefined:
        extension = "Unknown";
        break;
    }
  }
  return true;
}

// Walks down browsePath one level per call, then turns the images under the last folder into rows;
// browsePath holds the folders in reverse with the root object last, as BuildDevicePath makes it.
// At each depth above 0 a child matches when its parent id equals browsePath[depth] and its name
// equals browsePath[depth-1], and that entry is then overwritten with the child's id so the next
// level matches against an id. Example: folders {Card, DCIM} give {DCIM, Card, DEVICE}; at depth 2
// the child Card of DEVICE is matched, at depth 1 its child DCIM, and at depth 0 DCIM's images are
// listed.
void CWPD::BrowseObjects(const std::string& parentId, int depth, std::vector<std::string>& browsePath,
                         const RowCallback& onRow) {
  if (!session_) return;
  std::vector<std::string> children;
  // A failed enumeration ends this level without logging anything.
  if (Settle(session_->EnumObjects(parentId, children)) != DeviceError::None) return;
  for (const std::string& id : children) {
    PropValue name, original, parent, ownId;
    // All four properties are read first for every child, and each failed read is logged by
    // ReadObjectProperty; only the two name reads decide what follows.
    const bool nameRead = ReadObjectProperty(id, PropKey::Name, ValueKind::Text, name, kPropName);
    const bool originalRead =
        ReadObjectProperty(id, PropKey::OriginalFileName, ValueKind::Text, original, kPropOriginalFileName);
    ReadObjectProperty(id, PropKey::ParentId, ValueKind::Text, parent, kPropParentId);
    ReadObjectProperty(id, PropKey::ObjectId, ValueKind::Text, ownId, kPropObjectId);
    const std::string nameText = nameRead ? CutText(name.text) : "";
    const std::string originalText = originalRead ? CutText(original.text) : "";

    if (depth > 0) {
      // Still walking down: the next folder of the path, matched exactly.
      if (depth >= static_cast<int>(browsePath.size())) continue;
      // The name is tried first, then the original file name, then "None", so an object with
      // neither can only match a folder that is literally named None.
      const std::string pathName = nameRead ? nameText : originalRead ? originalText : "None";
      if (CutText(parent.text) == browsePath[static_cast<size_t>(depth)] &&
          pathName == browsePath[static_cast<size_t>(depth - 1)]) {
        browsePath[static_cast<size_t>(depth - 1)] = id;
        BrowseObjects(id, depth - 1, browsePath, onRow);
      }
      continue;
    }

    PropValue contentType;
    if (!ReadObjectProperty(id, PropKey::ContentType, ValueKind::Kind, contentType, kPropContentType)) continue;
    // Only images become rows; folders and other content found at depth 0 are skipped.
    if (contentType.objectKind != ObjectKind::Image) continue;
    CRenameFileData row;
    row.ObjectId = id;
    std::string formatExt;
    // The return value is ignored because it is always true; formatExt stays empty when the format
    // cannot be read.
    FormatExtension(id, formatExt);

    row.ObjectName = nameRead ? nameText : "None";
    row.ObjectNameReadable = nameRead;
    row.ObjectNameWriteable = IsPropertyWriteable(id, PropKey::Name);
    const std::string nameExt = SplitPath(row.ObjectName).ext;
    row.ObjectNameExtNative = !nameExt.empty();
    // A name that has its own extension keeps it and is marked native; a name without one takes
    // the extension from the format, such as .jpg for Exif.
    row.ObjectNameExt = nameExt.empty() ? formatExt : nameExt;

    row.FileName = originalRead ? originalText : "None";
    row.FileNameReadable = originalRead;
    row.FileNameWriteable = IsPropertyWriteable(id, PropKey::OriginalFileName);
    const std::string fileExt = SplitPath(row.FileName).ext;
    row.FileNameExtNative = !fileExt.empty();
    row.FileExt = fileExt.empty() ? formatExt : fileExt;

    TimeT modified = 0;
    // A row reaches onRow only when its modification date can be read; any other object is dropped
    // after all its properties have been read.
    if (ReadObjectDate(id, PropKey::DateModified, modified, kPropDateModified)) {
      row.ObjectTime = modified;
      if (onRow) onRow(row);
    }
  }
}

bool CWPD::RenameDeviceObject(const std::string& deviceId, CRenameFileData& row, const std::string& oldName,
                              const std::string& newName) {
  errno = 0;
  std::string error = kNoWpdError;
  DeviceError status = DeviceError::None;
  bool result = false;
  // Opens its own session, replacing any current one, and closes it at the end whatever the
  // outcome.
  if (!OpenDevice(deviceId)) {
    // The open failure is logged with status None, so number 0, after the line OpenDevice has
    // already written.
    ReportWpdError("Unable to Open Portable Device ", DeviceError::None);
    return false;
  }
  std::vector<std::pair<PropKey, std::string>> values;
  // newName goes to every name property the device lets be written, Name and OriginalFileName
  // alike, in one SetValues call.
  if (IsPropertyWriteable(row.ObjectId, PropKey::Name)) values.emplace_back(PropKey::Name, newName);
  if (IsPropertyWriteable(row.ObjectId, PropKey::OriginalFileName))
    values.emplace_back(PropKey::OriginalFileName, newName);
  if (values.empty()) {
    // Nothing can be written: sending an empty change would be taken as a
    // rename that never happened.
    error = StrFormat("Unable to Rename Object %s with new Name %s - Neither Name Property is Writeable",
                      row.ObjectId.c_str(), newName.c_str());
    status = DeviceError::AccessDenied;
  } else {
    status = Settle(session_->SetValues(row.ObjectId, values));
    if (status == DeviceError::None)
      result = true;
    else
      error =
          StrFormat("Failed to Rename Object %s from %s to %s", row.ObjectId.c_str(), oldName.c_str(), newName.c_str());
  }
  CloseDevice();
  ReportIfChanged(error, status);
  return result;
}

bool CWPD::DeleteDeviceObject(const std::string& deviceId, CRenameFileData& row) {
  errno = 0;
  if (!OpenDevice(deviceId)) {
    ReportWpdError("Unable to Open Portable Device ", DeviceError::None);
    return false;
  }
  bool result = false;
  // Deletes the object without its children; any status other than None, a non-empty folder's
  // included, is logged with its number.
  DeviceError status = Settle(session_->Delete(row.ObjectId));
  if (status != DeviceError::None) {
    ReportWpdError(StrFormat("Failed to Delete Portable Device Object (%s) from Device %s", row.ObjectId.c_str(),
                             deviceId.c_str()),
                   status);
  } else {
    // A successful delete is logged as well, unlike a successful rename.
    LogFormat("Portable Device Object (%s) successfully deleted from Device %s", row.ObjectId.c_str(),
              deviceId.c_str());
    result = true;
  }
  CloseDevice();
  return result;
}

bool CWPD::CopyObjectToFile(const std::string& deviceId, CRenameFileData& row, const std::string& localPath) {
  errno = 0;
  // OpenDevice has already logged the reason, so nothing more is reported here.
  if (!OpenDevice(deviceId)) return false;
  TimeT t = 0;
  // Each date is copied into row only when it reads; t is not reset between reads, but a failed
  // read never assigns it, so row keeps its earlier value for that field.
  if (ReadObjectDate(row.ObjectId, PropKey::DateAuthored, t, kPropDateAuthored)) row.AccessTime = t;
  if (ReadObjectDate(row.ObjectId, PropKey::DateCreated, t, kPropDateCreated)) row.CreationTime = t;
  if (ReadObjectDate(row.ObjectId, PropKey::DateModified, t, kPropDateModified)) row.ModificationTime = t;

  std::string error = kNoWpdError;
  std::unique_ptr<ObjectReadStream> source;
  std::size_t blockSize = 0;
  DeviceError status = Settle(session_->OpenStream(row.ObjectId, source, blockSize));
  bool result = false;
  // A success with no stream counts as Failed, so the final report carries a nonzero number.
  if (status != DeviceError::None || !source) {
    error = StrFormat("Failed to Retrieve IStream Interface to Read Object %s", row.ObjectId.c_str());
    if (status == DeviceError::None) status = DeviceError::Failed;
  } else {
    // A private copy: a link planted at the path is never followed.
    int fd = open(localPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = StrFormat("Failed to Retrieve IStream Interface for Destination File %s", localPath.c_str());
      status = DeviceError::Failed;
    } else {
      // When the backend gives no preferred size, 256 KiB is used for the buffer and for each
      // read.
      if (blockSize == 0) blockSize = 256 * 1024;
      std::string buffer(blockSize, '\0');
      bool copied = true;
      for (;;) {
        std::size_t got = 0;
        // Reads until a read returns 0 bytes; a read error is logged at once, and the final report
        // logs the failed copy as well.
        DeviceError readStatus = Settle(source->Read(buffer.data(), blockSize, got));
        if (readStatus != DeviceError::None) {
          ReportWpdError(StrFormat("Failed to Read %u Bytes from Source Stream", static_cast<unsigned>(blockSize)),
                         readStatus);
          status = readStatus;
          copied = false;
          break;
        }
        if (got == 0) break;
        size_t done = 0;
        // write may take fewer bytes than asked, so it is called again for the rest; EINTR
        // retries, and any other error leaves done below got.
        while (done < got) {
          ssize_t n = write(fd, buffer.data() + done, got - done);
          if (n < 0) {
            if (errno == EINTR) continue;
            break;
          }
          done += static_cast<size_t>(n);
        }
        if (done < got) {
          status = DeviceError::Failed;
          // errno still holds the error from write at this point, so the log gives it as the
          // reason.
          ReportWpdError(StrFormat("Failed to Write %u Bytes to Destination Stream", static_cast<unsigned>(got)),
                         status);
          copied = false;
          break;
        }
      }
      // A failed close counts only when the copy had otherwise succeeded; an earlier failure has
      // already set the status.
      if (close(fd) != 0 && copied) {
        status = DeviceError::Failed;
        copied = false;
      }
      if (copied) {
        result = true;
      } else {
        error = StrFormat("Failed to Copy Portable Device File to Local File %s", localPath.c_str());
        unlink(localPath.c_str());  // no half copy is left to be shown
      }
    }
  }
  CloseDevice();
  ReportIfChanged(error, status);
  return result;
}

std::vector<std::string> BuildDevicePath(const std::vector<std::string>& folders) {
  // The folders come out in reverse order with the root object appended, the layout BrowseObjects
  // reads: entry depth is the parent, entry depth-1 the name under it.
  std::vector<std::string> path(folders.rbegin(), folders.rend());
  path.push_back(kDeviceRootObject);
  return path;
}

std::vector<PortableDeviceEntry> WpdDeviceEnumerator::EnumeratePortableDevices() {
  // A new CWPD on the enumerator's backend for each call; GetPortableDevices fills names and ids
  // to the same length, so count indexes both.
  CWPD wpd(backend_);
  std::vector<std::string> names, ids;
  int count = wpd.GetPortableDevices(names, ids);
  std::vector<PortableDeviceEntry> devices;
  for (int i = 0; i < count; ++i) devices.push_back({names[static_cast<size_t>(i)], ids[static_cast<size_t>(i)]});
  return devices;
}

}  // namespace lx
