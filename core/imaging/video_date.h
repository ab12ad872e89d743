// A video's date taken, read from its container by our own bounded readers
// (never by the metadata library's video readers, which abort and spin on
// damaged files): an ISO or QuickTime movie's creation time and a Matroska
// file's date, both UTC, and an AVI's date as the camera's clock wrote it.
// The reader takes a path or a buffer, so that a fuzz target can feed it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "imaging/byte_source.h"
#include "platform/times.h"

namespace lx {

enum class VideoContainer {
  None,      // not a video (an ISO file of a picture brand such as HEIC, AVIF or CR3 is not)
  Movie,     // ISO base media (MP4, M4V, 3GP) or QuickTime (MOV)
  Matroska,  // MKV, WebM
  Avi,       // RIFF AVI
  Asf,       // WMV, ASF: no date is read from them
};

// What the first bytes of a file announce (a few dozen are enough).
VideoContainer SniffVideoContainer(std::string_view head);

enum class VideoClock {
  UtcShownLocal,  // a movie's UTC instant, shown in local time
  UtcAsWritten,   // a Matroska UTC instant, shown as written
  CameraClock,    // an AVI's clock reading
};

struct VideoDate {
  VideoClock clock = VideoClock::CameraClock;
  TimeT utc = 0;       // seconds since 1970 UTC; unused for CameraClock
  LocalFields fields;  // the reading of CameraClock; unused otherwise
  // The UTC offset (seconds east) a phone recorded beside a movie's UTC time.
  std::optional<std::int32_t> recordedOffset;
};

// The video's date; nullopt when the file is no video, is damaged where the
// date lies, or has none. Never throws, never aborts; reads are bounded.
std::optional<VideoDate> ReadVideoDate(const std::string& path);
std::optional<VideoDate> ReadVideoDateFromBuffer(std::string_view bytes);
std::optional<VideoDate> ReadVideoDate(ByteSource& src);

}  // namespace lx
