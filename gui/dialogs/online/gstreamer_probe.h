// Which GStreamer elements the system puts together to play a file: the
// library is opened at run time, so that the program starts (and says what
// to install) on a system where it is missing.
#pragma once

#include <string>
#include <vector>

namespace lx::gui {

struct GStreamerProbe {
  bool libraryFound = false;
  bool playable = false;              // the pipeline reached its paused state
  std::vector<std::string> elements;  // factory names, in the pipeline's order
  std::string error;
};

// Builds a player pipeline for the file, waits (bounded) for it to be ready and lists its elements.
GStreamerProbe ProbeGStreamerElements(const std::string& path);

}  // namespace lx::gui
