/*
 * Builds a minimal 'isom' movie as bytes: an 'ftyp', then a 'moov' whose 'mvhd' carries the
 * creation and modification times plus an optional QuickTime 'meta' with one creation-date text,
 * then an empty 'mdat'. U32 writes big-endian, and Box prefixes the 8-byte size-and-type header.
 */
#include "movie_factory.h"

#include <cstdint>

#include "temp_dir.h"

namespace lx::test {

namespace {

std::string U32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Box(const char* type, const std::string& payload) {
  return U32(static_cast<std::uint32_t>(8 + payload.size())) + type + payload;
}

// QuickTime's 'meta' of 'mdta' keys, holding the one creation date item.
std::string CreationDateMeta(const std::string& date) {
  const std::string key = "com.apple.quicktime.creationdate";
  const std::string hdlr = Box("hdlr", U32(0) + U32(0) + "mdta" + std::string(12, '\0') + std::string(1, '\0'));
  const std::string keys = Box("keys", U32(0) + U32(1) + U32(static_cast<std::uint32_t>(8 + key.size())) + "mdta" + key);
  const std::string data = Box("data", U32(1) + U32(0) + date);  // type 1: UTF-8
  // The item's box type U32(1) is the 1-based index of the single key.
  const std::string ilst = Box("ilst", U32(static_cast<std::uint32_t>(8 + data.size())) + U32(1) + data);
  return Box("meta", hdlr + keys + ilst);
}

}  // namespace

std::string MakeMovieBytes(TimeT utc, const std::string& creationDate) {
  constexpr TimeT kQuickTimeEpoch = 2082844800;  // 1904-01-01 to 1970-01-01
  // Seconds since 1970 become seconds since 1904, cut to 32 bits, so utc 0 gives 2082844800.
  const auto created = static_cast<std::uint32_t>(utc + kQuickTimeEpoch);
  std::string matrix = U32(0x10000) + U32(0) + U32(0) + U32(0) + U32(0x10000) + U32(0) + U32(0) + U32(0) +
                       U32(0x40000000);
  // Timescale 600 with duration 120 makes the movie 0.2 seconds long.
  const std::string mvhd = Box("mvhd", U32(0) + U32(created) + U32(created) + U32(600) + U32(120) + U32(0x10000) +
                                           std::string("\x01\x00", 2) + std::string(10, '\0') + matrix +
                                           std::string(24, '\0') + U32(2));
  // An empty creationDate leaves out 'meta' altogether.
  const std::string moov = Box("moov", mvhd + (creationDate.empty() ? std::string() : CreationDateMeta(creationDate)));
  return Box("ftyp", std::string("isom") + U32(0x200) + "isommp41") + moov + Box("mdat", "");
}

void WriteMovie(const std::string& path, TimeT utc, const std::string& creationDate) {
  WriteFile(path, MakeMovieBytes(utc, creationDate));
}

}  // namespace lx::test
