/*
 * Builds both Live Photo halves byte by byte. Big and Little write integers most- or
 * least-significant byte first, and Box wraps a payload with a 4-byte big-endian size that counts
 * its 8-byte header. The still goes through WritePhoto with the maker note as an Exif value, and
 * the movie goes to disk through WriteFile.
 */
#include "live_photo_factory.h"

#include <cstdint>

#include "photo_factory.h"
#include "temp_dir.h"

namespace lx::test {

namespace {

std::string Big(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string Little(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// An empty 'wide' box, for example, is just the size 8 followed by its type.
std::string Box(const std::string& type, const std::string& payload) {
  return Big(payload.size() + 8, 4) + type + payload;
}

}  // namespace

std::string AppleMakerNote(const std::string& contentId, bool littleEndian) {
  auto num = [&](std::uint64_t value, int bytes) { return littleEndian ? Little(value, bytes) : Big(value, bytes); };
  const std::string value = contentId + '\0';
  // Two entries: a number (tag 0x0001, SLONG 1) and the identifier, its text after the IFD.
  const std::uint64_t textAt = 14 + 2 + 2 * 12 + 4;
  // The version is always big-endian, and only the IFD fields follow littleEndian.
  std::string note = std::string("Apple iOS\0", 10) + Big(1, 2) + (littleEndian ? "II" : "MM");
  note += num(2, 2);
  note += num(0x0001, 2) + num(9, 2) + num(1, 4) + num(14, 4);
  note += num(0x0011, 2) + num(2, 2) + num(value.size(), 4) + num(textAt, 4);
  note += num(0, 4);  // no next IFD
  return note + value;
}

void WriteLivePhotoStill(const std::string& path, const std::string& dateTimeOriginal, const std::string& contentId) {
  PhotoSpec spec;
  spec.dateTimeOriginal = dateTimeOriginal;
  spec.exif = {{"Exif.Image.Make", "Apple"}, {"Exif.Image.Model", "iPhone 12"}};
  if (!contentId.empty()) {
    std::string bytes;
    // The Exif value lists the bytes as decimal numbers joined by spaces, so bytes 0x41 0x00
    // become "65 0".
    for (unsigned char c : AppleMakerNote(contentId)) bytes += (bytes.empty() ? "" : " ") + std::to_string(c);
    spec.exif.emplace_back("Exif.Photo.MakerNote", bytes);
  }
  WritePhoto(path, spec);
}

std::string QuickTimeMovie(const std::string& contentId) {
  std::string mvhd = std::string(4, '\0') + Big(3700000000u, 4) + Big(3700000000u, 4) + Big(600, 4) + Big(600, 4);
  mvhd += std::string(80, '\0');
  std::string moov = Box("mvhd", mvhd);
  if (!contentId.empty()) {
    const std::string otherKey = "com.apple.quicktime.make";
    // Key 1 is the make and key 2 the content identifier, and each ilst item names its key by this
    // 1-based index as its box type.
    const std::string keys = std::string(4, '\0') + Big(2, 4) + Big(otherKey.size() + 8, 4) + "mdta" + otherKey +
                             Big(std::string("com.apple.quicktime.content.identifier").size() + 8, 4) + "mdta" +
                             "com.apple.quicktime.content.identifier";
    auto item = [](std::uint32_t index, const std::string& text) {
      return Box(Big(index, 4), Box("data", Big(1, 4) + Big(0, 4) + text));
    };
    const std::string hdlr = std::string(8, '\0') + "mdta" + std::string(12, '\0') + std::string(1, '\0');
    moov += Box("meta", Box("hdlr", hdlr) + Box("keys", keys) + Box("ilst", item(1, "Apple") + item(2, contentId)));
  }
  return Box("ftyp", "qt  " + Big(0, 4) + "qt  ") + Box("wide", "") + Box("mdat", std::string(32, 'v')) +
         Box("moov", moov);
}

void WriteLivePhotoMovie(const std::string& path, const std::string& contentId) {
  WriteFile(path, QuickTimeMovie(contentId));
}

}  // namespace lx::test
