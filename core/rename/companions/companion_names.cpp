/*
 * Implements the name rules of sidecars: parsing the extension setting, the keys under which
 * sidecars and GoPro low-resolution copies are matched, Sony clip XML detection, Takeout metadata
 * names and Live Photo pair titles. Every function works on names alone and touches no file.
 * Comparisons fold ASCII case only, and every key is returned in lower case so callers can compare
 * it with lower-cased names.
 */
#include "rename/companions/companion_names.h"

#include <algorithm>

#include "platform/paths.h"
#include "platform/text.h"

namespace lx {

namespace {

constexpr size_t kTakeoutNameLimit = 46;  // 51 characters with ".json"
constexpr std::string_view kSupplemental = ".supplemental-metadata";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first limit characters of a UTF-8 text, never cutting one in two.
std::string CutCharacters(const std::string& text, size_t limit) {
  size_t at = 0;
  // Each step passes one lead byte and then every continuation byte (10xxxxxx), so "é" counts once
  // though it takes two bytes; a limit of 0 gives an empty text.
  for (size_t count = 0; at < text.size() && count < limit; ++count) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return text.substr(0, at);
}

// A Sony clip's metadata: TITLE + "M" + two digits + ".XML".
bool IsSonyClipXml(const PathParts& parts) {
  const std::string& t = parts.title;
  // The title must be longer than three characters so that a clip name remains before "M01";
  // "M01.XML" alone is no clip metadata.
  return EqualsNoCaseAscii(parts.ext, ".xml") && t.size() > 3 && (t[t.size() - 3] == 'M' || t[t.size() - 3] == 'm') &&
         IsDigit(t[t.size() - 2]) && IsDigit(t.back());
}

}  // namespace

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCaseAscii(text.substr(0, prefix.size()), prefix);
}

std::vector<std::string> ParseCompanionExtensions(std::string_view text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    // When no separator follows, npos is clamped to the end; runs of separators give empty items
    // that are skipped. Example: " .XMP;thm,,xmp" gives ".xmp" and ".thm", in order of first
    // appearance.
    const size_t end = std::min(text.find_first_of(";, \t", at), text.size());
    std::string_view item = text.substr(at, end - at);
    at = end + 1;
    while (!item.empty() && item.front() == '.') item.remove_prefix(1);
    // Items with '/' or an inner dot, such as "tar.gz", are dropped.
    if (item.empty() || item.find_first_of("/.") != std::string_view::npos) continue;
    std::string ext = "." + ToLowerAscii(item);
    if (std::find(out.begin(), out.end(), ext) == out.end()) out.push_back(std::move(ext));
  }
  return out;
}

std::string SidecarKey(const std::string& name, const std::vector<std::string>& extensions) {
  const PathParts parts = SplitPath(name);
  if (parts.title.empty()) return {};
  const std::string ext = ToLowerAscii(parts.ext);
  // The key is the whole title, so "IMG_1.CR2.xmp" gives "img_1.cr2" and "IMG_1.xmp" gives
  // "img_1".
  if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) return ToLowerAscii(parts.title);
  // Strips "M01": "C0001M01.XML" gives "c0001".
  if (IsSonyClipXml(parts)) return ToLowerAscii(parts.title.substr(0, parts.title.size() - 3));
  return {};
}

bool IsSidecarName(const std::string& name, const std::vector<std::string>& extensions) {
  // Any .json file counts as a sidecar even though it has no key here.
  return !SidecarKey(name, extensions).empty() || EqualsNoCaseAscii(SplitPath(name).ext, ".json");
}

std::string GoProLowResKey(const std::string& name) {
  const PathParts parts = SplitPath(name);
  // "GL010001.LRV" gives "010001", the same key GoProVideoKey gives "GH010001", so the two match.
  if (!EqualsNoCaseAscii(parts.ext, ".lrv") || parts.title.size() <= 2 || !StartsWithNoCase(parts.title, "GL"))
    return {};
  return ToLowerAscii(parts.title.substr(2));
}

std::string GoProVideoKey(const std::string& title) {
  if (title.size() <= 2 || !(StartsWithNoCase(title, "GH") || StartsWithNoCase(title, "GX"))) return {};
  return ToLowerAscii(title.substr(2));
}

std::string TakeoutJsonName(const std::string& fileName, int form) {
  // Any form other than 2 gives the plain form. Example: "IMG_1.jpg" in form 2 is 9 + 22 = 31
  // characters, under the limit, so the name is "IMG_1.jpg.supplemental-metadata.json"; a longer
  // name is cut before ".json", possibly inside the suffix.
  const std::string full = form == 2 ? fileName + std::string(kSupplemental) : fileName;
  return CutCharacters(full, kTakeoutNameLimit) + ".json";
}

std::string PairTitle(const std::string& name) {
  const PathParts parts = SplitPath(name);
  constexpr std::string_view kHevc = "_HEVC";
  // Only .mov names lose the ending, and the title must be longer than "_HEVC", so "_HEVC.MOV"
  // keeps its title.
  if (EqualsNoCaseAscii(parts.ext, ".mov") && parts.title.size() > kHevc.size() &&
      EqualsNoCaseAscii(std::string_view(parts.title).substr(parts.title.size() - kHevc.size()), kHevc))
    return parts.title.substr(0, parts.title.size() - kHevc.size());
  return parts.title;
}

}  // namespace lx
