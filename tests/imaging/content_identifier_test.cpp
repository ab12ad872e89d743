// Apple's content identifier read from both halves of a Live Photo made byte
// by byte: the still's maker note (through a real JPEG and on its own, in both
// byte orders) and the movie's QuickTime keys; exiftool reads the same where
// it is installed. Damaged and cut-off halves give no identifier, never a
// crash or a wrong one.
#include <gtest/gtest.h>

#include <string>

#include "imaging/byte_source.h"
#include "imaging/content_identifier.h"
#include "live_photo_factory.h"
#include "media_tools.h"
#include "photo_factory.h"
#include "temp_dir.h"

namespace lx {
namespace {

using test::TempDir;

constexpr const char* kId = "6A1F0E2C-5D3B-4C7A-9E8F-0123456789AB";

TEST(ContentIdentifier, BothHalvesOfALivePhotoGiveTheSameIdentifier) {
  TempDir dir;
  test::WriteLivePhotoStill(dir.File("IMG_1.JPG"), "2021:07:04 10:00:00", kId);
  test::WriteLivePhotoMovie(dir.File("IMG_1.MOV"), kId);
  EXPECT_EQ(ReadContentIdentifier(dir.File("IMG_1.JPG")), std::optional<std::string>(kId));
  EXPECT_EQ(ReadContentIdentifier(dir.File("IMG_1.MOV")), std::optional<std::string>(kId));
  // The halves of other cameras carry none.
  test::WriteLivePhotoStill(dir.File("plain.JPG"), "2021:07:04 10:00:00", "");
  test::WriteLivePhotoMovie(dir.File("plain.MOV"), "");
  test::WritePhotoTakenAt(dir.File("canon.JPG"), "2021:07:04 10:00:00");
  for (const char* name : {"plain.JPG", "plain.MOV", "canon.JPG", "missing.MOV"})
    EXPECT_EQ(ReadContentIdentifier(dir.File(name)), std::nullopt) << name;

  if (test::Have("exiftool")) {
    // The makers write what a phone writes: exiftool finds the identifier where Apple keeps it.
    EXPECT_EQ(test::RunCommand("exiftool -s3 -MediaGroupUUID '" + dir.File("IMG_1.JPG") + "'"), kId);
    EXPECT_EQ(test::RunCommand("exiftool -s3 -ContentIdentifier '" + dir.File("IMG_1.MOV") + "'"), kId);
  }
}

TEST(ContentIdentifier, MakerNotesInEitherByteOrderAndDamagedOnes) {
  for (bool little : {false, true}) {
    const std::string note = test::AppleMakerNote(kId, little);
    EXPECT_EQ(ContentIdFromAppleMakerNote(note), std::optional<std::string>(kId)) << little;
    // Cut anywhere: no identifier, or the whole of it, never a part.
    for (size_t size = 0; size < note.size(); ++size) {
      const auto id = ContentIdFromAppleMakerNote(note.substr(0, size));
      EXPECT_TRUE(!id || *id == kId) << size;
    }
  }
  std::string note = test::AppleMakerNote(kId);
  struct Case {
    const char* what;
    size_t at;
    std::string bytes;
  };
  const Case cases[] = {
      {"another maker's header", 0, "Nikon"},
      {"no byte order", 12, "XX"},
      {"an entry count past the end", 14, std::string("\xFF\xFF", 2)},
      {"an offset past the end", 16 + 12 + 8, std::string("\x7F\xFF\xFF\xF0", 4)},
      {"a length past the end", 16 + 12 + 4, std::string("\x00\x00\x40\x00", 4)},
      {"a number instead of a text", 16 + 12 + 2, std::string("\x00\x04", 2)},
      {"a control character in it", note.size() - 5, "\n"},
  };
  for (const Case& c : cases) {
    std::string damaged = note;
    damaged.replace(c.at, c.bytes.size(), c.bytes);
    EXPECT_EQ(ContentIdFromAppleMakerNote(damaged), std::nullopt) << c.what;
  }
}

TEST(ContentIdentifier, QuickTimeKeysDamagedOrCutGiveNothingWrong) {
  const std::string movie = test::QuickTimeMovie(kId);
  {
    ByteSource src{std::string_view(movie)};
    EXPECT_EQ(ReadQuickTimeContentId(src), std::optional<std::string>(kId));
  }
  for (size_t size = 0; size < movie.size(); ++size) {
    ByteSource src{std::string_view(movie).substr(0, size)};
    const auto id = ReadQuickTimeContentId(src);
    EXPECT_TRUE(!id || *id == kId) << size;
  }
  // Every byte of the metadata changed in turn: the reader stays inside the
  // bytes (the address sanitizer watches) and gives only what is there.
  const size_t meta = movie.find("meta");
  ASSERT_NE(meta, std::string::npos);
  for (size_t at = meta - 4; at < movie.size(); ++at) {
    std::string damaged = movie;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    ByteSource src{std::string_view(damaged)};
    const auto id = ReadQuickTimeContentId(src);
    EXPECT_TRUE(!id || damaged.find(*id) != std::string::npos) << at;
  }
}

}  // namespace
}  // namespace lx
