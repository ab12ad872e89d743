/*
 * Maps a file path to a PictureFormat by its extension alone. The extension is lowered and matched
 * against fixed lists in the order JPEG, HEIF, RAW, video, and anything unmatched is Other.
 */
#include "rename_view/picture_formats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace lx::gui {

namespace {

constexpr std::array<std::string_view, 3> kJpeg = {"jpg", "jpeg", "jpe"};
constexpr std::array<std::string_view, 5> kHeif = {"heic", "heif", "hif", "avif", "heics"};
constexpr std::array<std::string_view, 24> kRaw = {"cr2", "cr3", "crw", "nef", "nrw", "dng", "raf", "rw2",
                                                   "rwl", "mrw", "orf", "arw", "srf", "sr2", "srw", "pef",
                                                   "iiq", "3fr", "erf", "kdc", "dcr", "x3f", "mef", "mos"};
constexpr std::array<std::string_view, 12> kVideo = {"mov", "mp4", "m4v",  "3gp", "3g2", "avi",
                                                     "mkv", "mts", "m2ts", "mpg", "wmv", "webm"};

template <size_t N>
bool In(const std::array<std::string_view, N>& list, const std::string& ext) {
  // This is a linear search over a short list, comparing whole extensions exactly.
  return std::find(list.begin(), list.end(), ext) != list.end();
}

}  // namespace

PictureFormat FormatOfFile(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot counts only after the last slash, so "/a.b/photo" has no extension and is Other, as is
  // any name without a dot. "photo." gives an empty extension, which matches no list.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return PictureFormat::Other;
  std::string ext = path.substr(dot + 1);
  // The cast to unsigned char keeps tolower from receiving a negative value. "IMG.HEIC" becomes
  // "heic", which is Heif.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (In(kJpeg, ext)) return PictureFormat::Jpeg;
  if (In(kHeif, ext)) return PictureFormat::Heif;
  if (In(kRaw, ext)) return PictureFormat::Raw;
  if (In(kVideo, ext)) return PictureFormat::Video;
  return PictureFormat::Other;
}

}  // namespace lx::gui
