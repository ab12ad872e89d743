/*
 * Reads and writes the picture counter through the PictureCounter number setting. It also parses a
 * typed counter value and builds the dialog's two texts, each naming the counter plus one.
 */
#include "storage/picture_counter.h"

#include "platform/text.h"
#include "storage/settings_store.h"

namespace lx {

std::uint32_t GetPictureCounter(const SettingsStore& settings) { return settings.GetNumber(setting::kPictureCounter); }

void SetPictureCounter(SettingsStore& settings, std::uint32_t counter) {
  settings.SetNumber(setting::kPictureCounter, counter);
}

std::optional<std::uint32_t> ParsePictureCounter(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // The 64-bit sum is checked after every digit, so a long digit string is refused before it can
  // overflow. "2147483648" fails at its last digit.
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > kMaxPictureCounter) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::string PictureCounterInfoText(std::uint32_t counter) {
  // Shows the counter plus one: a counter of 41 gives "number 42".
  return StrFormat(
      "The Current Picture Counter is the Last Counter used to Rename a Picture. So, the Next Picture will Hold the "
      "number %ld",
      static_cast<long>(counter) + 1);
}

std::string PictureCounterWarningText(std::uint32_t newCounter) {
  return StrFormat(
      "Setting Next Value for Picture Counter will break the automatic sequence of counter incrementation.Please note "
      "that duplicate counters or gap in counting could arise according to your new counter value. The Next Picture "
      "will Hold the number %ld",
      static_cast<long>(newCounter) + 1);
}

}  // namespace lx
