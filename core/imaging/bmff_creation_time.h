// What we read ourselves from an ISO base media file's box tree: the creation
// time of a movie (MP4, M4V, 3GP, MOV: the 'mvhd' box inside 'moov'), its XMP
// packet, and the Exif item of a HEIF picture (HEIC, AVIF), which the metadata
// library misses when the item lies in the way libheif writes it. Box sizes
// come from the file and are never trusted: every read is checked against the
// file's length, the walk stops after a bounded number of boxes, and the
// source's budget bounds all reads together.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "imaging/byte_source.h"
#include "platform/times.h"

namespace lx {

// Seconds between 1904-01-01 (the QuickTime epoch) and 1970-01-01, both UTC.
constexpr TimeT kQuickTimeEpochOffset = 2082844800;

// The movie's creation time in seconds since 1970 UTC; nullopt when the file is
// not such a container, has no movie header, or leaves the time unset (0).
std::optional<TimeT> ReadBmffCreationTime(const std::string& path);
std::optional<TimeT> ReadBmffCreationTime(ByteSource& src);

// The text of a movie's "com.apple.quicktime.creationdate" metadata item
// (moov/meta or moov/udta/meta with its 'keys' and 'ilst'), which phones write with the offset
// of their zone: "2024-07-14T14:03:12+0900". nullopt when the movie has none.
std::optional<std::string> ReadQuickTimeCreationDate(ByteSource& src);

// The XMP packet of a movie's top-level XMP 'uuid' box; nullopt when it has none.
std::optional<std::string> ReadBmffXmpPacket(ByteSource& src);

// One box of the tree, as its header places it.
struct BmffBox {
  std::uint64_t start = 0;    // of the header
  std::uint64_t payload = 0;  // first byte after the header
  std::uint64_t end = 0;      // one past the last byte
  char type[5] = {};
};

// The box at offset inside [offset, limit); false when its header does not fit
// or its size runs past the limit.
bool ReadBmffBox(ByteSource& src, std::uint64_t offset, std::uint64_t limit, BmffBox& box);
// The first box of the given type among the boxes in [from, to); budget counts
// down the boxes looked at, so that a walk over a damaged file stays short.
bool FindBmffBox(ByteSource& src, std::uint64_t from, std::uint64_t to, const char* type, BmffBox& found,
                 int& budget);

// Whether a box type (4 bytes) is one a movie file may open with.
bool IsMovieBoxType(const char* type);

// The TIFF-headed Exif block of a HEIF file's Exif item; nullopt when the file
// has none, keeps it in more than one piece, or its boxes do not add up.
std::optional<std::string> ReadHeifExifBlock(const std::string& path);

}  // namespace lx
