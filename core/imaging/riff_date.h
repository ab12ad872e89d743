// The date taken of an AVI file, read by our own walk over its RIFF chunks:
// the 'IDIT' chunk (the camera's clock, in the header list or at top level),
// else the Date and Time of Pentax maker notes ('hydt' or 'pntx' lists), else
// the INFO list's creation date ('ICRD'). Chunk sizes come from the file and
// are never trusted: each chunk is cut to its parent, every step moves
// forward, and only the few lists named here are entered, one level deep.
#pragma once

#include <optional>
#include <string_view>

#include "imaging/byte_source.h"
#include "platform/times.h"

namespace lx {

// The clock reading of an AVI; nullopt when the file is not an AVI or has no date.
std::optional<LocalFields> ReadAviDate(ByteSource& src);

// A RIFF date text in the forms cameras write: "Sat Jul 14 09:12:30 2024"
// (any letter case), "2024:07:14 09:12:30", "2002-12-16  15:35:01",
// "2001/ 1/27  1:42PM", "2005/11/28/ 09:19", or an ISO date "2024-03-31[T...]".
std::optional<LocalFields> ParseRiffDateText(std::string_view text);

// The Date (0x0006) and Time (0x0007) of Pentax maker notes as a Pentax AVI
// stores them: a 10-byte header ("PENTAX \0" and the byte order), then the IFD.
std::optional<LocalFields> ParsePentaxMakerDate(std::string_view notes);

}  // namespace lx
