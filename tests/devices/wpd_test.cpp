/*
 * Checks the portable-device layer (CWPD) against a fake backend that serves a temporary folder
 * tree as devices: each top-level folder is one device, and an optional description file in it
 * overrides names, formats, dates, content types and writability per object. Each test builds the
 * tree, attaches a capturing log sink, then drives listing, browsing, property reads, renames,
 * deletes or copies, and checks both the results and the exact log lines. Browse wraps the open,
 * browse and close sequence that every browse needs. The last tests cover error numbers and texts,
 * and the command-line devices command.
 */
#include "devices/wpd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "base/log.h"
#include "cli_runner.h"
#include "devices/fake_device_backend.h"
#include "photo_factory.h"
#include "platform/text.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::TempDir;
using test::WriteFile;

// Sets a file's access and modification times to a local time on the hour, which tests then
// compare with a row's times, e.g. 2023-07-14 09:00 in the browse test.
void SetMtime(const std::string& path, int year, int month, int day, int hour) {
  auto t = MakeLocalTime(year, month, day, hour, 0, 0);
  // utimensat takes the access time first and the modification time second; both get the same
  // second and zero nanoseconds.
  timespec times[2] = {{*t, 0}, {*t, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Builds the object id the fake backend is expected to give a file: "o" followed by its inode
// number in upper-case hex, so inode 255 gives "oFF". Tests match ObjectId values and log lines
// against it.
std::string Ino(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return StrFormat("o%llX", static_cast<unsigned long long>(st.st_ino));
}

// Lists the pictures of a device folder as the device rows do.
std::vector<CRenameFileData> Browse(PortableDeviceBackend& backend, const std::string& device,
                                    const std::vector<std::string>& folders) {
  CWPD wpd(backend);
  std::vector<CRenameFileData> rows;
  // BuildDevicePath reverses the folders and appends "DEVICE", so {"DCIM", "100CANON"} gives
  // {"100CANON", "DCIM", "DEVICE"}.
  std::vector<std::string> browsePath = BuildDevicePath(folders);
  // A device that cannot be opened yields no rows, the same as an empty folder.
  if (!wpd.OpenDevice(kFakeDeviceIdPrefix + device)) return rows;
  // The start index is the last path entry, "DEVICE": 2 for two folders, 0 for none, which lists
  // the device's top level.
  wpd.BrowseObjects(kDeviceRootObject, static_cast<int>(browsePath.size()) - 1, browsePath,
                    [&](const CRenameFileData& row) { rows.push_back(row); });
  wpd.CloseDevice();
  return rows;
}

TEST(WpdTest, DeviceListKeepsTheFirstFifteenWithAName) {
  TempDir root;
  for (int i = 0; i < 17; ++i) std::filesystem::create_directories(root.File(StrFormat("Device %02d", i)));
  // Device 00: no friendly name from the system, but its root object has a name.
  WriteFile(root.File("Device 00/lorvexandrin-device.ini"), "[device]\nfriendly-name = none\nname = Root Name\n");
  // Device 01: no friendly name and cannot be opened: not kept.
  WriteFile(root.File("Device 01/lorvexandrin-device.ini"), "[device]\nfriendly-name = none\naccess = denied\n");
  FakeDeviceBackend backend(root.Path());
  CapturingLogSink log;
  ScopedLogSink attached(log);
  CWPD wpd(backend);
  std::vector<std::string> names, ids;
  // Seventeen folders less Device 01, which cannot be opened, leave sixteen; the cap of fifteen
  // drops Device 16. Device 01's absence also makes Device 02 the second entry.
  ASSERT_EQ(wpd.GetPortableDevices(names, ids), 15);
  // With no friendly name, the root object's name stands in, and the device keeps its place in the
  // list.
  EXPECT_EQ(names.front(), "Root Name");
  EXPECT_EQ(ids.front(), "fake:Device 00");
  EXPECT_EQ(names[1], "Device 02");
  EXPECT_EQ(names.back(), "Device 15");
  // The missing friendly name is logged with error 0x0, even though the device is kept.
  EXPECT_TRUE(log.Contains("Portable Device Does Not Provide Friendly Name - WPD Error: 0x0"));
  EXPECT_TRUE(
      log.Contains("Access is Denied  !!! Unable to Open Portable Device fake:Device 01 - WPD Error: "
                   "0x80070005 (A read-only object or property cannot be modified or deleted)"));

  // The enumerator gives the same count as GetPortableDevices on the same backend.
  WpdDeviceEnumerator enumerator(backend);
  EXPECT_EQ(enumerator.EnumeratePortableDevices().size(), 15u);

  // A backend rooted at a folder that does not exist fails the device count query, so nothing is
  // listed and the failure is logged.
  FakeDeviceBackend missing(root.File("nowhere"));
  log.Clear();
  EXPECT_EQ(CWPD(missing).GetPortableDevices(names, ids), 0);
  EXPECT_TRUE(log.Contains("Error in CWPD::GetPortableDevices() - Failed to Query Portable Devices Count"));
}

// A device's own name is kept as it is, even one that reads like the text
// used while no name has been read.
TEST(WpdTest, DeviceNamedLikeThePlaceholderKeepsItsName) {
  TempDir root;
  std::filesystem::create_directories(root.File("Cam"));
  // The friendly name equals the placeholder text, yet it is still chosen over the root object's
  // name.
  WriteFile(root.File("Cam/lorvexandrin-device.ini"),
            "[device]\nfriendly-name = Undefined Portable Device\nname = Root Name\n");
  FakeDeviceBackend backend(root.Path());
  CWPD wpd(backend);
  std::vector<std::string> names, ids;
  ASSERT_EQ(wpd.GetPortableDevices(names, ids), 1);
  EXPECT_EQ(names[0], "Undefined Portable Device");
}

TEST(WpdTest, BrowseFindsTheFolderAndItsPicturesWithTheirNameRules) {
  TempDir root;
  // The trailing slash lets file names be appended directly.
  const std::string dcim = root.File("Cam/DCIM/100CANON/");
  WriteFile(dcim + "IMG_0001.JPG", "a");
  WriteFile(dcim + "IMG_0002", "b");       // no extension, EXIF format
  WriteFile(dcim + "picture.png", "c");    // extension kept whatever the format
  WriteFile(dcim + "clip.mp4", "d");       // not a picture
  WriteFile(dcim + "undated.jpg", "e");    // no modification date
  WriteFile(dcim + "anonymous.jpg", "f");  // neither name readable
  WriteFile(root.File("Cam/DCIM/other/elsewhere.jpg"), "g");
  WriteFile(root.File("Cam/dcim/100CANON/wrong-case.jpg"), "h");
  WriteFile(root.File("Cam/root.jpg"), "i");
  SetMtime(dcim + "IMG_0001.JPG", 2023, 7, 14, 9);
  // Each description section is keyed by the object's path from the device folder.
  WriteFile(root.File("Cam/lorvexandrin-device.ini"),
            "[DCIM/100CANON/IMG_0002]\nformat = exif\nname = Holiday\nname-writable = no\n"
            "[DCIM/100CANON/picture.png]\nformat = exif\n"
            "[DCIM/100CANON/clip.mp4]\ntype = video\n"
            "[DCIM/100CANON/undated.jpg]\nmodified = none\n"
            "[DCIM/100CANON/anonymous.jpg]\nname-readable = no\noriginal-name-readable = no\n");
  FakeDeviceBackend backend(root.Path());
  CapturingLogSink log;
  ScopedLogSink attached(log);

  auto rows = Browse(backend, "Cam", {"DCIM", "100CANON"});
  // Only four rows: clip.mp4 is left out as a video and undated.jpg for its missing date. The
  // order is case-insensitive, since anonymous.jpg comes before IMG_0001.JPG.
  ASSERT_EQ(rows.size(), 4u);  // enumeration order: by name
  const CRenameFileData& anonymous = rows[0];
  // An unreadable name becomes the text "None" with its readable flag false, but the row is still
  // listed.
  EXPECT_EQ(anonymous.ObjectName, "None");
  EXPECT_FALSE(anonymous.ObjectNameReadable);
  EXPECT_EQ(anonymous.FileName, "None");
  const CRenameFileData& jpeg = rows[1];
  EXPECT_EQ(jpeg.FileName, "IMG_0001.JPG");
  EXPECT_EQ(jpeg.FileExt, ".JPG");
  // An extension that is part of the name is marked native.
  EXPECT_TRUE(jpeg.FileNameExtNative);
  EXPECT_TRUE(jpeg.FileNameWriteable);
  EXPECT_EQ(jpeg.ObjectId, Ino(dcim + "IMG_0001.JPG"));
  EXPECT_EQ(jpeg.ObjectTime, *MakeLocalTime(2023, 7, 14, 9, 0, 0));
  const CRenameFileData& bare = rows[2];
  EXPECT_EQ(bare.ObjectName, "Holiday");
  // IMG_0002 has no extension, so one is derived from its exif format as ".jpg" and marked not
  // native. The object name from the description gets the same derived extension.
  EXPECT_EQ(bare.ObjectNameExt, ".jpg");
  EXPECT_FALSE(bare.ObjectNameExtNative);
  EXPECT_FALSE(bare.ObjectNameWriteable);
  EXPECT_EQ(bare.FileName, "IMG_0002");
  EXPECT_EQ(bare.FileExt, ".jpg");
  EXPECT_FALSE(bare.FileNameExtNative);
  // picture.png is also declared exif, but the extension its name carries wins.
  EXPECT_EQ(rows[3].FileExt, ".png");
  EXPECT_TRUE(rows[3].FileNameExtNative);

  const std::string anon = Ino(dcim + "anonymous.jpg");
  // Property failures name the property and the object id.
  EXPECT_TRUE(log.Contains("Failed to Get Value of Property PROP_WPD_OBJECT_NAME for Object " + anon));
  EXPECT_TRUE(log.Contains("Failed to Get Value of Property PROP_WPD_OBJECT_DATE_MODIFIED for Object " +
                           Ino(dcim + "undated.jpg")));

  // Folder names are matched exactly; the device itself holds root.jpg.
  EXPECT_TRUE(Browse(backend, "Cam", {"dcim"}).size() == 0u);
  // The lower-case path reaches the other tree: each folder name must match exactly, case
  // included.
  EXPECT_EQ(Browse(backend, "Cam", {"dcim", "100CANON"})[0].FileName, "wrong-case.jpg");
  // An empty folder list browses the device's top level, where only root.jpg is a picture.
  auto top = Browse(backend, "Cam", {});
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].FileName, "root.jpg");
}

TEST(WpdTest, PropertyErrorsNameThePropertyAndTheTypes) {
  TempDir root;
  WriteFile(root.File("Cam/a.jpg"), "a");
  // A modified date that is not a date at all.
  WriteFile(root.File("Cam/lorvexandrin-device.ini"), "[a.jpg]\nmodified = last tuesday\n");
  FakeDeviceBackend backend(root.Path());
  CapturingLogSink log;
  ScopedLogSink attached(log);
  CWPD wpd(backend);
  ASSERT_TRUE(wpd.OpenDevice("fake:Cam"));
  const std::string id = Ino(root.File("Cam/a.jpg"));
  TimeT t = 0;
  // The value's type does not match, so the read fails. The log gives the property number and the
  // held and expected type numbers.
  EXPECT_FALSE(wpd.ReadObjectDate(id, PropKey::DateModified, t, kPropDateModified));
  PropValue value;
  // An id the fake tree does not hold fails with a distinct error.
  EXPECT_FALSE(wpd.ReadObjectProperty("o0", PropKey::Name, ValueKind::Text, value, kPropName));
  std::string ext;
  // The extension is derived without any log line.
  wpd.FormatExtension(id, ext);
  EXPECT_EQ(ext, ".jpg");
  // This is an exact comparison, so the number and order of log lines are checked as well.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "Incoherent Variant Type of Property 4 for Object " + id +
                                 " (Type: 31 Expected: 7) - WPD Error: 0x0 (HRESULT: 0 ox0 )",
                             "Failed to Get Property PROP_WPD_OBJECT_NAME for Object o0 - WPD Error: 0x80070490 "
                             "(Empty or Uninitialized Device Property)",
                         }));
}

TEST(WpdTest, RenameWritesTheNamesAndKeepsTheIdentifier) {
  TempDir root;
  WriteFile(root.File("Cam/DCIM/a.jpg"), "a");
  WriteFile(root.File("Cam/DCIM/taken.jpg"), "t");
  WriteFile(root.File("Cam/DCIM/locked.jpg"), "l");
  WriteFile(root.File("Cam/lorvexandrin-device.ini"),
            "[DCIM/locked.jpg]\nname-writable = no\noriginal-name-writable = no\n");
  FakeDeviceBackend backend(root.Path());
  CapturingLogSink log;
  ScopedLogSink attached(log);
  // Rows come back as a.jpg, locked.jpg, taken.jpg.
  auto rows = Browse(backend, "Cam", {"DCIM"});
  ASSERT_EQ(rows.size(), 3u);
  CRenameFileData& a = rows[0];
  CWPD wpd(backend);
  // RenameDeviceObject opens the device itself from the id and is given both the old and the new
  // name.
  ASSERT_TRUE(wpd.RenameDeviceObject("fake:Cam", a, "a.jpg", "2023-01-01.jpg"));
  EXPECT_TRUE(test::ReadFile(root.File("Cam/DCIM/2023-01-01.jpg")) == "a");
  // The same row renames a second time, because the object id (the inode) survives the first
  // rename.
  ASSERT_TRUE(wpd.RenameDeviceObject("fake:Cam", a, "2023-01-01.jpg", "second.jpg"));
  EXPECT_TRUE(std::filesystem::exists(root.File("Cam/DCIM/second.jpg")));
  // Successful renames log nothing.
  EXPECT_TRUE(log.Texts().empty());

  // Never over an existing object.
  EXPECT_FALSE(wpd.RenameDeviceObject("fake:Cam", a, "second.jpg", "taken.jpg"));
  // The refused rename leaves the existing object's content untouched, and the log line gives the
  // id, both names and error 0x800700b7.
  EXPECT_EQ(test::ReadFile(root.File("Cam/DCIM/taken.jpg")), "t");
  EXPECT_TRUE(log.Contains("Failed to Rename Object " + a.ObjectId +
                           " from second.jpg to taken.jpg - WPD Error: "
                           "0x800700b7 (HRESULT: -2147024713 ox800700b7 )"));

  // Both names read-only: a failure, not a rename that never happened.
  log.Clear();
  // rows[1] is locked.jpg, with both of its name properties read-only.
  EXPECT_FALSE(wpd.RenameDeviceObject("fake:Cam", rows[1], "locked.jpg", "x.jpg"));
  EXPECT_TRUE(std::filesystem::exists(root.File("Cam/DCIM/locked.jpg")));
  EXPECT_TRUE(log.Contains("Neither Name Property is Writeable - WPD Error: 0x80070005"));

  // Only the object name writable: kept by the device, the file keeps its name.
  WriteFile(root.File("Cam/lorvexandrin-device.ini"), "[DCIM/taken.jpg]\noriginal-name-writable = no\n");
  // A fresh browse picks up the new flags. After a.jpg became second.jpg, the order is locked.jpg,
  // second.jpg, taken.jpg, hence index 2.
  auto again = Browse(backend, "Cam", {"DCIM"});
  ASSERT_EQ(again[2].FileName, "taken.jpg");
  ASSERT_TRUE(wpd.RenameDeviceObject("fake:Cam", again[2], "taken.jpg", "Beach.jpg"));
  auto after = Browse(backend, "Cam", {"DCIM"});
  // The object name is stored in the description file, so only it changes. The file on disk keeps
  // its name.
  EXPECT_EQ(after[2].ObjectName, "Beach.jpg");
  EXPECT_EQ(after[2].FileName, "taken.jpg");

  log.Clear();
  // An unknown device fails the rename, and the failed open is logged with error 0x0.
  EXPECT_FALSE(wpd.RenameDeviceObject("fake:Gone", a, "x", "y"));
  EXPECT_TRUE(log.Contains("Unable to Open Portable Device  - WPD Error: 0x0"));
}

TEST(WpdTest, DeleteAndCopyObjects) {
  TempDir root, local;
  // WritePhoto writes a real picture rather than placeholder bytes.
  test::WritePhoto(root.File("Cam/DCIM/photo.jpg"));
  // A folder with a child, kept for the failing delete below.
  WriteFile(root.File("Cam/Full/inner.jpg"), "x");
  SetMtime(root.File("Cam/DCIM/photo.jpg"), 2022, 3, 4, 5);
  FakeDeviceBackend backend(root.Path());
  CapturingLogSink log;
  ScopedLogSink attached(log);
  auto rows = Browse(backend, "Cam", {"DCIM"});
  ASSERT_EQ(rows.size(), 1u);
  CWPD wpd(backend);
  ASSERT_TRUE(wpd.CopyObjectToFile("fake:Cam", rows[0], local.File("copy.jpg")));
  EXPECT_EQ(test::ReadFile(local.File("copy.jpg")), test::ReadFile(root.File("Cam/DCIM/photo.jpg")));
  // The copied row carries the object's modification time, and its creation time equals it here.
  EXPECT_EQ(rows[0].ModificationTime, *MakeLocalTime(2022, 3, 4, 5, 0, 0));
  EXPECT_EQ(rows[0].CreationTime, rows[0].ModificationTime);

  ASSERT_TRUE(wpd.DeleteDeviceObject("fake:Cam", rows[0]));
  EXPECT_FALSE(std::filesystem::exists(root.File("Cam/DCIM/photo.jpg")));
  // A successful delete is logged last, with the object id and the device id.
  EXPECT_EQ(log.Texts().back(),
            "Portable Device Object (" + rows[0].ObjectId + ") successfully deleted from Device fake:Cam");
  // Copying an object that is gone fails and creates no local file.
  EXPECT_FALSE(wpd.CopyObjectToFile("fake:Cam", rows[0], local.File("gone.jpg")));
  EXPECT_FALSE(std::filesystem::exists(local.File("gone.jpg")));

  // A row with only ObjectId set is enough for a delete.
  CRenameFileData folder;
  folder.ObjectId = Ino(root.File("Cam/Full"));
  // A folder that still has children is refused with error 0x80070091.
  EXPECT_FALSE(wpd.DeleteDeviceObject("fake:Cam", folder));
  EXPECT_TRUE(log.Contains("Failed to Delete Portable Device Object (" + folder.ObjectId +
                           ") from Device fake:Cam - WPD Error: 0x80070091 (Non-recursive delete called for an "
                           "object with children)"));
}

TEST(WpdTest, ErrorLineFormats) {
  // Codes without a description are shown in signed decimal and hex, e.g. 0x80004005 as
  // -2147467259.
  EXPECT_EQ(WpdErrorText(0x80004005), "HRESULT: -2147467259 ox80004005 ");
  EXPECT_EQ(WpdErrorText(0x8007048F), "Device disconnected or unplugged");
  // Each error is logged under the number the device layer knows it by.
  const std::pair<DeviceError, std::uint32_t> numbers[] = {
      {DeviceError::None, 0},
      {DeviceError::Failed, 0x80004005},
      {DeviceError::AccessDenied, 0x80070005},
      {DeviceError::Disconnected, 0x80070002},
      {DeviceError::NotSupported, 0x80070032},
      {DeviceError::AlreadyExists, 0x800700B7},
      {DeviceError::InvalidName, 0x8007007B},
      {DeviceError::HasChildren, 0x80070091},
      {DeviceError::NotFound, 0x80070490},
      {DeviceError::AlreadyOpened, 0x802A0001},
  };
  for (const auto& [error, number] : numbers) EXPECT_EQ(DeviceErrorNumber(error), number);
  CapturingLogSink log;
  ScopedLogSink attached(log);
  // A nonzero errno is appended as "Reason: <strerror text> (<number>)". With errno 0 the line
  // ends after the error text.
  errno = ENOENT;
  ReportWpdError("Text", DeviceError::Disconnected);
  errno = 0;
  ReportWpdError("Text", DeviceError::Failed);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                             "Text - WPD Error: 0x80070002 (Device disconnected or unplugged) - Reason: No such file "
                             "or directory (2)",
                             "Text - WPD Error: 0x80004005 (HRESULT: -2147467259 ox80004005 )",
                         }));
  EXPECT_EQ(BuildDevicePath({"Phone", "DCIM", "Camera"}),
            (std::vector<std::string>{"Camera", "DCIM", "Phone", "DEVICE"}));
}

TEST(WpdTest, CliDevicesCommand) {
  TempDir root;
  std::filesystem::create_directories(root.File("Canon EOS/DCIM"));
  std::filesystem::create_directories(root.File("Phone"));
  // LX_FAKE_DEVICES selects the fake backend rooted at the given folder. Each device is printed as
  // its name, a tab and its id, one per line, in name order here.
  auto fake = test::RunCli({"devices"}, {{"LX_FAKE_DEVICES", root.Path()}});
  EXPECT_EQ(fake.exitCode, 0) << fake.err;
  EXPECT_EQ(fake.out, "Canon EOS\tfake:Canon EOS\nPhone\tfake:Phone\n");
  // The real backend on a machine without a camera or phone.
  auto real = test::RunCli({"devices"});
  // The real backend with no device attached prints nothing and still exits with 0.
  EXPECT_EQ(real.exitCode, 0) << real.err;
  EXPECT_EQ(real.out, "");
  // An extra argument is rejected with exit code 2.
  EXPECT_EQ(test::RunCli({"devices", "extra"}).exitCode, 2);
}

}  // namespace
}  // namespace lx
