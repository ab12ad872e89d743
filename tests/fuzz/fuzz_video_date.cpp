// Our own bounded readers of video containers: an MP4 or QuickTime movie's
// creation time, a Matroska file's date and an AVI's RIFF date (IDIT, Pentax
// maker notes, INFO). Every size and offset comes from the file; the buffer
// and file forms must agree, and the date texts are parsed on their own too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "imaging/riff_date.h"
#include "imaging/video_date.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto fromBuffer = lx::ReadVideoDateFromBuffer(bytes);
  const auto fromFile = lx::ReadVideoDate(lx::fuzz::WriteScratchFile("clip.bin", bytes));
  if (fromBuffer.has_value() != fromFile.has_value()) std::abort();
  lx::SniffVideoContainer(bytes);
  lx::ParseRiffDateText(bytes.substr(0, 64));
  lx::ParsePentaxMakerDate(bytes);
  return 0;
}
