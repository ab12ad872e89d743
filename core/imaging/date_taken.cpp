/*
 * Looks for a date taken outside the Exif block, in a fixed order: the XMP packet read by Exiv2,
 * then an XMP sidecar read from disk with the same keys, then the file's video container date.
 * DateTakenFromFields turns each reading into an instant through local time, except for a
 * UTC-shown-local video date, which keeps its UTC instant. ExifDateSourceText names each source
 * for display.
 */
#include "imaging/date_taken.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exiv2/exiv2.hpp>

#include "imaging/video_date.h"
#include "imaging/wall_clock.h"
#include "platform/text.h"

namespace lx {

namespace {

// A sidecar is a small text; anything larger is not one.
constexpr off_t kMaxSidecarSize = 4 * 1024 * 1024;

// Tried in this order; the first key whose text parses decides.
const char* const kXmpDateKeys[] = {"Xmp.exif.DateTimeOriginal", "Xmp.xmp.CreateDate", "Xmp.photoshop.DateCreated"};

std::optional<DateTaken> FromXmp(const Exiv2::XmpData& xmp, ExifDateSource source) {
  for (const char* key : kXmpDateKeys) {
    auto it = xmp.findKey(Exiv2::XmpKey(key));
    if (it == xmp.end()) continue;
    const std::string text = it->toString();
    auto fields = ParseXmpDateFields(text);
    if (!fields) continue;
    // A parsed key ends the search even when its reading has no local instant, so later keys are
    // then not tried.
    auto taken = DateTakenFromFields(*fields, source);
    // Both offsets are derived from the same XMP text that gave the date.
    if (taken) taken->offset = taken->recordedOffset = XmpDateOffset(text);
    return taken;
  }
  return std::nullopt;
}

// The whole of a regular file no larger than the limit; nullopt otherwise.
std::optional<std::string> ReadSmallFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat st {};
  // Only a non-empty regular file up to 4 MiB is read; O_NONBLOCK keeps a FIFO from blocking the
  // open before fstat refuses it.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxSidecarSize) {
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    // A short read keeps the bytes read so far rather than failing.
    bytes.resize(done);
    text = std::move(bytes);
  }
  ::close(fd);
  return text;
}

bool IsXmpName(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  // ASCII lower-casing, so "photo.XMP" matches too; a dot in a directory name yields an extension
  // containing '/', which never matches.
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext == "xmp";
}

// NAME.xmp / NAME.XMP, then NAME.EXT.xmp / NAME.EXT.XMP: the two ways photo tools name a sidecar.
std::optional<DateTaken> FromSidecar(const std::string& path) {
  if (IsXmpName(path)) return std::nullopt;
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  // The extension is cut only when the last dot follows the last slash. Example "/p/IMG_1.JPG"
  // tries "/p/IMG_1.xmp", "/p/IMG_1.XMP", "/p/IMG_1.JPG.xmp" and "/p/IMG_1.JPG.XMP"; the first
  // that decodes with a usable date wins.
  const std::string stem =
      (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? path.substr(0, dot) : path;
  const std::string candidates[] = {stem + ".xmp", stem + ".XMP", path + ".xmp", path + ".XMP"};
  for (const std::string& candidate : candidates) {
    auto text = ReadSmallFile(candidate);
    if (!text) continue;
    Exiv2::XmpData xmp;
    if (Exiv2::XmpParser::decode(xmp, *text) != 0) continue;
    if (auto taken = FromXmp(xmp, ExifDateSource::XmpSidecar)) return taken;
  }
  return std::nullopt;
}

std::optional<DateTaken> FromVideo(const VideoDate& date) {
  if (date.clock == VideoClock::CameraClock) return DateTakenFromFields(date.fields, ExifDateSource::Video);
  // UtcShownLocal shows this machine's local reading of the UTC instant and keeps that instant
  // with its local offset; any other clock that is not the camera's shows the UTC reading with
  // offset 0.
  const bool showLocal = date.clock == VideoClock::UtcShownLocal;
  auto fields = showLocal ? UtcToLocalFields(date.utc) : UtcFields(date.utc);
  if (!fields) return std::nullopt;
  if (showLocal)
    return DateTaken{*fields, date.utc, ExifDateSource::Video, LocalOffsetAt(date.utc), date.recordedOffset};
  // Shown as written, in UTC.
  auto taken = DateTakenFromFields(*fields, ExifDateSource::Video);
  if (taken) taken->offset = taken->recordedOffset = 0;
  return taken;
}

}  // namespace

std::optional<DateTaken> DateTakenFromFields(const LocalFields& fields, ExifDateSource source) {
  auto time = MakeLocalTime(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
  if (!time) return std::nullopt;
  return DateTaken{WithWeekday(fields), *time, source, std::nullopt, std::nullopt};
}

std::optional<DateTaken> FindDateTakenBeyondExif(const OpenedPhoto& photo) {
  bool jpeg = false;
  if (photo.Ok()) {
    try {
      if (auto taken = FromXmp(photo.image->xmpData(), ExifDateSource::Xmp)) return taken;
      jpeg = photo.image->mimeType() == "image/jpeg";
    } catch (const std::exception&) {
      // A damaged XMP packet: go on with the other sources.
    }
  }
  if (auto taken = FromSidecar(photo.path)) return taken;
  // Embedded XMP that threw leaves jpeg false, and so does a photo Exiv2 could not open, so both
  // are tried as videos.
  if (!jpeg) {
    if (auto date = ReadVideoDate(photo.path)) return FromVideo(*date);
  }
  return std::nullopt;
}

const char* ExifDateSourceText(ExifDateSource source) {
  switch (source) {
    case ExifDateSource::DateTimeOriginal:
      return "Exif Date Taken";
    case ExifDateSource::DateTimeDigitized:
      return "Exif Date Digitized";
    case ExifDateSource::Xmp:
      return "XMP Date";
    case ExifDateSource::XmpSidecar:
      return "XMP Sidecar Date";
    case ExifDateSource::Video:
      return "Video Creation Time";
    case ExifDateSource::None:
      break;
  }
  return "";
}

}  // namespace lx
