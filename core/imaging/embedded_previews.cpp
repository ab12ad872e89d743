/*
 * Picks one embedded preview of an opened photo through Exiv2's preview manager and copies its
 * size, type and bytes into a plain struct, so the result does not depend on the manager or the
 * image afterwards.
 */
#include "imaging/embedded_previews.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>

namespace lx {

namespace {

int ShortSide(const Exiv2::PreviewProperties& p) { return static_cast<int>(std::min(p.width_, p.height_)); }

}  // namespace

EmbeddedPreview ReadEmbeddedPreview(const OpenedPhoto& photo, int minShortSide) {
  if (!photo.Ok()) return {};
  try {
    Exiv2::PreviewManager manager(*photo.image);
    const Exiv2::PreviewPropertiesList all = manager.getPreviewProperties();  // smallest first
    if (all.empty()) return {};
    // Given the smallest-first order, the last entry is the largest preview; it is the fallback
    // when minShortSide is 0 or no preview is large enough.
    const Exiv2::PreviewProperties* chosen = &all.back();
    if (minShortSide > 0) {
      // The first entry that meets the size is the smallest that does: short sides 160, 640 and
      // 1620 with minShortSide 300 pick 640.
      for (const auto& p : all)
        if (ShortSide(p) >= minShortSide) {
          chosen = &p;
          break;
        }
    }
    const Exiv2::PreviewImage image = manager.getPreviewImage(*chosen);
    if (image.size() == 0) return {};
    return {static_cast<int>(image.width()), static_cast<int>(image.height()), image.mimeType(),
            std::string(reinterpret_cast<const char*>(image.pData()), image.size())};
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace lx
