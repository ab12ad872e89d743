// Apple's content identifier: the text (a UUID) that an iPhone writes into
// both halves of a Live Photo, so that the still and its short movie can be
// paired whatever their names. The still keeps it in its Apple maker note
// (tag 0x0011), the movie in its QuickTime metadata under the key
// "com.apple.quicktime.content.identifier". The metadata library of Debian 12
// does not decode Apple maker notes, so both are read here, bounded: every
// size and offset comes from the file and is checked before it is used.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "imaging/byte_source.h"

namespace lx {

// The identifier in an Exif maker note's bytes; nullopt when they are not an
// Apple maker note or hold no usable identifier.
std::optional<std::string> ContentIdFromAppleMakerNote(std::string_view note);

// The identifier in a QuickTime movie's top-level metadata ('moov', 'meta',
// 'keys' and 'ilst'); nullopt when the file has none.
std::optional<std::string> ReadQuickTimeContentId(ByteSource& src);

// The identifier of a photo or a movie file, whichever it is; nullopt when it
// has none or cannot be read. Identifiers compare as they are returned.
std::optional<std::string> ReadContentIdentifier(const std::string& path);

}  // namespace lx
