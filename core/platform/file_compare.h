// Whether two files hold the same bytes: the proof an undo asks for before it
// removes a copy, that the photo is back in its own place.
#pragma once

#include <string>

namespace lx {

// True when both paths are regular files (links are not followed) of the same
// size and content; false when either cannot be read.
bool SameFileContent(const std::string& a, const std::string& b);

}  // namespace lx
