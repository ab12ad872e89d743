// Folders of small JPEGs for the folder-read benchmarks, made once and kept in
// the build tree, so that making photos never weighs on what is measured.
#pragma once

#include <string>

namespace lx::bench {

// The folder (with a trailing '/') holding count photos IMG_000000.jpg...,
// 160 x 120 with a date taken of their own, made the first time asked.
std::string CachedPhotoFolder(int count);

}  // namespace lx::bench
