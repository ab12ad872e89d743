/*
 * Picks a date reader for a video from its first bytes: movies with a movie box go to the box
 * reader, Matroska and AVI files to their own walkers, and each result is tagged with the kind of
 * clock it holds. The picture-brand list keeps HEIC-like files out of the sniffed video kinds,
 * while the date reader still tries their movie header first.
 */
#include "imaging/video_date.h"

#include <algorithm>
#include <cstring>

#include "imaging/bmff_creation_time.h"
#include "imaging/matroska_date.h"
#include "imaging/riff_date.h"
#include "imaging/wall_clock.h"

namespace lx {

namespace {

// Major brands of ISO files that hold pictures: the metadata library reads them.
bool IsPictureBrand(std::string_view brand) {
  static const char* const kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "hevm", "hevs",
                                        "mif1", "mif2", "msf1", "avif", "avis", "crx ", "jxl "};
  return std::any_of(std::begin(kBrands), std::end(kBrands), [&](const char* b) { return brand == b; });
}

}  // namespace

VideoContainer SniffVideoContainer(std::string_view head) {
  static const unsigned char kAsfGuid[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  if (head.size() >= 4 && head.substr(0, 4) == "\x1A\x45\xDF\xA3") return VideoContainer::Matroska;
  if (head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "AVI ") return VideoContainer::Avi;
  if (head.size() >= 16 && std::memcmp(head.data(), kAsfGuid, 16) == 0) return VideoContainer::Asf;
  // The checks run in a fixed order; an ftyp box whose major brand is a picture brand counts as no
  // video even though its box type passes.
  if (head.size() >= 8 && IsMovieBoxType(head.data() + 4)) {
    if (head.substr(4, 4) == "ftyp" && head.size() >= 12 && IsPictureBrand(head.substr(8, 4)))
      return VideoContainer::None;
    return VideoContainer::Movie;
  }
  return VideoContainer::None;
}

std::optional<VideoDate> ReadVideoDate(ByteSource& src) {
  std::string head;
  // Sixteen bytes cover the longest signature compared; a shorter file gives a shorter head, and
  // each check tests its length first.
  if (!src.Read(0, static_cast<size_t>(std::min<std::uint64_t>(16, src.Size())), head)) return std::nullopt;
  // An ISO picture with a movie header (a HEIF sequence, a CR3) gives its time too.
  if (head.size() >= 8 && IsMovieBoxType(head.data() + 4)) {
    auto utc = ReadBmffCreationTime(src);
    // A movie header without a creation time ends the search: no other container is tried.
    if (!utc) return std::nullopt;
    VideoDate date{VideoClock::UtcShownLocal, *utc, {}, std::nullopt};
    if (auto text = ReadQuickTimeCreationDate(src)) date.recordedOffset = XmpDateOffset(*text);
    return date;
  }
  switch (SniffVideoContainer(head)) {
    case VideoContainer::Matroska:
      if (auto utc = ReadMatroskaDate(src)) return VideoDate{VideoClock::UtcAsWritten, *utc, {}, std::nullopt};
      break;
    case VideoContainer::Avi:
      // A camera's reading has no instant, so utc stays 0.
      if (auto fields = ReadAviDate(src)) return VideoDate{VideoClock::CameraClock, 0, *fields, std::nullopt};
      break;
    case VideoContainer::Movie:
    case VideoContainer::Asf:
    case VideoContainer::None:
      break;
  }
  return std::nullopt;
}

std::optional<VideoDate> ReadVideoDate(const std::string& path) {
  ByteSource src(path);
  return ReadVideoDate(src);
}

std::optional<VideoDate> ReadVideoDateFromBuffer(std::string_view bytes) {
  ByteSource src(bytes);
  return ReadVideoDate(src);
}

}  // namespace lx
