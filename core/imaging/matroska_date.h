// The creation date of a Matroska or WebM file (the Segment's Info/DateUTC),
// read by our own walk over its EBML elements. Sizes come from the file and
// are never trusted: each element must fit in its parent, every step moves
// forward, and the walk follows one fixed path (EBML header, Segment, Info).
#pragma once

#include <optional>

#include "imaging/byte_source.h"
#include "platform/times.h"

namespace lx {

// Seconds between 1970-01-01 and 2001-01-01 (the Matroska epoch), both UTC.
constexpr TimeT kMatroskaEpochOffset = 978307200;

// The date in seconds since 1970 UTC; nullopt when the file is not Matroska,
// has no date, or leaves it at the epoch itself (0, what muxers write for none).
std::optional<TimeT> ReadMatroskaDate(ByteSource& src);

}  // namespace lx
