// What we read ourselves from an ISO base media file's box tree: the creation
// time of a movie (MP4, M4V, 3GP, MOV: the 'mvhd' box inside 'moov'), its XMP
// packet, and the Exif item of a HEIF picture (HEIC, AVIF), which the metadata
// library misses when the item lies in the way libheif writes it. Box sizes
// come from the file and are never trusted: every read is checked against the
// file's length, the walk stops after a bounded number of boxes, and the
// source's budget bounds all reads together.
#pragma once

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

// Whether a box type (4 bytes) is one a movie file may open with.
bool IsMovieBoxType(const char* type);

// The TIFF-headed Exif block of a HEIF file's Exif item; nullopt when the file
// has none, keeps it in more than one piece, or its boxes do not add up.
std::optional<std::string> ReadHeifExifBlock(const std::string& path);

}  // namespace lx
