// The one list of every value the program keeps between runs: name, type,
// default and the numbers it takes. `settings list` prints it; the readers of
// the settings store take their defaults from it and its writers check its ranges.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lx {

enum class SettingType { Number, Text };

struct NumberRange {
  std::uint32_t min;
  std::uint32_t max;
};
// The range of a setting that takes any 32-bit value (and of every text).
inline constexpr NumberRange kAnyNumber{0, 0xFFFFFFFFu};

struct SettingDefinition {
  const char* name;
  SettingType type;
  bool hasDefault;
  std::uint32_t numberDefault;
  const char* textDefault;  // "$HOME" stands for the user's home folder with its trailing "/"
  const char* meaning;
  NumberRange range;  // numbers outside it are refused on writing and dropped on loading
};

const std::vector<SettingDefinition>& SettingsCatalogue();
const SettingDefinition* FindSetting(const std::string& name);

// The default as text ("" when the value has none); numbers in decimal.
std::string DefaultText(const SettingDefinition& def);
std::string DefaultTextValue(const SettingDefinition& def);  // text values only, "$HOME" expanded

}  // namespace lx
