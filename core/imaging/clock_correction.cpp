/*
 * Parses and prints clock shifts, matches a shift to a camera model and moves a row's date taken.
 * ApplyClockCorrection chains the steps: CorrectionAppliesTo checks the model, ShiftFields does
 * the calendar arithmetic, and DateTakenFromFields turns the moved reading back into an instant.
 */
#include "imaging/clock_correction.h"

#include <exiv2/exiv2.hpp>

#include <cctype>
#include <ctime>

#include "imaging/date_taken.h"
#include "imaging/wall_clock.h"
#include "platform/text.h"

namespace lx {

namespace {

// Digits only, at least one; false on anything else or an overflowing value.
bool ReadNumber(const std::string& text, std::int64_t& value) {
  // At most nine digits, so the value stays below 10^9 and cannot overflow; an empty part, as in
  // "1::2", fails here.
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Drops trailing blanks and NULs but only leading blanks.
std::string TrimmedModel(std::string model) {
  while (!model.empty() && (model.back() == ' ' || model.back() == '\0')) model.pop_back();
  size_t start = 0;
  while (start < model.size() && model[start] == ' ') ++start;
  return model.substr(start);
}

}  // namespace

std::optional<std::int64_t> ParseTimeShift(const std::string& text) {
  std::string rest = text;
  const bool negative = !rest.empty() && rest[0] == '-';
  if (negative) rest.erase(0, 1);
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t colon = rest.find(':', start);
    parts.push_back(rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  // Three parts are HH:MM:SS with days 0 and hours unbounded; four are D:HH:MM:SS; the parts are
  // written right-aligned into values. Example "-1:02:03:04": ((1*24+2)*60+3)*60+4 = 93784,
  // returned as -93784.
  if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
  std::int64_t values[4] = {0, 0, 0, 0};
  const size_t offset = 4 - parts.size();
  for (size_t i = 0; i < parts.size(); ++i)
    if (!ReadNumber(parts[i], values[offset + i])) return std::nullopt;
  const std::int64_t days = values[0], hours = values[1], minutes = values[2], seconds = values[3];
  if (minutes > 59 || seconds > 59 || (parts.size() == 4 && hours > 23)) return std::nullopt;
  const std::int64_t total = ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
  // The setting keeps 32 bits.
  if (total > 0x7FFFFFFF) return std::nullopt;
  return negative ? -total : total;
}

std::string FormatTimeShift(std::int64_t seconds) {
  const bool negative = seconds < 0;
  std::int64_t s = negative ? -seconds : seconds;
  // Inverse of ParseTimeShift: -93784 gives 1 day and 7384 s, printed "-1:02:03:04"; with no whole
  // day the days part is left out, as in "02:03:04".
  const long long days = s / 86400;
  s %= 86400;
  const std::string clock = StrFormat("%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                                      static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return std::string(negative ? "-" : "") + (days > 0 ? StrFormat("%lld:", days) : std::string()) + clock;
}

std::string CameraModelOf(const OpenedPhoto& photo) {
  if (!photo.Ok()) return {};
  try {
    const Exiv2::ExifData& exif = photo.image->exifData();
    auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Model"));
    if (it == exif.end()) return {};
    return TrimmedModel(it->toString());
  } catch (const std::exception&) {
    return {};
  }
}

bool CorrectionAppliesTo(const ClockCorrection& correction, const std::string& model) {
  if (!correction.Active()) return false;
  const std::string wanted = TrimmedModel(correction.model);
  // A blank model matches every photo; otherwise both names are compared trimmed and upper-cased
  // in ASCII.
  if (wanted.empty()) return true;
  return ToUpperAscii(wanted) == ToUpperAscii(TrimmedModel(model));
}

std::optional<LocalFields> ShiftFields(const LocalFields& fields, std::int64_t seconds) {
  std::tm tm = TmOfFields(fields);
  // timegm counts the fields as UTC, so the shift never meets a daylight-saving gap or repeat;
  // UtcFields turns the result back into fields the same way.
  tm.tm_isdst = 0;
  // The reading counted as if it were UTC: plain calendar arithmetic.
  const std::int64_t instant = static_cast<std::int64_t>(::timegm(&tm)) + seconds;
  auto shifted = UtcFields(static_cast<TimeT>(instant));
  if (!shifted || shifted->year < 1 || shifted->year > 9999) return std::nullopt;
  return shifted;
}

bool ApplyClockCorrection(const ClockCorrection& correction, const std::string& model, CRenameFileData& row) {
  // Only a real date taken moves; a row falling back to its file date, or whose shifted reading
  // has no local instant, stays as it was.
  if (!row.ExifDateValid || row.ExifSource == ExifDateSource::None) return false;
  if (!CorrectionAppliesTo(correction, model)) return false;
  auto shifted = ShiftFields(row.ExifFields, correction.seconds);
  if (!shifted) return false;
  auto taken = DateTakenFromFields(*shifted, row.ExifSource);
  if (!taken) return false;
  // Saved before ExifFields is overwritten, so the details view can show both readings.
  row.CameraExifFields = row.ExifFields;
  row.ExifFields = taken->fields;
  row.ExifDate = taken->time;
  row.ExifShift = correction.seconds;
  return true;
}

}  // namespace lx
