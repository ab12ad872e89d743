/*
 * Turns times and the program's date texts into ISO 8601 strings for the JSON tables. Every path
 * ends in IsoLocalTime, in the system's local zone, or in IsoWithOffset, with an explicit offset.
 * An input that does not parse or cannot be broken down gives a null cell, not an empty string.
 */
#include "iso_dates.h"

#include <cstdio>
#include <ctime>

#include "platform/text.h"
#include "platform/zone_rules.h"

namespace lx::cli {

TableCell IsoLocalTime(TimeT t) {
  const std::time_t value = static_cast<std::time_t>(t);
  std::tm tm{};
  if (!localtime_r(&value, &tm)) return nullptr;
  char text[40];
  if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &tm) == 0) return nullptr;
  // strftime's "+0200" becomes ISO 8601's extended "+02:00".
  const std::string stamp = text;
  if (stamp.size() < 5) return nullptr;
  // Example: "2024-05-01T10:00:00+0200" has size 24, so minutes is 22, and the result is
  // "2024-05-01T10:00:00+02" + ":" + "00".
  const size_t minutes = stamp.size() - 2;
  return stamp.substr(0, minutes) + ":" + stamp.substr(minutes);
}

TableCell IsoWithOffset(const LocalFields& f, std::int32_t offset) {
  return StrFormat("%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second) +
         FormatUtcOffset(offset);
}

TableCell IsoExifDate(const CRenameFileData& row) {
  if (!row.ExifDateValid) return nullptr;
  // Without a recorded offset, or with no Exif source, the stored time is shown in the system zone
  // instead of its own offset.
  if (!row.ExifOffset || row.ExifSource == ExifDateSource::None) return IsoLocalTime(row.ExifDate);
  return IsoWithOffset(row.ExifFields, *row.ExifOffset);
}

TableCell IsoFromDateText(const std::string& text, std::int32_t offset) {
  LocalFields f;
  char tail;
  // The trailing %c catches any character past the sixth field, so exactly six conversions means
  // nothing follows; the size test fixes the overall width.
  if (text.size() != 19 || std::sscanf(text.c_str(), "%2d-%2d-%4d %2d-%2d-%2d%c", &f.day, &f.month, &f.year, &f.hour,
                                       &f.minute, &f.second, &tail) != 6)
    return nullptr;
  return IsoWithOffset(f, offset);
}

TableCell IsoFromDateText(const std::string& text) {
  if (auto t = ParseDateText(text)) return IsoLocalTime(*t);
  int year, month, day, hour, minute, second;
  char tail;
  if (text.size() == 19 && std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                                       &second, &tail) == 6) {
    if (auto t = MakeLocalTime(year, month, day, hour, minute, second)) return IsoLocalTime(*t);
  }
  return nullptr;
}

}  // namespace lx::cli
