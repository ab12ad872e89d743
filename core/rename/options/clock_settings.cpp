/*
 * Reads the camera clock correction from the settings; the stored number is reinterpreted as
 * signed seconds, and the model text is copied.
 */
#include "rename/options/clock_settings.h"

#include <cstdint>

#include "storage/settings_store.h"

namespace lx {

ClockCorrection ReadClockCorrection(const SettingsStore& settings) {
  ClockCorrection correction;
  correction.seconds = static_cast<std::int32_t>(settings.GetNumber(setting::kExifTimeShift));
  correction.model = settings.GetText(setting::kExifTimeShiftModel);
  return correction;
}

}  // namespace lx
