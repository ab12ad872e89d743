// The mask data file of the earlier product generation (MaskData.lmd): an
// archive stream of length-prefixed strings, read from bytes and from a file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "storage/legacy_mask_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lx::ParseLegacyMaskFile(bytes);
  // A string read alone from anywhere in the stream, as the reader meets them.
  std::size_t pos = size / 2;
  std::string text;
  lx::ReadArchiveString(bytes, pos, text);
  lx::ReadLegacyMaskFile(lx::fuzz::WriteScratchFile("MaskData.lmd", bytes));
  return 0;
}
