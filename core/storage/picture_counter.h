// The picture counter: the last counter value used to rename a picture, kept
// in the "PictureCounter" setting, and the texts of the counter dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lx {

class SettingsStore;

// The largest counter value: names format it as an int. Once it is used no
// picture can take a number any more, and a run asking for one is refused.
constexpr std::uint32_t kMaxPictureCounter = 2147483647;

std::uint32_t GetPictureCounter(const SettingsStore& settings);
void SetPictureCounter(SettingsStore& settings, std::uint32_t counter);

// A counter value as typed: decimal digits only, 0 to kMaxPictureCounter;
// nullopt for anything else (empty, a sign, a space, too large).
std::optional<std::uint32_t> ParsePictureCounter(const std::string& text);

// The dialog's information line for the current counter and its warning line
// for a newly entered value; both name the number the next picture will hold.
std::string PictureCounterInfoText(std::uint32_t counter);
std::string PictureCounterWarningText(std::uint32_t newCounter);

}  // namespace lx
