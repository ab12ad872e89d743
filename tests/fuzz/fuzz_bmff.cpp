// Our own reader of ISO base media files: a movie's creation time ('mvhd' in
// 'moov') and a HEIF picture's Exif item. Box sizes come from the file and
// must never be trusted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "imaging/bmff_creation_time.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path =
      lx::fuzz::WriteScratchFile("movie.mp4", std::string_view(reinterpret_cast<const char*>(data), size));
  lx::ReadBmffCreationTime(path);
  lx::ReadHeifExifBlock(path);
  return 0;
}
