#include "imaging/video_stand_in.h"

#include <exiv2/exiv2.hpp>
#include <exiv2/matroskavideo.hpp>
#include <exiv2/quicktimevideo.hpp>
#include <exiv2/riffvideo.hpp>

#include "imaging/bmff_creation_time.h"
#include "imaging/byte_source.h"
#include "imaging/video_date.h"

namespace lx {

namespace {

// Exiv2::ImageType::asf: the library's ASF header does not compile on its own.
constexpr int kAsfImageType = 24;

const char* MimeType(VideoContainer container) {
  switch (container) {
    case VideoContainer::Movie:
      return "video/quicktime";
    case VideoContainer::Matroska:
      return "video/x-matroska";
    case VideoContainer::Avi:
      return "video/x-msvideo";
    case VideoContainer::Asf:
      return "video/x-ms-asf";
    case VideoContainer::None:
      break;
  }
  return "video/unknown";
}

// An image with nothing to read and nothing to write.
class VideoStandIn : public Exiv2::Image {
 public:
  explicit VideoStandIn(const char* mimeType)
      : Exiv2::Image(Exiv2::ImageType::none, Exiv2::mdXmp, Exiv2::BasicIo::AutoPtr(new Exiv2::MemIo)),
        mimeType_(mimeType) {}
  void readMetadata() override {}
  void writeMetadata() override { throw Exiv2::Error(Exiv2::kerWritingImageFormatUnsupported, mimeType_); }
  std::string mimeType() const override { return mimeType_; }

 private:
  std::string mimeType_;
};

}  // namespace

bool IsVideoHead(std::string_view head) {
  if (SniffVideoContainer(head) != VideoContainer::None) return true;
  if (head.empty()) return false;
  // The library's own choice, from the same bytes it would look at: a file it
  // would give to a video reader never reaches it, whatever we make of it.
  try {
    const int type = Exiv2::ImageFactory::getType(reinterpret_cast<const Exiv2::byte*>(head.data()),
                                                  static_cast<long>(head.size()));
    return type == Exiv2::ImageType::qtime || type == Exiv2::ImageType::riff || type == Exiv2::ImageType::mkv ||
           type == kAsfImageType;
  } catch (const std::exception&) {
    return false;  // too short for its type check: opening fails there too, before any reader
  }
}

std::shared_ptr<Exiv2::Image> OpenVideoStandIn(const std::string& path) {
  ByteSource src(path);
  std::string head;
  src.Read(0, static_cast<size_t>(std::min<std::uint64_t>(16, src.Size())), head);
  const VideoContainer container = SniffVideoContainer(head);
  auto image = std::make_shared<VideoStandIn>(MimeType(container));
  if (container == VideoContainer::Movie) {
    try {
      if (auto packet = ReadBmffXmpPacket(src)) {
        Exiv2::XmpData xmp;
        if (Exiv2::XmpParser::decode(xmp, *packet) == 0) image->setXmpData(xmp);
      }
    } catch (const std::exception&) {
      // A damaged packet: the video shows no XMP.
    }
  }
  return image;
}

}  // namespace lx
