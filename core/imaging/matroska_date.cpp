#include "imaging/matroska_date.h"

#include <algorithm>
#include <cstdint>

namespace lx {

namespace {

constexpr std::uint64_t kEbmlId = 0x1A45DFA3;
constexpr std::uint64_t kSegmentId = 0x18538067;
constexpr std::uint64_t kInfoId = 0x1549A966;
constexpr std::uint64_t kDateUtcId = 0x4461;
constexpr std::uint64_t kClusterId = 0x1F43B675;
constexpr int kMaxElements = 4096;  // the walk's steps over all levels

struct Element {
  std::uint64_t id = 0;
  std::uint64_t payload = 0;  // first byte after the header
  std::uint64_t end = 0;      // one past the last byte
  bool unknownSize = false;   // the element runs to the end of its parent
};

// The length of a variable-size integer from its first byte (1..8); 0 when invalid.
int VintLength(unsigned char first) {
  for (int length = 1; length <= 8; ++length)
    if (first & (0x80 >> (length - 1))) return length;
  return 0;
}

// The element at offset inside [offset, limit); false when its header does
// not fit or its size runs past the limit.
bool ReadElement(ByteSource& src, std::uint64_t offset, std::uint64_t limit, Element& e) {
  if (offset >= limit) return false;
  unsigned char header[12] = {};
  const std::uint64_t available = std::min<std::uint64_t>(sizeof header, limit - offset);
  if (!src.Read(offset, header, static_cast<size_t>(available))) return false;
  const int idLength = VintLength(header[0]);
  if (idLength == 0 || idLength > 4 || static_cast<std::uint64_t>(idLength) >= available) return false;
  e.id = BigEndian(header, idLength);
  const int sizeLength = VintLength(header[idLength]);
  if (sizeLength == 0 || static_cast<std::uint64_t>(idLength + sizeLength) > available) return false;
  std::uint64_t size = header[idLength] & (0xFF >> sizeLength);
  bool allOnes = size == (0xFFu >> sizeLength);
  for (int i = 1; i < sizeLength; ++i) {
    size = (size << 8) | header[idLength + i];
    allOnes = allOnes && header[idLength + i] == 0xFF;
  }
  e.payload = offset + static_cast<std::uint64_t>(idLength + sizeLength);
  e.unknownSize = allOnes;
  if (allOnes) {
    e.end = limit;
  } else {
    if (size > limit - e.payload) return false;
    e.end = e.payload + size;
  }
  return true;
}

// The first child with this id among the elements in [from, to). A child of
// unknown size other than the one sought ends the search: where it ends
// cannot be known without reading it through.
bool FindElement(ByteSource& src, std::uint64_t from, std::uint64_t to, std::uint64_t id, Element& found,
                 int& budget) {
  std::uint64_t at = from;
  while (at < to && budget-- > 0) {
    Element e;
    if (!ReadElement(src, at, to, e)) return false;
    if (e.id == id) {
      found = e;
      return true;
    }
    if (e.unknownSize || e.id == kClusterId) return false;  // the media data: the header lies before it
    at = e.end;
  }
  return false;
}

}  // namespace

std::optional<TimeT> ReadMatroskaDate(ByteSource& src) {
  const std::uint64_t length = src.Size();
  Element header, segment, info, date;
  if (!ReadElement(src, 0, length, header) || header.id != kEbmlId || header.unknownSize) return std::nullopt;
  int budget = kMaxElements;
  if (!FindElement(src, header.end, length, kSegmentId, segment, budget)) return std::nullopt;
  if (!FindElement(src, segment.payload, segment.end, kInfoId, info, budget) || info.unknownSize)
    return std::nullopt;
  if (!FindElement(src, info.payload, info.end, kDateUtcId, date, budget)) return std::nullopt;
  // A signed count of nanoseconds since the epoch, 8 bytes (fewer are tolerated).
  const std::uint64_t size = date.end - date.payload;
  if (size == 0 || size > 8 || date.unknownSize) return std::nullopt;
  unsigned char bytes[8];
  if (!src.Read(date.payload, bytes, static_cast<size_t>(size))) return std::nullopt;
  std::uint64_t raw = BigEndian(bytes, static_cast<int>(size));
  if (size < 8 && (bytes[0] & 0x80)) raw |= ~std::uint64_t{0} << (8 * size);  // sign extension
  const std::int64_t nanoseconds = static_cast<std::int64_t>(raw);
  if (nanoseconds == 0) return std::nullopt;
  std::int64_t seconds = nanoseconds / 1000000000;
  if (nanoseconds % 1000000000 < 0) --seconds;  // towards the past, as clocks count
  return static_cast<TimeT>(seconds) + kMatroskaEpochOffset;
}

}  // namespace lx
