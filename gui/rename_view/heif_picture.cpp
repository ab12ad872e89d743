/*
 * Decodes HEIC, HEIF and AVIF files with libheif into an RGB QImage, and can pick a small
 * thumbnail item instead of the primary picture. Each libheif object is held by a unique_ptr whose
 * deleter calls the library's own release, so every early return frees what was taken so far. The
 * decoded plane is copied out before the image that owns it is released. LoadDecoders runs before
 * any file is read, and heif_init runs only on the first call in the process.
 */
#include "rename_view/heif_picture.h"

#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace lx::gui {

namespace {

// These are deleters for std::unique_ptr, one for each kind of libheif object, each calling the
// matching free or release function.
struct ContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleRelease>;
using Image = std::unique_ptr<heif_image, ImageRelease>;

void LoadDecoders() {
  // Decoder plugins are registered once for the whole program.
  static std::once_flag once;
  std::call_once(once, [] { heif_init(nullptr); });
}

// The smallest thumbnail item of the primary picture that is large enough.
Handle SmallThumbnail(heif_image_handle* primary, int minShortSide) {
  const int count = heif_image_handle_get_number_of_thumbnails(primary);
  // With no thumbnails, or a count of zero or below, the result is null, and the caller then
  // decodes the primary picture.
  if (count <= 0) return nullptr;
  std::vector<heif_item_id> ids(static_cast<size_t>(count));
  // ids is sized to count, the most entries the call is allowed to write.
  heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
  Handle best;
  for (const heif_item_id id : ids) {
    heif_image_handle* thumb = nullptr;
    // A thumbnail item that cannot be opened is skipped, and the search goes on with the rest.
    if (heif_image_handle_get_thumbnail(primary, id, &thumb).code != heif_error_Ok) continue;
    Handle candidate(thumb);
    const int shortSide =
        std::min(heif_image_handle_get_width(candidate.get()), heif_image_handle_get_height(candidate.get()));
    // For example, with thumbnails 160 x 120 and 320 x 240 and a minShortSide of 200, the first
    // has a short side of 120 and is skipped, so the second is kept. Among the thumbnails kept,
    // the narrowest wins, and on equal widths the one found first stays.
    if (shortSide < minShortSide) continue;
    if (!best || heif_image_handle_get_width(candidate.get()) < heif_image_handle_get_width(best.get()))
      best = std::move(candidate);
  }
  return best;
}

}  // namespace

QImage DecodeHeifPicture(const std::string& path, int minShortSide) {
  LoadDecoders();
  // The context is declared first, so it is destroyed last, after the handles and the image taken
  // from it.
  Context context(heif_context_alloc());
  if (!context || heif_context_read_from_file(context.get(), path.c_str(), nullptr).code != heif_error_Ok) return {};
  heif_image_handle* primaryRaw = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &primaryRaw).code != heif_error_Ok) return {};
  Handle primary(primaryRaw);
  // A minShortSide of 0 or below skips the thumbnail search and decodes the primary picture.
  Handle chosen = minShortSide > 0 ? SmallThumbnail(primary.get(), minShortSide) : nullptr;
  heif_image_handle* handle = chosen ? chosen.get() : primary.get();

  heif_image* decodedRaw = nullptr;
  // The picture is decoded as interleaved RGB, three bytes per pixel, which matches Format_RGB888
  // below. stride is libheif's row length in bytes and may exceed width x 3.
  if (heif_decode_image(handle, &decodedRaw, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code !=
      heif_error_Ok)
    return {};
  Image decoded(decodedRaw);
  const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
  const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
  int stride = 0;
  const uint8_t* pixels = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
  if (pixels == nullptr || width <= 0 || height <= 0) return {};
  // The plane belongs to libheif: copy it out before the image is released.
  return QImage(pixels, width, height, stride, QImage::Format_RGB888).copy();
}

}  // namespace lx::gui
