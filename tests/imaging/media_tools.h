// The tools the media tests make and check their files with: a shell command's
// output, ffmpeg clips, and the date exiftool reads, in the list's layout.
#pragma once

#include <optional>
#include <string>

namespace lx::test {

// Standard output of a shell command, without its last line end; nullopt when it failed.
std::optional<std::string> RunCommand(const std::string& command);

bool Have(const char* tool);

// A 0.2 s clip of 64x48 pixels made by ffmpeg with one -metadata setting
// (such as "creation_time=2024-03-31T01:30:00Z") through the given muxer.
bool MakeClip(const std::string& path, const std::string& muxer, const std::string& metadata);

// The date exiftool reads from a tag, as the list shows it ("dd-mm-yyyy hh-mm-ss");
// a date without a time reads as midnight, no date as "Exif Date Not Available".
std::string ExiftoolDate(const std::string& path, const char* tag);

}  // namespace lx::test
