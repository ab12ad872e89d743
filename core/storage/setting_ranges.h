// The values a setting may take, as the catalogue gives them. A value outside
// them would be kept and then silently do nothing (a rename type 7), fall back,
// or wrap (a picture counter past the largest int), so every writer checks here
// first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/settings_catalogue.h"

namespace lx {

// The allowed range of a number setting; nullopt when any 32-bit value goes.
std::optional<NumberRange> SettingRange(const std::string& name);

// Whether a stored value is one its setting takes: a number inside its range,
// a suffix mask among the 15. `settings set` refuses and the settings file
// loader drops (the default then applies) any other value.
bool NumberAllowed(const std::string& name, std::uint32_t value);
bool TextAllowed(const std::string& name, const std::string& text);

// What a setting takes, in the words of a refusal: "a Whole Number from 0 to 3",
// "One of the 15 Suffix Masks (such as -%03d)".
std::string ExpectedValueText(const std::string& name);

// True for a number setting that holds a signed value in its 32-bit pattern
// (a clock correction can go either way): shown and written with its sign.
bool SettingIsSigned(const std::string& name);

}  // namespace lx
