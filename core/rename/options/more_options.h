// The options this program adds to the settings dialog, as one table: label,
// kind, choices and tooltip of each, and the setting it keeps. The dialog shows
// the values read here and hands back what the user left in its fields;
// ApplyMoreOptions decides what is stored.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "storage/setting_keys.h"

namespace lx {

class SettingsStore;

enum class MoreOptionKind {
  Check,     // a number 0 or 1
  Choice,    // a number: the index of one of the choices
  Text,      // a text as typed
  Duration,  // a signed number of seconds, typed as [-][D:]HH:MM:SS
};

struct MoreOption {
  const char* label;
  std::variant<NumberSetting, TextSetting> setting;
  MoreOptionKind kind;
  std::vector<const char*> choices;  // Choice only
  const char* tip;                   // one or two plain sentences
};

const std::vector<MoreOption>& MoreOptions();

// The name the option is stored under; also the name of its field.
const char* MoreOptionName(const MoreOption& option);

// One field's value: a check's 0 or 1 and a choice's index in number, a text
// and a duration as the field shows it in text.
struct MoreOptionValue {
  int number = 0;
  std::string text;
};

// The stored values in table order (defaults where nothing is stored).
std::vector<MoreOptionValue> CurrentMoreOptions(const SettingsStore& settings);

// Why the values cannot be stored (an unknown time zone); empty when they can.
std::string MoreOptionsRefusal(const std::vector<MoreOptionValue>& values);

// Stores every value that differs from the stored one. A duration that does
// not parse (half typed) or does not fit, and a number outside its setting's
// range, leave the stored value as it is, as does a text its setting refuses
// (an unknown zone). Values beyond the table are ignored.
void ApplyMoreOptions(SettingsStore& settings, const std::vector<MoreOptionValue>& values);

}  // namespace lx
