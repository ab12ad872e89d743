// The RTF subset of request and report bodies, converted for the desktop
// program (HTML) and the command line (plain text); also as a whole document
// around an escaped value, the way bodies are built.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/rich_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  lx::RtfToHtml(rtf);
  lx::RtfToPlainText(rtf);
  const std::string document = lx::BuildRtfDocument("\\b " + lx::RtfEscape(rtf) + "\\b0\\par ");
  lx::RtfToHtml(document);
  lx::RtfToPlainText(document);
  return 0;
}
