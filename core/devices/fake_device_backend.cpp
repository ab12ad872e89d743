/*
 * Serves portable devices out of ordinary folders: each sub-folder of the root is a device, its
 * tree holds the device's objects, and an optional ini-style description file overrides properties
 * by object path. FakeDeviceBackend lists the devices and opens a FakeSession for one of them,
 * giving it that device's shared IdMap; the session holds the map's recursive mutex for its whole
 * life, so sessions of one device run one after another. Object ids come from inode numbers and
 * map to relative paths, and a lookup whose path no longer gives the same inode rebuilds the map
 * by walking the tree. Property reads combine lstat with the description, while renames and
 * deletes change the files and write the description back through a temporary file.
 */
#include "devices/fake_device_backend.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/times.h"

namespace lx {

namespace {

// One [name] block; values keep their file order, and Load stores keys lowercased, so lookups must
// use lowercase keys.
struct Section {
  std::string name;
  std::vector<std::pair<std::string, std::string>> values;

  // Linear search returning the first match, so a key repeated in the file yields its first value.
  const std::string* Find(const std::string& key) const {
    for (const auto& [k, v] : values)
      if (k == key) return &v;
    return nullptr;
  }
  // Overwrites the first match, or appends, so a new key lands at the end of the section.
  void Set(const std::string& key, const std::string& value) {
    for (auto& [k, v] : values)
      if (k == key) {
        v = value;
        return;
      }
    values.emplace_back(key, value);
  }
  // Removes every entry with the key, duplicates included.
  void Erase(const std::string& key) {
    values.erase(std::remove_if(values.begin(), values.end(), [&](const auto& kv) { return kv.first == key; }),
                 values.end());
  }
};

// The description file, kept in its order so that it can be written back.
class Description {
 public:
  // A missing or unreadable file leaves no sections, which callers treat as all defaults.
  void Load(const std::string& path) {
    path_ = path;
    sections_.clear();
    std::ifstream in(path);
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
      std::string text = Trim(line);
      // Blank lines and comment lines are dropped here, so Save does not write them back.
      if (text.empty() || text[0] == '#' || text[0] == ';') continue;
      // Section names are trimmed but keep their case, so an object section must match the
      // object's path exactly.
      if (text.front() == '[' && text.back() == ']') {
        sections_.push_back({Trim(text.substr(1, text.size() - 2)), {}});
        current = &sections_.back();
        continue;
      }
      size_t eq = text.find('=');
      // Key lines before any section header, or lines without '=', are ignored.
      if (!current || eq == std::string::npos) continue;
      std::string value = Trim(text.substr(eq + 1));
      // An inline comment needs a space before the semicolon: "no ; why" gives "no", while "a;b"
      // is kept whole.
      size_t comment = value.find(" ;");
      if (comment != std::string::npos) value = Trim(value.substr(0, comment));
      // Keys are lowercased ("Name = x" is stored as name) and values keep their case.
      current->values.emplace_back(ToLowerAscii(Trim(text.substr(0, eq))), value);
    }
  }
  // Writes every section to path.tmp and then renames it over the file, so the old file stays
  // until the new one is complete.
  bool Save() const {
    std::string temp = path_ + ".tmp";
    {
      std::ofstream out(temp, std::ios::trunc);
      for (const auto& s : sections_) {
        out << '[' << s.name << "]\n";
        for (const auto& [k, v] : s.values) out << k << " = " << v << '\n';
        out << '\n';
      }
      // A write failure returns false before the rename, leaving the original file as it was.
      if (!out) return false;
    }
    return std::rename(temp.c_str(), path_.c_str()) == 0;
  }
  const Section* Find(const std::string& name) const {
    for (const auto& s : sections_)
      if (s.name == name) return &s;
    return nullptr;
  }
  // Returns the existing section, or appends an empty one at the end and returns that.
  Section& Get(const std::string& name) {
    for (auto& s : sections_)
      if (s.name == name) return s;
    sections_.push_back({name, {}});
    return sections_.back();
  }
  // Renames every section with that name and keeps its position.
  void Rename(const std::string& from, const std::string& to) {
    for (auto& s : sections_)
      if (s.name == from) s.name = to;
  }
  void Erase(const std::string& name) {
    sections_.erase(
        std::remove_if(sections_.begin(), sections_.end(), [&](const Section& s) { return s.name == name; }),
        sections_.end());
  }

 private:
  std::string path_;
  std::vector<Section> sections_;
};

// "fake:Camera" gives "Camera"; an id without the prefix gives an empty name, which callers report
// as Disconnected.
std::string DeviceNameOf(const std::string& id) {
  return StartsWith(id, kFakeDeviceIdPrefix) ? id.substr(std::char_traits<char>::length(kFakeDeviceIdPrefix)) : "";
}

// Only "no", in any case, or "0" counts as no; a missing value or any other text keeps the default
// yes.
bool IsNo(const std::string* value) { return value && (EqualsNoCaseAscii(*value, "no") || *value == "0"); }

// A time that ToLocal cannot convert gives a default DeviceDate.
DeviceDate DateOf(TimeT t) {
  DeviceDate d;
  if (auto f = ToLocal(t)) d = {f->year, f->month, f->day, f->hour, f->minute, f->second};
  return d;
}

// A folder that cannot be opened lists as empty; "." and ".." are never listed.
std::vector<std::string> SortedEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(name);
  }
  closedir(dir);
  // As a folder is listed: case-insensitively, then byte for byte.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // "b.jpg" sorts before "C.jpg", and "A" before "a" when two names differ only by case.
    const std::string ua = ToUpperAscii(a), ub = ToUpperAscii(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

// Owns the descriptor and closes it on destruction; a read of zero bytes is returned as success
// with a count of 0, which means end of file.
class FileReadStream : public ObjectReadStream {
 public:
  explicit FileReadStream(int fd) : fd_(fd) {}
  ~FileReadStream() override { close(fd_); }
  DeviceError Read(char* buffer, std::size_t size, std::size_t& bytesRead) override {
    ssize_t n = read(fd_, buffer, size);
    if (n < 0) {
      bytesRead = 0;
      return DeviceError::Failed;
    }
    bytesRead = static_cast<std::size_t>(n);
    return DeviceError::None;
  }

 private:
  int fd_;
};

}  // namespace

// The identifiers of a device's objects, kept from one session to the next
// (every operation opens the device anew; walking the whole tree each time
// would make a run over many objects slow).
struct FakeDeviceBackend::IdMap {
  // Recursive, so a thread that already holds a session of a device can open another session of it
  // without deadlock.
  std::recursive_mutex mutex;
  std::map<std::string, std::string> ids;  // object identifier -> path in the device
};

namespace {

class FakeSession : public PortableDeviceSession {
 public:
  // lock_ is initialised after shared_, by member order, and so can lock the map's mutex;
  // constructing blocks while another thread holds a session of the same device.
  FakeSession(std::string folder, std::string deviceName, std::shared_ptr<FakeDeviceBackend::IdMap> shared)
      : folder_(WithTrailingSlash(folder)),
        deviceName_(std::move(deviceName)),
        shared_(std::move(shared)),
        lock_(shared_->mutex),
        ids_(shared_->ids) {
    // The description is read once per session, so changes others make to it during the session
    // are not seen.
    description_.Load(folder_ + kFakeDeviceDescriptionFile);
    // The full walk happens only on a device's first session, or after a failed lookup has cleared
    // the map.
    if (ids_.empty()) Index();
  }

  DeviceError Close() override { return DeviceError::None; }

  // Listing the children of a file gives an empty list with success.
  DeviceError EnumObjects(const std::string& parentId, std::vector<std::string>& ids) override {
    ids.clear();
    std::string rel;
    if (parentId != kDeviceRootObject) {
      if (!Lookup(parentId, rel)) return DeviceError::NotFound;
      if (!IsFolder(rel)) return DeviceError::None;
    }
    for (const std::string& name : SortedEntries(folder_ + rel)) {
      // The description file at the device's top is never an object.
      if (rel.empty() && name == kFakeDeviceDescriptionFile) continue;
      std::string id = IdOf(rel.empty() ? name : rel + "/" + name);
      // Entries whose lstat fails between listing and stat are skipped.
      if (!id.empty()) ids.push_back(id);
    }
    return DeviceError::None;
  }

  // A property that does not apply, or is marked unreadable, comes back as an empty PropValue with
  // success.
  DeviceError GetValue(const std::string& objectId, PropKey key, PropValue& value) override {
    value = PropValue{};
    if (objectId == kDeviceRootObject) {
      // The root object's name comes from name in [device], otherwise from the folder name.
      const Section* device = description_.Find("device");
      const std::string* name = device ? device->Find("name") : nullptr;
      if (key == PropKey::Name) SetTextValue(value, name ? *name : deviceName_);
      if (key == PropKey::ObjectId) SetTextValue(value, kDeviceRootObject);
      if (key == PropKey::ContentType) SetKindValue(value, ObjectKind::FunctionalObject);
      return DeviceError::None;
    }
    std::string rel;
    if (!Lookup(objectId, rel)) return DeviceError::NotFound;
    struct stat st {};
    // A mapped path that has vanished from disk reports NotFound.
    if (lstat((folder_ + rel).c_str(), &st) != 0) return DeviceError::NotFound;
    const Section* entry = description_.Find(rel);
    auto attr = [&](const char* k) { return entry ? entry->Find(k) : nullptr; };
    const std::string fileName = FileNameOf(rel);
    const bool folder = S_ISDIR(st.st_mode);
    switch (key) {
      case PropKey::ObjectId:
        SetTextValue(value, objectId);
        break;
      case PropKey::ParentId: {
        size_t slash = rel.rfind('/');
        // A top-level object's parent is the root; a deeper object's parent is the containing
        // folder's id, which IdOf also records in the map.
        SetTextValue(value, slash == std::string::npos ? std::string(kDeviceRootObject) : IdOf(rel.substr(0, slash)));
        break;
      }
      case PropKey::Name:
        if (!IsNo(attr("name-readable"))) SetTextValue(value, attr("name") ? *attr("name") : fileName);
        break;
      case PropKey::OriginalFileName:
        if (!IsNo(attr("original-name-readable")))
          SetTextValue(value, attr("original-name") ? *attr("original-name") : fileName);
        break;
      case PropKey::ContentType: {
        // Without a type key, folders are folders and every file is an image; an unknown type text
        // gives GenericFile.
        std::string type = attr("type") ? ToLowerAscii(*attr("type")) : (folder ? "folder" : "image");
        SetKindValue(value, type == "image"    ? ObjectKind::Image
                            : type == "folder" ? ObjectKind::Folder
                            : type == "video"  ? ObjectKind::Video
                            : type == "audio"  ? ObjectKind::Audio
                                               : ObjectKind::GenericFile);
        break;
      }
      case PropKey::Format: {
        std::string format;
        if (attr("format")) {
          format = ToLowerAscii(*attr("format"));
        } else if (!folder) {
          std::string ext = ToLowerAscii(SplitPath(fileName).ext);
          // photo.JPEG gives exif, scan.png gives png and README gives other; an unlisted
          // extension such as tif falls to Undefined below.
          format = (ext == ".jpg" || ext == ".jpeg") ? "exif" : ext.empty() ? "other" : ext.substr(1);
        }
        // A folder without a format key is an Association; a folder that has one uses it like a
        // file does.
        SetFormatValue(value, folder && !attr("format") ? ObjectFormat::Association
                              : format == "exif"        ? ObjectFormat::Exif
                              : format == "gif"         ? ObjectFormat::Gif
                              : format == "png"         ? ObjectFormat::Png
                              : format == "bmp"         ? ObjectFormat::Bmp
                                                        : ObjectFormat::Undefined);
        break;
      }
      case PropKey::DateModified:
      case PropKey::DateCreated:
      case PropKey::DateAuthored: {
        const char* k = key == PropKey::DateModified  ? "modified"
                        : key == PropKey::DateCreated ? "created"
                                                      : "authored";
        const std::string* given = attr(k);
        // Without a key, all three dates come from the modification time; "none" leaves the value
        // empty.
        if (!given) {
          SetDateValue(value, DateOf(st.st_mtime));
        } else if (!EqualsNoCaseAscii(*given, "none")) {
          DeviceDate d;
          char tail = 0;
          // The trailing %c catches extra text: "2024-05-01 10:00:00" scans 6 fields and becomes a
          // date, while "2024-05-01 10:00:00x" scans 7 and is returned as text.
          if (std::sscanf(given->c_str(), "%d-%d-%d %d:%d:%d%c", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                          &d.second, &tail) == 6) {
            SetDateValue(value, d);
          } else {
            SetTextValue(value, *given);
          }
        }
        break;
      }
    }
    return DeviceError::None;
  }

  // The root and every property other than the two names are never writable; each name is writable
  // unless the description says no.
  DeviceError CanWrite(const std::string& objectId, PropKey key, bool& canWrite) override {
    canWrite = false;
    if (objectId == kDeviceRootObject) return DeviceError::None;
    std::string rel;
    if (!Lookup(objectId, rel)) return DeviceError::NotFound;
    const Section* entry = description_.Find(rel);
    if (key == PropKey::Name) canWrite = !IsNo(entry ? entry->Find("name-writable") : nullptr);
    if (key == PropKey::OriginalFileName) canWrite = !IsNo(entry ? entry->Find("original-name-writable") : nullptr);
    return DeviceError::None;
  }

  DeviceError SetValues(const std::string& objectId,
                        const std::vector<std::pair<PropKey, std::string>>& values) override {
    if (values.empty()) return DeviceError::None;
    std::string rel;
    // An empty list has already succeeded above, even for the root.
    if (objectId == kDeviceRootObject) return DeviceError::AccessDenied;
    if (!Lookup(objectId, rel)) return DeviceError::NotFound;
    const std::string* newName = nullptr;
    const std::string* newOriginal = nullptr;
    for (const auto& [key, text] : values) {
      bool writable = false;
      // Every key is checked before anything changes, so one unwritable key leaves the object
      // untouched.
      CanWrite(objectId, key, writable);
      if (!writable) return DeviceError::AccessDenied;
      // When a key appears twice, the last text wins.
      if (key == PropKey::Name) newName = &text;
      if (key == PropKey::OriginalFileName) newOriginal = &text;
    }
    bool changed = false;
    // The file is renamed only when the original name actually differs.
    if (newOriginal && *newOriginal != FileNameOf(rel)) {
      const std::string& name = *newOriginal;
      // Refuses empty names, ".", "..", names containing a slash, and the description file's name
      // at the top level.
      if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
          (rel.find('/') == std::string::npos && name == kFakeDeviceDescriptionFile))
        return DeviceError::InvalidName;
      size_t slash = rel.rfind('/');
      std::string newRel = slash == std::string::npos ? name : rel.substr(0, slash + 1) + name;
      // RENAME_NOREPLACE makes the rename fail instead of replacing an existing file, and that
      // failure is reported as AlreadyExists.
      if (renameat2(AT_FDCWD, (folder_ + rel).c_str(), AT_FDCWD, (folder_ + newRel).c_str(), RENAME_NOREPLACE) != 0)
        return errno == EEXIST ? DeviceError::AlreadyExists : DeviceError::Failed;
      // The section, the map entry and rel follow the file; the inode, and so the id, stays the
      // same.
      description_.Rename(rel, newRel);
      ids_[objectId] = newRel;
      rel = newRel;
      // An explicit original-name is dropped once the file itself carries the name.
      if (const Section* entry = description_.Find(rel); entry && entry->Find("original-name")) {
        description_.Get(rel).Erase("original-name");
        changed = true;
      }
    }
    if (newName) {
      // Setting the name back to the file name removes the override instead of storing it.
      if (*newName == FileNameOf(rel)) {
        if (const Section* entry = description_.Find(rel); entry && entry->Find("name")) {
          description_.Get(rel).Erase("name");
          changed = true;
        }
      } else {
        description_.Get(rel).Set("name", *newName);
        changed = true;
      }
    }
    // The description is written only when a section changed; a rename by itself changes only the
    // disk.
    if (changed && !description_.Save()) return DeviceError::Failed;
    return DeviceError::None;
  }

  DeviceError Delete(const std::string& objectId) override {
    if (objectId == kDeviceRootObject) return DeviceError::AccessDenied;
    std::string rel;
    if (!Lookup(objectId, rel)) return DeviceError::NotFound;
    const std::string path = folder_ + rel;
    // Only an empty folder can be removed; a folder that still has entries is reported as
    // HasChildren.
    if (IsFolder(rel)) {
      if (rmdir(path.c_str()) != 0)
        return errno == ENOTEMPTY || errno == EEXIST ? DeviceError::HasChildren : DeviceError::Failed;
    } else if (unlink(path.c_str()) != 0) {
      return errno == EACCES || errno == EPERM ? DeviceError::AccessDenied : DeviceError::Failed;
    }
    // The id is dropped only after the file is gone.
    ids_.erase(objectId);
    if (description_.Find(rel)) {
      description_.Erase(rel);
      if (!description_.Save()) return DeviceError::Failed;
    }
    return DeviceError::None;
  }

  DeviceError OpenStream(const std::string& objectId, std::unique_ptr<ObjectReadStream>& stream,
                         std::size_t& optimalTransferSize) override {
    std::string rel;
    // The root cannot be opened as a stream.
    if (objectId == kDeviceRootObject || !Lookup(objectId, rel)) return DeviceError::NotFound;
    if (IsFolder(rel)) return DeviceError::NotSupported;
    int fd = open((folder_ + rel).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return DeviceError::Failed;
    stream = std::make_unique<FileReadStream>(fd);
    // Suggested read size for callers: 256 KiB.
    optimalTransferSize = 256 * 1024;
    return DeviceError::None;
  }

 private:
  bool IsFolder(const std::string& rel) const {
    struct stat st {};
    return lstat((folder_ + rel).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  // Ids are "o" plus the inode in hex, so inode 0x1A2B gives o1A2B; each call records the id in
  // the map, so listings and parent queries fill it as they go. Returns an empty id when lstat
  // fails.
  std::string IdOf(const std::string& rel) {
    struct stat st {};
    if (lstat((folder_ + rel).c_str(), &st) != 0) return "";
    std::string id = StrFormat("o%llX", static_cast<unsigned long long>(st.st_ino));
    ids_[id] = rel;
    return id;
  }
  // Depth-first walk from rel that records every entry; lstat does not follow symbolic links, so a
  // link to a folder is not entered.
  void Index(const std::string& rel = "") {
    for (const std::string& name : SortedEntries(folder_ + rel)) {
      if (rel.empty() && name == kFakeDeviceDescriptionFile) continue;
      std::string child = rel.empty() ? name : rel + "/" + name;
      IdOf(child);
      if (IsFolder(child)) Index(child);
    }
  }
  // A cached path is trusted only while its inode still gives the same id; otherwise the whole map
  // is rebuilt once, and an id that is still absent is NotFound.
  bool Lookup(const std::string& id, std::string& rel) {
    auto it = ids_.find(id);
    if (it == ids_.end() || IdOf(it->second) != id) {
      // Changed behind our back: look again.
      ids_.clear();
      Index();
      it = ids_.find(id);
      if (it == ids_.end()) return false;
    }
    rel = it->second;
    return true;
  }

  std::string folder_;
  std::string deviceName_;
  std::shared_ptr<FakeDeviceBackend::IdMap> shared_;
  std::unique_lock<std::recursive_mutex> lock_;  // one session of a device at a time
  // Refers into shared_->ids, which shared_ keeps alive for the session's life.
  std::map<std::string, std::string>& ids_;
  Description description_;
};

}  // namespace

FakeDeviceBackend::FakeDeviceBackend(std::string rootFolder) : root_(WithTrailingSlash(rootFolder)) {}

// The root is opened only to check that it exists: a missing root fails, while an empty root gives
// no devices.
DeviceError FakeDeviceBackend::GetDevices(std::vector<std::string>& ids) {
  ids.clear();
  DIR* dir = opendir(root_.c_str());
  if (!dir) return DeviceError::Failed;
  closedir(dir);
  for (const std::string& name : SortedEntries(root_))
    if (FolderExists(root_ + name)) ids.push_back(kFakeDeviceIdPrefix + name);
  return DeviceError::None;
}

DeviceError FakeDeviceBackend::GetFriendlyName(const std::string& id, std::string& name) {
  const std::string device = DeviceNameOf(id);
  if (device.empty() || !FolderExists(root_ + device)) return DeviceError::Disconnected;
  Description description;
  description.Load(root_ + device + "/" + kFakeDeviceDescriptionFile);
  const Section* section = description.Find("device");
  const std::string* given = section ? section->Find("friendly-name") : nullptr;
  // A missing key gives the folder name, "none" gives an empty name, and any other text is used as
  // given.
  name = !given ? device : EqualsNoCaseAscii(*given, "none") ? "" : *given;
  return DeviceError::None;
}

DeviceError FakeDeviceBackend::Open(const std::string& id, std::unique_ptr<PortableDeviceSession>& session) {
  const std::string device = DeviceNameOf(id);
  // Only a direct sub-folder of the root can be opened.
  if (device.empty() || device.find('/') != std::string::npos || !FolderExists(root_ + device))
    return DeviceError::Disconnected;
  Description description;
  description.Load(root_ + device + "/" + kFakeDeviceDescriptionFile);
  const Section* section = description.Find("device");
  const std::string* access = section ? section->Find("access") : nullptr;
  // access = denied, in any case, refuses the open before any id map is created.
  if (access && EqualsNoCaseAscii(*access, "denied")) return DeviceError::AccessDenied;
  std::shared_ptr<IdMap> ids;
  {
    std::lock_guard lock(mapsMutex_);
    // One IdMap per device name, created on the first open and kept for the backend's life, so ids
    // carry over from one session to the next.
    std::shared_ptr<IdMap>& slot = idMaps_[device];
    if (!slot) slot = std::make_shared<IdMap>();
    ids = slot;
  }
  session = std::make_unique<FakeSession>(root_ + device, device, ids);
  return DeviceError::None;
}

}  // namespace lx
