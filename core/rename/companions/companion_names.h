// The name patterns that tie a sidecar to its photo or video, and the names
// they give it after a rename: the extensions of the "CompanionExtensions"
// setting (NAME.ext or NAME.EXT.ext, in any case), Google Takeout's metadata
// (NAME.EXT.json and NAME.EXT.supplemental-metadata.json, cut so the whole
// name fits in 51 characters), Sony's clip metadata (C0001M01.XML beside
// C0001.MP4), GoPro's low-resolution copy (GL010001.LRV beside GH010001.MP4
// or GX010001.MP4), and the "_HEVC" name of a Live Photo's movie.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lx {

// The sidecar extensions of a "CompanionExtensions" text, lower case with their
// dot; separators are ';', ',' and blanks, a leading dot may be left out.
std::vector<std::string> ParseCompanionExtensions(std::string_view text);

// Whether a file of this name is a sidecar (never a group's photo): its
// extension is one of the list, or it is Takeout metadata or a Sony clip's XML.
bool IsSidecarName(const std::string& name, const std::vector<std::string>& extensions);

// The lower-case key under which a sidecar is found: its title (NAME or
// NAME.EXT) for a listed extension, the clip's title for a Sony XML; empty
// for other names. A file's sidecars are those under the lower-case form of
// its name and of its title.
std::string SidecarKey(const std::string& name, const std::vector<std::string>& extensions);

// GoPro names its low-resolution copy GL<rest>.LRV beside GH<rest>.MP4 or
// GX<rest>.MP4: the lower-case key of such an LRV, and of the video it may
// belong to ("<rest>"); empty when the name is neither.
std::string GoProLowResKey(const std::string& name);
std::string GoProVideoKey(const std::string& title);

// Google Takeout's metadata name for a file name: NAME.EXT.json (form 1) or
// NAME.EXT.supplemental-metadata.json (form 2), the part before ".json" cut
// to 46 characters.
std::string TakeoutJsonName(const std::string& fileName, int form);

// A Live Photo movie's name for pairing: its title without an "_HEVC" ending
// (IMG_1234_HEVC.MOV pairs with IMG_1234.HEIC); other names' titles as they are.
std::string PairTitle(const std::string& name);

// Whether text starts with prefix, ASCII letters in any case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace lx
