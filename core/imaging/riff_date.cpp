#include "imaging/riff_date.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "imaging/wall_clock.h"

namespace lx {

namespace {

constexpr int kMaxChunks = 4096;          // the walk's steps over both levels
constexpr std::uint32_t kMaxText = 64;    // a date text is some 26 bytes
constexpr std::uint32_t kMaxNotes = 65536;  // maker notes are a few kilobytes

// A fixed-width date built from numbers, checked by the Exif date parser.
std::optional<LocalFields> FieldsOf(int year, int month, int day, int hour, int minute, int second) {
  if (year < 0 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99 || hour < 0 || hour > 99 ||
      minute < 0 || minute > 99 || second < 0 || second > 99)
    return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return ParseExifDateFields(text);
}

// Reads the text from a position: digits, blanks and single characters.
struct Scanner {
  std::string_view text;
  size_t at = 0;

  // A number of 1 to maxDigits digits; -1 when none is there.
  int Number(size_t maxDigits) {
    int value = 0;
    size_t digits = 0;
    while (at < text.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(text[at]))) {
      value = value * 10 + (text[at++] - '0');
      ++digits;
    }
    return digits > 0 ? value : -1;
  }
  size_t Blanks() {
    size_t n = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at, ++n;
    return n;
  }
  bool Take(char c) {
    if (at < text.size() && text[at] == c) return ++at, true;
    return false;
  }
};

int MonthNumber(std::string_view name) {
  if (name.size() != 3) return 0;
  for (int m = 1; m <= 12; ++m) {
    const char* abbreviation = MonthAbbreviation(m);
    bool same = true;
    for (size_t i = 0; i < 3; ++i)
      same = same && std::tolower(static_cast<unsigned char>(name[i])) ==
                         std::tolower(static_cast<unsigned char>(abbreviation[i]));
    if (same) return m;
  }
  return 0;
}

// "Sat Jul 14 09:12:30 2024": weekday, month name, day, time, year.
std::optional<LocalFields> CLibraryForm(std::string_view text) {
  std::string_view words[5];
  size_t count = 0, at = 0;
  while (count < 5) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    if (at >= text.size()) break;
    size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    words[count++] = text.substr(at, end - at);
    at = end;
  }
  const int month = count == 5 ? MonthNumber(words[1]) : 0;
  if (month == 0) return std::nullopt;
  Scanner day{words[2]}, time{words[3]}, year{words[4]};
  const int d = day.Number(2), y = year.Number(4);
  const int hour = time.Number(2);
  const int minute = time.Take(':') ? time.Number(2) : -1;
  const int second = time.Take(':') ? time.Number(2) : 0;
  if (d < 0 || y < 0 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
  return FieldsOf(y, month, d, hour, minute, second);
}

// "2001/ 1/27  1:42PM" or "2005/11/28/ 09:19": to the minute, searched anywhere in the text.
std::optional<LocalFields> SlashedMinutesForm(std::string_view text) {
  for (size_t start = 0; start + 4 <= text.size(); ++start) {
    Scanner s{text, start};
    const int year = s.Number(4);
    if (s.at != start + 4 || !s.Take('/')) continue;
    s.Blanks();
    const int month = s.Number(2);
    if (month < 0 || !s.Take('/')) continue;
    s.Blanks();
    const int day = s.Number(2);
    s.Take('/');
    if (day < 0 || s.Blanks() == 0) continue;
    int hour = s.Number(2);
    if (hour < 0 || !s.Take(':')) continue;
    s.Blanks();
    const int minute = s.Number(2);
    if (minute < 0) continue;
    s.Blanks();
    if (s.Take('P') && hour < 12) hour += 12;
    return FieldsOf(year, month, day, hour, minute, 0);
  }
  return std::nullopt;
}

// "2002-12-16  15:35:01" or with slashes: to the second, searched anywhere in the text.
std::optional<LocalFields> DashedSecondsForm(std::string_view text) {
  for (size_t start = 0; start + 4 <= text.size(); ++start) {
    Scanner s{text, start};
    const int year = s.Number(4);
    if (s.at != start + 4) continue;
    const char separator = s.at < text.size() ? text[s.at] : '\0';
    if (separator != '-' && separator != '/') continue;
    ++s.at;
    const int month = s.Number(2);
    if (month < 0 || !(s.Take('-') || s.Take('/'))) continue;
    const int day = s.Number(2);
    if (day < 0 || s.Blanks() == 0) continue;
    const int hour = s.Number(2);
    if (hour < 0 || !s.Take(':')) continue;
    const int minute = s.Number(2);
    if (minute < 0 || !s.Take(':')) continue;
    const int second = s.Number(2);
    if (second < 0) continue;
    return FieldsOf(year, month, day, hour, minute, second);
  }
  return std::nullopt;
}

std::uint32_t Le32(const unsigned char* p) { return static_cast<std::uint32_t>(LittleEndian(p, 4)); }

// A chunk's bytes up to a limit, as text up to its first NUL.
std::optional<std::string> ChunkText(ByteSource& src, std::uint64_t data, std::uint64_t end, std::uint32_t limit) {
  std::string bytes;
  if (!src.Read(data, static_cast<size_t>(std::min<std::uint64_t>(end - data, limit)), bytes)) return std::nullopt;
  const size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  return bytes;
}

struct AviDates {
  std::optional<LocalFields> original;  // IDIT
  std::optional<LocalFields> pentax;    // maker notes
  std::optional<LocalFields> created;   // ICRD
};

// The chunks in [from, to): IDIT, ICRD and Pentax maker notes are read; the
// lists hdrl, INFO, hydt and pntx are entered when inList is false.
void WalkChunks(ByteSource& src, std::uint64_t from, std::uint64_t to, bool inList, AviDates& dates, int& budget) {
  std::uint64_t at = from;
  while (at + 8 <= to && budget-- > 0 && !dates.original) {
    unsigned char header[12];
    if (!src.Read(at, header, 8)) return;
    const std::uint64_t data = at + 8;
    // A chunk cut short (a clip whose recording stopped) still gives what it holds.
    const std::uint64_t end = std::min<std::uint64_t>(data + Le32(header + 4), to);
    at = end + ((end - data) & 1);  // chunks are padded to an even size
    const std::string_view id(reinterpret_cast<const char*>(header), 4);
    if (id == "IDIT") {
      if (auto text = ChunkText(src, data, end, kMaxText)) dates.original = ParseRiffDateText(*text);
    } else if (id == "ICRD" && !dates.created) {
      if (auto text = ChunkText(src, data, end, kMaxText)) dates.created = ParseRiffDateText(*text);
    } else if ((id == "hymn" || id == "mknt") && !dates.pentax && end - data <= kMaxNotes) {
      std::string notes;
      if (src.Read(data, static_cast<size_t>(end - data), notes)) dates.pentax = ParsePentaxMakerDate(notes);
    } else if (id == "LIST" && !inList && end - data >= 4) {
      if (!src.Read(data, header + 8, 4)) return;
      const std::string_view type(reinterpret_cast<const char*>(header + 8), 4);
      if (type == "hdrl" || type == "INFO" || type == "hydt" || type == "pntx")
        WalkChunks(src, data + 4, end, true, dates, budget);
    }
  }
}

}  // namespace

std::optional<LocalFields> ParseRiffDateText(std::string_view text) {
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty() || text.size() > kMaxText) return std::nullopt;
  if (auto fields = CLibraryForm(text)) return fields;
  if (auto fields = SlashedMinutesForm(text)) return fields;
  if (auto fields = DashedSecondsForm(text)) return fields;
  if (auto fields = ParseExifDateFields(text)) return fields;
  return ParseXmpDateFields(text);
}

std::optional<LocalFields> ParsePentaxMakerDate(std::string_view notes) {
  constexpr size_t kIfd = 10;
  if (notes.size() < kIfd + 2) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(notes.data());
  auto u16 = [&](size_t at, bool big) { return static_cast<unsigned>(big ? BigEndian(p + at, 2) : LittleEndian(p + at, 2)); };
  // The header names the byte order; without it, the order that gives a sane entry count.
  bool big = notes.substr(8, 2) == "MM";
  if (notes.substr(8, 2) != "MM" && notes.substr(8, 2) != "II") {
    const unsigned asBig = u16(kIfd, true);
    big = asBig > 0 && asBig < 512;
  }
  const unsigned count = u16(kIfd, big);
  int year = -1, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  for (unsigned i = 0; i < count && i < 512; ++i) {
    const size_t entry = kIfd + 2 + 12 * static_cast<size_t>(i);
    if (entry + 12 > notes.size()) break;
    const unsigned tag = u16(entry, big);
    const std::uint64_t values = big ? BigEndian(p + entry + 4, 4) : LittleEndian(p + entry + 4, 4);
    const unsigned char* value = p + entry + 8;  // both fit in the entry itself
    if (tag == 0x0006 && values == 4) {
      year = static_cast<int>(BigEndian(value, 2));  // big-endian whatever the notes' order
      month = value[2];
      day = value[3];
    } else if (tag == 0x0007 && (values == 3 || values == 4)) {
      hour = value[0];
      minute = value[1];
      second = value[2];
    }
  }
  if (year < 0) return std::nullopt;
  return FieldsOf(year, month, day, hour, minute, second);
}

std::optional<LocalFields> ReadAviDate(ByteSource& src) {
  unsigned char header[12];
  if (!src.Read(0, header, 12) || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "AVI ", 4) != 0)
    return std::nullopt;
  // A file cut short keeps its header's size: the walk ends at the file's end.
  const std::uint64_t end = std::min<std::uint64_t>(8 + std::uint64_t{Le32(header + 4)}, src.Size());
  AviDates dates;
  int budget = kMaxChunks;
  WalkChunks(src, 12, end, false, dates, budget);
  if (dates.original) return dates.original;
  if (dates.pentax) return dates.pentax;
  return dates.created;
}

}  // namespace lx
