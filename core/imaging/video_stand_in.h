// What a video shows the metadata side of the program. A video is never
// handed to the metadata library's video readers (they abort and spin on
// damaged files): it is recognised by its first bytes and gets an image object
// of its own with no Exif and, for an ISO movie, the XMP packet it carries, so
// that the list, the details and the attribute grid treat it as they treat a
// photo without Exif.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Exiv2 {
class Image;
}

namespace lx {

// True when a file opening with these bytes is a video: our own reading of
// its container, or the metadata library's, would take it for one. Pictures
// in ISO files (HEIC, AVIF, CR3) are not videos.
bool IsVideoHead(std::string_view head);

// The stand-in image of the video at path. Never throws.
std::shared_ptr<Exiv2::Image> OpenVideoStandIn(const std::string& path);

}  // namespace lx
