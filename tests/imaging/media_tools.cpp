/*
 * Runs shell commands through popen and captures their standard output, which the other helpers
 * build on to look for a tool, make an ffmpeg clip or read a date with exiftool. Standard error is
 * always sent to /dev/null, and a non-zero exit status becomes nullopt, so Have and MakeClip
 * report only whether the command succeeded.
 */
#include "media_tools.h"

#include <array>
#include <cstdio>
#include <memory>

namespace lx::test {

std::optional<std::string> RunCommand(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), pclose);
  if (!pipe) return std::nullopt;
  std::string out;
  std::array<char, 256> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get())) out.append(buffer.data(), n);
  // pclose is called on the released pointer so that its exit status can be checked; the
  // unique_ptr deleter would close the pipe and throw that status away.
  if (pclose(pipe.release()) != 0) return std::nullopt;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

bool Have(const char* tool) { return RunCommand(std::string("command -v ") + tool).has_value(); }

bool MakeClip(const std::string& path, const std::string& muxer, const std::string& metadata) {
  return RunCommand("ffmpeg -nostdin -loglevel error -y -f lavfi -i color=c=blue:s=64x48:d=0.2 -c:v mpeg4 -metadata " +
                    metadata + " -f " + muxer + " '" + path + "'")
      .has_value();
}

std::string ExiftoolDate(const std::string& path, const char* tag) {
  auto out =
      RunCommand("exiftool -api QuickTimeUTC -d '%d-%m-%Y %H-%M-%S' -s3 -" + std::string(tag) + " '" + path + "'");
  if (!out || out->empty()) return "Exif Date Not Available";
  // A ten-character value with a colon at index 4 is a bare date, so it is reordered into the
  // list's layout with midnight added: 2024:03:31 becomes 31-03-2024 00-00-00.
  if (out->size() == 10 && (*out)[4] == ':')  // "YYYY:MM:DD"
    return out->substr(8, 2) + "-" + out->substr(5, 2) + "-" + out->substr(0, 4) + " 00-00-00";
  return *out;
}

}  // namespace lx::test
