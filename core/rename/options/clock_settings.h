// The camera clock correction as the settings keep it: "ExifTimeShift"
// (signed seconds in its 32-bit pattern) and "ExifTimeShiftModel".
#pragma once

#include "imaging/clock_correction.h"

namespace lx {

class SettingsStore;

ClockCorrection ReadClockCorrection(const SettingsStore& settings);

}  // namespace lx
