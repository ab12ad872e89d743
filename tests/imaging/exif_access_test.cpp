/*
 * Checks how photos are opened and their Exif read: the date and its validity, the orientation
 * turned into a transform code, files that are no photo or cannot be read, odd names, and Exif
 * placed far into the file. A small grid of numbers stands in for pixels, so each orientation's
 * code is proved by turning a stored grid back upright. Further tests cover the transform code
 * table, image-status messages, the date text in both directions, and the raw list of property
 * items with their types and bytes.
 */
#include "imaging/exif_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "permissions.h"
#include "photo_factory.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::PhotoSpec;
using test::TempDir;
using test::WritePhoto;

struct ReadCase {
  const char* name;
  std::optional<std::string> dateTimeOriginal;
  std::optional<int> orientation;
  bool valid;
  const char* dateText;
  // The expected row.Orientation, a transform code rather than the Exif orientation.
  int transform;
};

TEST(ReadExifData, DateAndOrientationOfPhotos) {
  // Dates are valid only when every field is in range: all zeros, blanks, month 13 and hour 25
  // fail. The orientation is read even without a date, and 9, outside 1 to 8, gives code 0.
  const ReadCase cases[] = {
      {"no exif", std::nullopt, std::nullopt, false, "Exif Date Not Available", 0},
      {"new year eve", "2019:12:31 23:59:59", std::nullopt, true, "31-12-2019 23-59-59", 0},
      // Hour 0 or minute 0 are ordinary times, not a missing date.
      {"ten o'clock", "2021:03:07 10:00:15", 1, true, "07-03-2021 10-00-15", 0},
      {"after midnight", "2021:03:07 00:20:00", 3, true, "07-03-2021 00-20-00", 8},
      {"rotated, no date", std::nullopt, 6, false, "Exif Date Not Available", 4},
      {"all zero", "0000:00:00 00:00:00", 8, false, "Exif Date Not Available", 12},
      {"blanks and colons", "    :  :     :  :  ", std::nullopt, false, "Exif Date Not Available", 0},
      {"month 13", "2021:13:07 10:00:00", std::nullopt, false, "Exif Date Not Available", 0},
      {"hour 25", "2021:03:07 25:00:00", std::nullopt, false, "Exif Date Not Available", 0},
      {"orientation out of range", "2021:03:07 10:11:12", 9, true, "07-03-2021 10-11-12", 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PhotoSpec spec;
    spec.dateTimeOriginal = c.dateTimeOriginal;
    spec.orientation = c.orientation;
    std::string path = dir.File("p.jpg");
    WritePhoto(path, spec);

    OpenedPhoto photo = OpenPhoto(path);
    ASSERT_TRUE(photo.Ok()) << photo.failure;
    CRenameFileData row;
    EXPECT_EQ(ReadExifData(&photo, row), c.valid);
    EXPECT_EQ(row.ExifDateValid, c.valid);
    EXPECT_EQ(FormatExifDateText(row.ExifDate, row.ExifDateValid), c.dateText);
    if (!c.valid) {
      // An invalid date leaves the default instant in the row.
      EXPECT_EQ(row.ExifDate, DefaultExifDate());
    }
    EXPECT_EQ(row.Orientation, c.transform);
    EXPECT_EQ(row.ErrorText, "");
    // Removed so the next case writes a fresh file.
    unlink(path.c_str());
  }
}

TEST(ReadExifData, DefaultDateIsNewYear2000Local) {
  CRenameFileData row;
  row.ExifDate = 5;
  row.ExifDateValid = true;
  row.Orientation = 7;
  // A null photo returns false and still resets every field set above to its default.
  EXPECT_FALSE(ReadExifData(nullptr, row));
  EXPECT_FALSE(row.ExifDateValid);
  EXPECT_EQ(row.Orientation, 0);
  EXPECT_EQ(row.ErrorText, "");
  // 946684800 below is 2000-01-01 00:00 UTC; Paris midnight comes an hour before it.
  EXPECT_EQ(FormatDateText(row.ExifDate), "01-01-2000 00-00-00");
  // Paris is one hour ahead of UTC in winter.
  EXPECT_EQ(row.ExifDate, 946684800 - 3600);
}

TEST(ReadExifData, FilesThatAreNotPhotosKeepTheDefaults) {
  TempDir dir;
  std::string jpeg = test::MakeJpegBytes(32, 24);
  test::WriteFile(dir.File("text.jpg"), "this is not a photo\n");
  test::WriteFile(dir.File("empty.jpg"), "");
  test::WriteFile(dir.File("damaged.jpg"), std::string("\xFF\xD8\xFF\xE1\x00\x40", 6) + std::string(20, 'x'));
  test::WriteFile(dir.File("truncated.jpg"), jpeg.substr(0, 40));
  const char* files[] = {"text.jpg", "empty.jpg", "damaged.jpg", "truncated.jpg", "missing.jpg"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    OpenedPhoto photo = OpenPhoto(dir.File(name));
    CRenameFileData row;
    // Either outcome is accepted, and both leave the date invalid and at its default. Only a
    // failed open sets the error text.
    if (photo.Ok()) {
      // A reader may accept a truncated stream; then it simply has no Exif.
      EXPECT_FALSE(ReadExifData(&photo, row));
      EXPECT_EQ(row.ErrorText, "");
    } else {
      EXPECT_NE(photo.status, kImageOk);
      EXPECT_FALSE(ReadExifData(&photo, row));
      EXPECT_EQ(row.ErrorText, "Unable to Read Exif Data !!! End of Job ...");
    }
    EXPECT_FALSE(row.ExifDateValid);
    EXPECT_EQ(row.ExifDate, DefaultExifDate());
  }
  EXPECT_EQ(OpenPhoto(dir.File("missing.jpg")).status, kImageFileNotFound);
  EXPECT_EQ(OpenPhoto(dir.File("text.jpg")).status, kImageUnknownImageFormat);
  // A folder is reported as an unknown format, not as missing.
  EXPECT_EQ(OpenPhoto(dir.Path()).status, kImageUnknownImageFormat);  // a folder
}

TEST(ExifAccessPermissions, APhotoThatCannotBeReadIsAccessDeniedAndKeepsTheDefaults) {
  LX_SKIP_UNLESS_PERMISSIONS_APPLY();
  TempDir dir;
  test::WriteFile(dir.File("unreadable.jpg"), test::MakeJpegBytes(32, 24));
  // Mode 0 takes away every permission, so the open must report access denied.
  ASSERT_EQ(chmod(dir.File("unreadable.jpg").c_str(), 0), 0);
  OpenedPhoto photo = OpenPhoto(dir.File("unreadable.jpg"));
  EXPECT_EQ(photo.status, kImageAccessDenied);
  CRenameFileData row;
  EXPECT_FALSE(ReadExifData(&photo, row));
  EXPECT_EQ(row.ErrorText, "Unable to Read Exif Data !!! End of Job ...");
  EXPECT_FALSE(row.ExifDateValid);
  EXPECT_EQ(row.ExifDate, DefaultExifDate());
}

TEST(ReadExifData, NonAsciiAndUrlLikeNames) {
  TempDir dir;
  for (std::string name : {"Été à Noël 日本.jpg", "http:"}) {
    SCOPED_TRACE(name);
    std::string path = dir.File(name);
    // The path then holds http:/x.jpg, which must be read as a file path.
    if (name == "http:") path = dir.File("http:") + "/x.jpg";  // a folder named like a URL scheme
    // 29 February 2020 checks a leap day.
    test::WritePhotoTakenAt(path, "2020:02:29 12:34:56");
    OpenedPhoto photo = OpenPhoto(path);
    ASSERT_TRUE(photo.Ok()) << photo.failure;
    CRenameFileData row;
    EXPECT_TRUE(ReadExifData(&photo, row));
    EXPECT_EQ(FormatExifDateText(row.ExifDate, true), "29-02-2020 12-34-56");
  }
}

TEST(ReadExifData, MetadataBeyondTheFirstKilobytes) {
  // A large comment segment pushes the Exif block past what is read up front.
  TempDir dir;
  PhotoSpec spec;
  spec.dateTimeOriginal = "2018:06:01 08:09:10";
  spec.orientation = 8;
  std::string path = dir.File("big.jpg");
  WritePhoto(path, spec);
  std::string bytes = test::ReadFile(path);
  // Each copy is a 4-byte header plus 0xFFEE bytes of fill, 65,522 bytes in all; 2 copies make
  // about 131 KB and 5 about 328 KB.
  std::string comment = "\xFF\xFE\xFF\xF0" + std::string(0xFFF0 - 2, 'c');
  for (int comments : {2, 5}) {  // about 128 KB and 320 KB of segments before the Exif block
    SCOPED_TRACE(comments);
    // The padding goes right after the first two bytes, ahead of every segment already there, so
    // the Exif block moves back by its whole size.
    std::string padded = bytes.substr(0, 2);
    for (int i = 0; i < comments; ++i) padded += comment;
    test::WriteFile(path, padded + bytes.substr(2));

    OpenedPhoto photo = OpenPhoto(path);
    ASSERT_TRUE(photo.Ok()) << photo.failure;
    CRenameFileData row;
    EXPECT_TRUE(ReadExifData(&photo, row));
    EXPECT_EQ(FormatExifDateText(row.ExifDate, true), "01-06-2018 08-09-10");
    // Orientation 8 gives code 12, as in the all-zero case above.
    EXPECT_EQ(row.Orientation, 12);
  }
}

// Applies a GDI+ RotateFlipType to a small picture: a clockwise rotation, then
// an optional left-right mirror.
using Picture = std::vector<std::vector<int>>;

Picture RotateClockwise(const Picture& p) {
  // Needs a non-empty picture. An h-by-w picture becomes w by h: {{1,2,3},{4,5,6}} gives
  // {{4,1},{5,2},{6,3}}.
  size_t h = p.size(), w = p[0].size();
  Picture r(w, std::vector<int>(h));
  for (size_t i = 0; i < w; ++i)
    for (size_t j = 0; j < h; ++j) r[i][j] = p[h - 1 - j][i];
  return r;
}

Picture ApplyRotateFlip(Picture p, int type) {
  // Applies type % 4 clockwise turns, then types 4 to 7 mirror each row; type 5, for one, is one
  // turn and a mirror.
  for (int k = 0; k < type % 4; ++k) p = RotateClockwise(p);
  if (type >= 4)
    for (auto& row : p) std::reverse(row.begin(), row.end());
  return p;
}

// How a camera stores an upright picture under each Exif orientation: where
// its first row and first column lie in the upright view.
Picture StoredAs(const Picture& upright, int orientation) {
  size_t h = upright.size(), w = upright[0].size();
  // Orientations 5 to 8 store rows and columns swapped.
  bool transposed = orientation >= 5;
  // 1 top/left, 2 top/right, 3 bottom/right, 4 bottom/left,
  // 5 left/top, 6 right/top, 7 right/bottom, 8 left/bottom.
  bool rowFromEnd = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
  bool colFromEnd = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
  size_t rows = transposed ? w : h, cols = transposed ? h : w;
  Picture s(rows, std::vector<int>(cols));
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < cols; ++c) {
      if (!transposed) {
        size_t vr = rowFromEnd ? h - 1 - r : r;
        size_t vc = colFromEnd ? w - 1 - c : c;
        s[r][c] = upright[vr][vc];
      } else {
        // Example, orientation 6: stored row 0 is upright column 2 read top down, {3,6}, then
        // {2,5} and {1,4}.
        size_t vc = rowFromEnd ? w - 1 - r : r;  // stored rows run along the upright columns
        size_t vr = colFromEnd ? h - 1 - c : c;
        s[r][c] = upright[vr][vc];
      }
    }
  return s;
}

TEST(ExifOrientationToTransform, EveryOrientationShowsThePhotoUpright) {
  // Two rows by three columns, so a turn that swapped width and height could not match.
  const Picture upright = {{1, 2, 3}, {4, 5, 6}};
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    int code = ExifOrientationToTransform(orientation);
    // Storing the picture as the camera would and applying the code's RotateFlipType must give the
    // upright picture back.
    EXPECT_EQ(ApplyRotateFlip(StoredAs(upright, orientation), TransformRotateFlipType(code)), upright);
  }
  // Values outside 1 to 8 give 0.
  for (int other : {0, 9, -1, 65535}) EXPECT_EQ(ExifOrientationToTransform(other), 0);
  // The mirrored orientations carry their mirror.
  EXPECT_EQ(ExifOrientationToTransform(4), 3);
  EXPECT_EQ(ExifOrientationToTransform(7), 7);
}

TEST(TransformCode, TableAndRotation) {
  EXPECT_EQ(TransformRotateFlipType(10), 0);  // 180 degrees and both flips: no change
  EXPECT_EQ(TransformRotateFlipType(5), 5);
  EXPECT_EQ(TransformRotateFlipType(14), 1);
  // 16, past the table, and -1 both give 0.
  EXPECT_EQ(TransformRotateFlipType(16), 0);
  EXPECT_EQ(TransformRotateFlipType(-1), 0);
  // RotateTransform wraps within the table: 12 with one step gives 0, and 1 with a step of -1
  // gives 13.
  EXPECT_EQ(RotateTransform(12, 1), 0);
  EXPECT_EQ(RotateTransform(5, 3), 1);
  EXPECT_EQ(RotateTransform(1, -1), 13);
  EXPECT_STREQ(TransformCodeText(0), "No Rotation Performed");
  EXPECT_STREQ(TransformCodeText(7), "Rotation by 90 Degrees and Flipping Along Horizontal Edge");
  EXPECT_STREQ(TransformCodeText(15), "Rotation by 270 Degrees and Flipping Along Horizontal Edge");
  // Past the table the text is empty.
  EXPECT_STREQ(TransformCodeText(16), "");
}

TEST(TransformCode, DisplayedRotationKeepsPureTurnsOnly) {
  // Every code: the turns alone survive; a mirror, with or without a turn, shows unturned.
  for (TransformCode code = -1; code <= 16; ++code) {
    // The loop also tries -1 and 16, one past each end of the table.
    const bool pureTurn = code == 4 || code == 8 || code == 12;
    EXPECT_EQ(DisplayedRotation(code), pureTurn ? code : 0) << code;
  }
}

TEST(FormatImageStatus, BothForms) {
  std::string message = "old";
  // kImageOk clears the message and returns true.
  EXPECT_TRUE(FormatImageStatus(kImageOk, message));
  EXPECT_EQ(message, "");
  std::string path = "/photos/a.jpg";
  // With a path the long form names the file; without one, status 21 falls back to Unknown Error
  // while 6 keeps its text, with a trailing space.
  EXPECT_FALSE(FormatImageStatus(21, message, &path));
  EXPECT_EQ(message, "Image Status Error of File /photos/a.jpg: Profile Not Found (Id: 21)");
  EXPECT_FALSE(FormatImageStatus(21, message));
  EXPECT_EQ(message, "Image Status Error: Unknown Error");
  EXPECT_FALSE(FormatImageStatus(6, message));
  EXPECT_EQ(message, "Image Status Error: Not Implemented (Id: 6) ");
  EXPECT_STREQ(ImageStatusText(11, true), "Value Over flow (Id: 11)");
  // 22 and -3 fall outside the texts and give Unknown Error.
  EXPECT_STREQ(ImageStatusText(22, true), "Unknown Error");
  EXPECT_STREQ(ImageStatusText(-3, false), "Unknown Error");
}

TEST(ExifDateText, BothDirections) {
  // MakeLocalTime returns an optional, dereferenced here since the date exists.
  TimeT t = *MakeLocalTime(2021, 3, 7, 14, 5, 9);
  EXPECT_EQ(FormatExifDateText(t, true), "07-03-2021 14-05-09");
  EXPECT_EQ(FormatExifDateText(t, false), "Exif Date Not Available");
  EXPECT_EQ(ParseExifDateText("07-03-2021 14-05-09"), t);
  // The not-available text and garbage parse to nothing.
  EXPECT_EQ(ParseExifDateText("Exif Date Not Available"), std::nullopt);
  EXPECT_EQ(ParseExifDateText("garbage"), std::nullopt);
  // A summer time stays the same wall-clock time.
  TimeT summer = *MakeLocalTime(2021, 7, 1, 2, 30, 0);
  EXPECT_EQ(ParseExifDateText(FormatExifDateText(summer, true)), summer);
}

TEST(ReadPropertyItems, FileOrderTypesBytesAndThumbnailNumbers) {
  TempDir dir;
  PhotoSpec spec;
  spec.orientation = 6;
  spec.dateTimeOriginal = "2022:05:06 07:08:09";
  spec.exif = {{"Exif.Image.Make", "Canon"},
               {"Exif.Photo.ExposureTime", "1/250"},
               {"Exif.GPSInfo.GPSLatitude", "50/1 30/1 15/1"}};
  spec.embedThumbnail = true;
  std::string path = dir.File("t.jpg");
  WritePhoto(path, spec);
  OpenedPhoto photo = OpenPhoto(path);
  ASSERT_TRUE(photo.Ok());
  auto items = ReadPropertyItems(photo);

  // Returns a pointer into items, so pointer differences give the list positions used by the order
  // checks.
  auto find = [&](std::uint32_t id) -> const PropertyItem* {
    for (const auto& item : items)
      if (item.id == id) return &item;
    return nullptr;
  };
  // 0x010F is the standard Exif Make tag, 0x0112 Orientation, 0x829A ExposureTime and 0x0002
  // GPSLatitude.
  const PropertyItem* make = find(0x010F);
  ASSERT_NE(make, nullptr);
  // Type 2 is ASCII, kept with its closing NUL byte.
  EXPECT_EQ(make->type, 2);
  EXPECT_EQ(make->value, std::string("Canon\0", 6));
  const PropertyItem* orientation = find(0x0112);
  ASSERT_NE(orientation, nullptr);
  // Type 3 is a 16-bit SHORT; its bytes come low first.
  EXPECT_EQ(orientation->type, 3);
  EXPECT_EQ(orientation->value, std::string("\x06\x00", 2));
  const PropertyItem* exposure = find(0x829A);
  ASSERT_NE(exposure, nullptr);
  EXPECT_EQ(exposure->type, 5);
  // A RATIONAL: numerator 1 then denominator 250 (0xFA), each 32 bits, low byte first.
  EXPECT_EQ(exposure->value, std::string("\x01\x00\x00\x00\xFA\x00\x00\x00", 8));
  const PropertyItem* latitude = find(0x0002);
  ASSERT_NE(latitude, nullptr);
  EXPECT_EQ(latitude->count, 3u);
  // Three rationals of 8 bytes each: 24 bytes.
  EXPECT_EQ(latitude->value.size(), 24u);
  // The thumbnail's compression is listed under its own number, after the main image's tags.
  const PropertyItem* thumbCompression = find(0x5023);
  ASSERT_NE(thumbCompression, nullptr);
  EXPECT_GT(thumbCompression - items.data(), exposure - items.data());
  EXPECT_NE(find(0x0201), nullptr);
  // The thumbnail's format and size as its decoder reports them (a 16x12 JPEG).
  ASSERT_NE(find(0x5013), nullptr);
  EXPECT_EQ(find(0x5013)->value, std::string("\x10\x00\x00\x00", 4));
  EXPECT_EQ(find(0x5014)->value, std::string("\x0C\x00\x00\x00", 4));
  // The raw thumbnail entry holds exactly the bytes EmbeddedThumbnail returns.
  EXPECT_EQ(find(0x501B)->value, EmbeddedThumbnail(photo));
  // The main image's own tags come before its sub-IFDs' entries.
  EXPECT_LT(make - items.data(), exposure - items.data());
  EXPECT_FALSE(EmbeddedThumbnail(photo).empty());
}

}  // namespace
}  // namespace lx
