// Makes small MP4 movies the way phones and cameras write their dates: the
// movie header's UTC creation time and, as phones add it, the QuickTime
// "com.apple.quicktime.creationdate" item with the zone's offset.
#pragma once

#include <string>

#include "platform/times.h"

namespace lx::test {

// The bytes of a movie created at utc (seconds since 1970); with a creation
// date text ("2024-07-14T14:03:12+0900") also its metadata item.
std::string MakeMovieBytes(TimeT utc, const std::string& creationDate = "");

// Writes such a movie to path.
void WriteMovie(const std::string& path, TimeT utc, const std::string& creationDate = "");

}  // namespace lx::test
