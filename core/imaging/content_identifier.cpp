#include "imaging/content_identifier.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "imaging/bmff_creation_time.h"
#include "imaging/exif_access.h"
#include "imaging/video_date.h"

namespace lx {

namespace {

constexpr std::string_view kAppleMakerNoteHeader{"Apple iOS\0", 10};
constexpr std::uint16_t kAppleContentIdTag = 0x0011;
constexpr std::string_view kContentIdKey = "com.apple.quicktime.content.identifier";
constexpr size_t kMaxIdLength = 128;             // a UUID has 36 characters
constexpr std::uint64_t kMaxIndexBox = 1 << 20;  // 'keys' and 'ilst' of a phone's movie are a few kB
constexpr int kMaxBoxes = 4096;

// An identifier is printable ASCII without blanks; trailing NULs of a C string are dropped.
std::optional<std::string> CleanId(std::string_view text) {
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  if (text.empty() || text.size() > kMaxIdLength) return std::nullopt;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; })) return std::nullopt;
  return std::string(text);
}

std::uint64_t Number(std::string_view bytes, size_t at, int size, bool bigEndian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return bigEndian ? BigEndian(p, size) : LittleEndian(p, size);
}

// The index (1-based) of the content identifier among a 'keys' payload's keys; 0 when absent.
std::uint32_t ContentIdKeyIndex(std::string_view keys) {
  if (keys.size() < 8) return 0;
  const std::uint64_t count = BigEndian(reinterpret_cast<const unsigned char*>(keys.data()) + 4, 4);
  size_t at = 8;
  for (std::uint64_t index = 1; index <= count && keys.size() - at >= 8; ++index) {
    const std::uint64_t size = Number(keys, at, 4, true);
    if (size < 8 || size > keys.size() - at) return 0;
    if (keys.substr(at + 4, 4) == "mdta" && keys.substr(at + 8, size - 8) == kContentIdKey)
      return static_cast<std::uint32_t>(index);
    at += size;
  }
  return 0;
}

}  // namespace

std::optional<std::string> ContentIdFromAppleMakerNote(std::string_view note) {
  // "Apple iOS\0", a version (2 bytes), the byte order ("MM" or "II"), then an
  // IFD whose value offsets count from the start of the note.
  constexpr size_t kIfd = 14;
  if (note.size() < kIfd + 2 || note.substr(0, kAppleMakerNoteHeader.size()) != kAppleMakerNoteHeader)
    return std::nullopt;
  const std::string_view order = note.substr(12, 2);
  if (order != "MM" && order != "II") return std::nullopt;
  const bool big = order == "MM";
  // An IFD that claims more entries than the note holds is damage, whatever it holds first.
  const std::uint64_t count = Number(note, kIfd, 2, big);
  if (count > (note.size() - kIfd - 2) / 12) return std::nullopt;
  for (std::uint64_t i = 0; i < count; ++i) {
    const size_t entry = kIfd + 2 + static_cast<size_t>(i) * 12;
    if (Number(note, entry, 2, big) != kAppleContentIdTag) continue;
    const std::uint64_t type = Number(note, entry + 2, 2, big);
    const std::uint64_t length = Number(note, entry + 4, 4, big);
    if ((type != 2 && type != 7) || length == 0 || length > kMaxIdLength + 1) return std::nullopt;
    if (length <= 4) return CleanId(note.substr(entry + 8, static_cast<size_t>(length)));
    const std::uint64_t offset = Number(note, entry + 8, 4, big);
    if (offset > note.size() || length > note.size() - offset) return std::nullopt;
    return CleanId(note.substr(static_cast<size_t>(offset), static_cast<size_t>(length)));
  }
  return std::nullopt;
}

std::optional<std::string> ReadQuickTimeContentId(ByteSource& src) {
  const std::uint64_t length = src.Size();
  BmffBox first;
  if (!ReadBmffBox(src, 0, length, first) || !IsMovieBoxType(first.type)) return std::nullopt;
  int budget = kMaxBoxes;
  BmffBox moov, meta, keysBox, ilst;
  if (!FindBmffBox(src, 0, length, "moov", moov, budget)) return std::nullopt;
  if (!FindBmffBox(src, moov.payload, moov.end, "meta", meta, budget)) return std::nullopt;
  // QuickTime's 'meta' holds its boxes at once; the ISO form has version and flags first.
  std::uint64_t children = meta.payload;
  BmffBox probe;
  if (!ReadBmffBox(src, children, meta.end, probe) || std::memcmp(probe.type, "hdlr", 4) != 0) {
    children += 4;
    if (children > meta.end) return std::nullopt;
  }
  if (!FindBmffBox(src, children, meta.end, "keys", keysBox, budget)) return std::nullopt;
  if (!FindBmffBox(src, children, meta.end, "ilst", ilst, budget)) return std::nullopt;
  std::string keys;
  if (keysBox.end - keysBox.payload > kMaxIndexBox ||
      !src.Read(keysBox.payload, static_cast<size_t>(keysBox.end - keysBox.payload), keys))
    return std::nullopt;
  const std::uint32_t index = ContentIdKeyIndex(keys);
  if (index == 0) return std::nullopt;

  // The item whose box type is the key's index, and its 'data': a type, a locale, the value.
  char wanted[4];
  for (int i = 0; i < 4; ++i) wanted[i] = static_cast<char>((index >> (24 - 8 * i)) & 0xFF);
  const std::string wantedType(wanted, 4);
  BmffBox item, data;
  if (!FindBmffBox(src, ilst.payload, ilst.end, wantedType.c_str(), item, budget)) return std::nullopt;
  if (!FindBmffBox(src, item.payload, item.end, "data", data, budget)) return std::nullopt;
  const std::uint64_t size = data.end - data.payload;
  if (size < 8 || size - 8 > kMaxIdLength) return std::nullopt;
  std::string value;
  if (!src.Read(data.payload + 8, static_cast<size_t>(size - 8), value)) return std::nullopt;
  return CleanId(value);
}

std::optional<std::string> ReadContentIdentifier(const std::string& path) {
  {
    ByteSource src(path);
    if (!src.Ok()) return std::nullopt;
    std::string head;
    if (!src.Read(0, static_cast<size_t>(std::min<std::uint64_t>(16, src.Size())), head)) return std::nullopt;
    if (SniffVideoContainer(head) == VideoContainer::Movie) return ReadQuickTimeContentId(src);
  }
  const OpenedPhoto photo = OpenPhoto(path);
  if (!photo.Ok() || photo.video) return std::nullopt;
  try {
    const Exiv2::ExifData& exif = photo.image->exifData();
    const auto note = exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote"));
    if (note == exif.end() || note->size() == 0) return std::nullopt;
    std::string bytes(note->size(), '\0');
    note->copy(reinterpret_cast<Exiv2::byte*>(bytes.data()), Exiv2::bigEndian);
    return ContentIdFromAppleMakerNote(bytes);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace lx
