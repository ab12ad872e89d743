#include "imaging/bmff_creation_time.h"

#include <cstdint>
#include <cstring>

namespace lx {

namespace {

constexpr int kMaxBoxes = 4096;  // a real file has a few dozen at the levels we walk

using Box = BmffBox;

// The box at offset inside [offset, limit); false when its header does not fit
// or its size runs past the limit.
bool ReadBox(ByteSource& src, std::uint64_t offset, std::uint64_t limit, Box& box) {
  unsigned char header[16];
  if (limit < offset || limit - offset < 8 || !src.Read(offset, header, 8)) return false;
  std::uint64_t size = BigEndian(header, 4);
  std::uint64_t headerSize = 8;
  if (size == 1) {  // a 64-bit size follows the type
    if (limit - offset < 16 || !src.Read(offset + 8, header + 8, 8)) return false;
    size = BigEndian(header + 8, 8);
    headerSize = 16;
  } else if (size == 0) {  // runs to the end of its parent
    size = limit - offset;
  }
  if (size < headerSize || size > limit - offset) return false;
  box.start = offset;
  box.payload = offset + headerSize;
  box.end = offset + size;
  std::memcpy(box.type, header + 4, 4);
  box.type[4] = '\0';
  return true;
}

// The first child of the given type among the boxes in [from, to); every step
// moves forward by at least a header.
bool FindBox(ByteSource& src, std::uint64_t from, std::uint64_t to, const char* type, Box& found, int& budget) {
  std::uint64_t at = from;
  while (at < to && budget-- > 0) {
    Box box;
    if (!ReadBox(src, at, to, box)) return false;
    if (std::memcmp(box.type, type, 4) == 0) {
      found = box;
      return true;
    }
    at = box.end;
  }
  return false;
}

constexpr std::uint64_t kMaxExifItem = 4 * 1024 * 1024;
constexpr std::uint64_t kMaxXmpPacket = 4 * 1024 * 1024;
constexpr std::uint64_t kMaxIndexBox = 1024 * 1024;  // iinf and iloc of a real picture are a few hundred bytes

// The payload of a box, read whole when it is small enough to be an index.
bool ReadPayload(ByteSource& src, const Box& box, std::string& bytes) {
  const std::uint64_t size = box.end - box.payload;
  if (size > kMaxIndexBox) return false;
  return src.Read(box.payload, static_cast<size_t>(size), bytes);
}

// A cursor over an index box's bytes that refuses to read past them.
struct Cursor {
  const std::string& bytes;
  size_t at = 0;
  bool ok = true;
  std::uint64_t Take(int n) {
    if (!ok || n < 0 || bytes.size() - at < static_cast<size_t>(n)) {
      ok = false;
      return 0;
    }
    std::uint64_t value = BigEndian(reinterpret_cast<const unsigned char*>(bytes.data()) + at, n);
    at += static_cast<size_t>(n);
    return value;
  }
};

// The item ID of the first item of type "Exif" in an 'iinf' payload.
std::optional<std::uint32_t> ExifItemId(const std::string& iinf) {
  Cursor c{iinf};
  const int version = static_cast<int>(c.Take(1));
  c.Take(3);
  std::uint64_t count = c.Take(version == 0 ? 2 : 4);
  while (c.ok && count-- > 0 && c.at + 8 <= iinf.size()) {
    Cursor box{iinf, c.at};
    const std::uint64_t size = box.Take(4);
    const std::uint64_t type = box.Take(4);
    if (!box.ok || size < 8 || size > iinf.size() - c.at) return std::nullopt;
    c.at += static_cast<size_t>(size);
    if (type != 0x696E6665) continue;  // 'infe'
    const int infeVersion = static_cast<int>(box.Take(1));
    box.Take(3);
    if (infeVersion < 2) continue;  // old entries name no item type
    const std::uint64_t id = box.Take(infeVersion == 2 ? 2 : 4);
    box.Take(2);  // protection index
    const std::uint64_t itemType = box.Take(4);
    if (box.ok && box.at <= c.at && itemType == 0x45786966) return static_cast<std::uint32_t>(id);  // 'Exif'
  }
  return std::nullopt;
}

struct Extent {
  int method = 0;  // 0 file offset, 1 offset in 'idat'
  std::uint64_t offset = 0, length = 0;
};

// The single extent of an item in an 'iloc' payload.
std::optional<Extent> ItemExtent(const std::string& iloc, std::uint32_t wanted) {
  Cursor c{iloc};
  const int version = static_cast<int>(c.Take(1));
  c.Take(3);
  const int sizes = static_cast<int>(c.Take(2));
  const int offsetSize = sizes >> 12, lengthSize = (sizes >> 8) & 15, baseSize = (sizes >> 4) & 15;
  const int indexSize = (version == 1 || version == 2) ? (sizes & 15) : 0;
  if (version > 2) return std::nullopt;
  std::uint64_t count = c.Take(version < 2 ? 2 : 4);
  while (c.ok && count-- > 0) {
    const std::uint64_t id = c.Take(version < 2 ? 2 : 4);
    Extent extent;
    if (version >= 1) extent.method = static_cast<int>(c.Take(2) & 15);
    c.Take(2);  // data reference index
    const std::uint64_t base = c.Take(baseSize);
    const std::uint64_t extents = c.Take(2);
    for (std::uint64_t e = 0; c.ok && e < extents; ++e) {
      c.Take(indexSize);
      extent.offset = base + c.Take(offsetSize);
      extent.length = c.Take(lengthSize);
    }
    if (!c.ok) return std::nullopt;
    if (id == wanted) {
      if (extents != 1 || extent.method > 1) return std::nullopt;
      return extent;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadHeifExifBlock(const std::string& path) {
  ByteSource src(path);
  const std::uint64_t length = src.Size();
  Box first;
  if (!ReadBox(src, 0, length, first) || std::memcmp(first.type, "ftyp", 4) != 0) return std::nullopt;

  int budget = kMaxBoxes;
  Box meta, iinfBox, ilocBox, idat;
  if (!FindBox(src, 0, length, "meta", meta, budget)) return std::nullopt;
  const std::uint64_t children = meta.payload + 4;  // 'meta' is a full box: version and flags first
  if (children > meta.end) return std::nullopt;
  if (!FindBox(src, children, meta.end, "iinf", iinfBox, budget)) return std::nullopt;
  if (!FindBox(src, children, meta.end, "iloc", ilocBox, budget)) return std::nullopt;
  std::string iinf, iloc;
  if (!ReadPayload(src, iinfBox, iinf) || !ReadPayload(src, ilocBox, iloc)) return std::nullopt;
  auto id = ExifItemId(iinf);
  if (!id) return std::nullopt;
  auto extent = ItemExtent(iloc, *id);
  if (!extent || extent->length < 4 || extent->length > kMaxExifItem) return std::nullopt;

  std::uint64_t start = extent->offset, limit = length;
  if (extent->method == 1) {
    if (!FindBox(src, children, meta.end, "idat", idat, budget)) return std::nullopt;
    start = idat.payload + extent->offset;
    limit = idat.end;
    if (start < idat.payload) return std::nullopt;  // wrapped round
  }
  if (start > limit || extent->length > limit - start) return std::nullopt;
  std::string item;
  if (!src.Read(start, static_cast<size_t>(extent->length), item)) return std::nullopt;
  // The item opens with the distance from its fifth byte to the TIFF header.
  const std::uint64_t skip = 4 + BigEndian(reinterpret_cast<const unsigned char*>(item.data()), 4);
  if (skip >= item.size()) return std::nullopt;
  return item.substr(static_cast<size_t>(skip));
}

bool ReadBmffBox(ByteSource& src, std::uint64_t offset, std::uint64_t limit, BmffBox& box) {
  return ReadBox(src, offset, limit, box);
}

bool FindBmffBox(ByteSource& src, std::uint64_t from, std::uint64_t to, const char* type, BmffBox& found,
                 int& budget) {
  return FindBox(src, from, to, type, found, budget);
}

bool IsMovieBoxType(const char* type) {
  // The boxes an ISO file or an old QuickTime movie opens with, as the
  // metadata library also knows them.
  static const char* const kOpeners[] = {"ftyp", "moov", "mdat", "wide", "free", "skip",
                                         "pnot", "junk", "uuid", "PICT", "pict"};
  for (const char* opener : kOpeners)
    if (std::memcmp(type, opener, 4) == 0) return true;
  return false;
}

std::optional<TimeT> ReadBmffCreationTime(ByteSource& src) {
  const std::uint64_t length = src.Size();
  Box first;
  if (!ReadBox(src, 0, length, first) || !IsMovieBoxType(first.type)) return std::nullopt;

  int budget = kMaxBoxes;
  Box moov, mvhd;
  if (!FindBox(src, 0, length, "moov", moov, budget)) return std::nullopt;
  if (!FindBox(src, moov.payload, moov.end, "mvhd", mvhd, budget)) return std::nullopt;

  // Version and flags, then the creation time: 32 bits in version 0, 64 in version 1.
  unsigned char fields[12];
  if (mvhd.end - mvhd.payload < 8 || !src.Read(mvhd.payload, fields, 4)) return std::nullopt;
  std::uint64_t created = 0;
  if (fields[0] == 1) {
    if (mvhd.end - mvhd.payload < 12 || !src.Read(mvhd.payload + 4, fields + 4, 8)) return std::nullopt;
    created = BigEndian(fields + 4, 8);
  } else {
    if (!src.Read(mvhd.payload + 4, fields + 4, 4)) return std::nullopt;
    created = BigEndian(fields + 4, 4);
  }
  // 0 is "not set"; a value beyond any calendar a time_t can show is damage.
  if (created == 0 || created > (std::uint64_t{1} << 40)) return std::nullopt;
  return static_cast<TimeT>(created) - kQuickTimeEpochOffset;
}

std::optional<TimeT> ReadBmffCreationTime(const std::string& path) {
  ByteSource src(path);
  return ReadBmffCreationTime(src);
}

std::optional<std::string> ReadQuickTimeCreationDate(ByteSource& src) {
  static const std::string kKey = "com.apple.quicktime.creationdate";
  const std::uint64_t length = src.Size();
  Box first;
  if (!ReadBox(src, 0, length, first) || !IsMovieBoxType(first.type)) return std::nullopt;
  int budget = kMaxBoxes;
  Box moov, udta, meta, keysBox, ilstBox;
  if (!FindBox(src, 0, length, "moov", moov, budget)) return std::nullopt;
  // Phones keep it in moov/meta, ffmpeg and some editors in moov/udta/meta.
  if (!FindBox(src, moov.payload, moov.end, "meta", meta, budget) &&
      !(FindBox(src, moov.payload, moov.end, "udta", udta, budget) &&
        FindBox(src, udta.payload, udta.end, "meta", meta, budget)))
    return std::nullopt;
  // QuickTime's 'meta' holds its boxes at once; an ISO one is a full box with
  // version and flags first, which read as a size of 0.
  std::uint64_t children = meta.payload;
  unsigned char head[4];
  if (meta.end - meta.payload >= 4 && src.Read(meta.payload, head, 4) && BigEndian(head, 4) == 0) children += 4;
  if (!FindBox(src, children, meta.end, "keys", keysBox, budget)) return std::nullopt;
  if (!FindBox(src, children, meta.end, "ilst", ilstBox, budget)) return std::nullopt;
  std::string keys, ilst;
  if (!ReadPayload(src, keysBox, keys) || !ReadPayload(src, ilstBox, ilst)) return std::nullopt;

  // 'keys': version and flags, a count, then (size, namespace, name) entries numbered from 1.
  Cursor k{keys};
  k.Take(4);
  const std::uint64_t count = k.Take(4);
  std::uint64_t index = 0;
  for (std::uint64_t i = 1; k.ok && i <= count && index == 0; ++i) {
    const size_t entry = k.at;
    const std::uint64_t size = k.Take(4);
    if (!k.ok || size < 8 || size > keys.size() - entry) return std::nullopt;
    if (keys.compare(entry + 8, static_cast<size_t>(size - 8), kKey) == 0) index = i;
    k.at = entry + static_cast<size_t>(size);
  }
  if (index == 0) return std::nullopt;

  // 'ilst': one box per item, its type the key's index, holding a 'data' box
  // (type indicator, locale, value); type 1 is UTF-8 text.
  Cursor l{ilst};
  while (l.ok && l.at + 8 <= ilst.size()) {
    const size_t item = l.at;
    const std::uint64_t size = l.Take(4);
    const std::uint64_t type = l.Take(4);
    if (!l.ok || size < 8 || size > ilst.size() - item) return std::nullopt;
    l.at = item + static_cast<size_t>(size);
    if (type != index) continue;
    Cursor d{ilst, item + 8};
    const std::uint64_t dataSize = d.Take(4);
    const std::uint64_t dataType = d.Take(4);
    const std::uint64_t indicator = d.Take(4);
    d.Take(4);  // locale
    if (!d.ok || dataType != 0x64617461 || dataSize < 16 || dataSize > size - 8) return std::nullopt;  // 'data'
    if ((indicator & 0xFFFFFF) != 1) return std::nullopt;
    return ilst.substr(item + 24, static_cast<size_t>(dataSize - 16));
  }
  return std::nullopt;
}

std::optional<std::string> ReadBmffXmpPacket(ByteSource& src) {
  // The 'uuid' box of XMP, as Adobe's tools and exiftool write it into an MP4.
  static const unsigned char kXmpUuid[16] = {0xBE, 0x7A, 0xCF, 0xCB, 0x97, 0xA9, 0x42, 0xE8,
                                             0x9C, 0x71, 0x99, 0x94, 0x91, 0xE3, 0xAF, 0xAC};
  const std::uint64_t length = src.Size();
  std::uint64_t at = 0;
  for (int boxes = 0; at < length && boxes < kMaxBoxes; ++boxes) {
    Box box;
    if (!ReadBox(src, at, length, box) || (at == 0 && !IsMovieBoxType(box.type))) return std::nullopt;
    at = box.end;
    if (std::memcmp(box.type, "uuid", 4) != 0 || box.end - box.payload < 16) continue;
    unsigned char uuid[16];
    if (!src.Read(box.payload, uuid, 16)) return std::nullopt;
    if (std::memcmp(uuid, kXmpUuid, 16) != 0) continue;
    const std::uint64_t size = box.end - box.payload - 16;
    std::string packet;
    if (size > kMaxXmpPacket || !src.Read(box.payload + 16, static_cast<size_t>(size), packet)) return std::nullopt;
    return packet;
  }
  return std::nullopt;
}

}  // namespace lx
