// Our own readers of Apple's content identifier: an Exif maker note's bytes
// and a QuickTime movie's 'keys' and 'ilst'. Counts, sizes and offsets come
// from the input and must never be trusted; what is found is printable text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "imaging/byte_source.h"
#include "imaging/content_identifier.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const auto& id : {lx::ContentIdFromAppleMakerNote(bytes), [&] {
                           lx::ByteSource src(bytes);
                           return lx::ReadQuickTimeContentId(src);
                         }()})
    if (id && (id->empty() || id->size() > 128)) std::abort();
  return 0;
}
