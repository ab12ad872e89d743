// Makes the two halves of a Live Photo as an iPhone writes them, byte by
// byte: a JPEG whose Apple maker note carries a content identifier, and a
// QuickTime movie whose top-level metadata carries one under Apple's key.
// Either may be given no identifier, for the halves of other phones.
#pragma once

#include <string>

namespace lx::test {

// An Apple maker note ("Apple iOS\0", version, byte order, IFD) whose tag
// 0x0011 holds contentId; big-endian ("MM") unless littleEndian.
std::string AppleMakerNote(const std::string& contentId, bool littleEndian = false);

// A JPEG taken at the Exif time, made by Apple, with that maker note (none when contentId is empty).
void WriteLivePhotoStill(const std::string& path, const std::string& dateTimeOriginal, const std::string& contentId);

// The bytes of a QuickTime movie ('ftyp' qt, 'moov' with 'mvhd' and 'meta' of
// 'hdlr', 'keys', 'ilst') whose content identifier is contentId (no 'meta' when empty).
std::string QuickTimeMovie(const std::string& contentId);
void WriteLivePhotoMovie(const std::string& path, const std::string& contentId);

}  // namespace lx::test
