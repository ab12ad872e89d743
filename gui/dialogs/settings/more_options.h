// The " More Options " group of the settings dialog: the options this program
// adds to the original ones. Each is one row of the table in more_options.cpp
// (label, stored setting, choices, tooltip): a number with choices shows as a
// drop-down whose index is the stored value, a number without choices as a
// check box, a text as a text field. Each is written on OK when it changed.
#pragma once

#include <QGroupBox>
#include <string>
#include <variant>
#include <vector>

#include "storage/setting_keys.h"

namespace lx {
class SettingsStore;
}

namespace lx::gui {

struct MoreOption {
  const char* label;
  std::variant<NumberSetting, TextSetting> setting;
  std::vector<const char*> choices;  // a number without choices is a check box (0 or 1)
  const char* tip;                   // one or two plain sentences
  bool duration = false;             // a signed number of seconds, typed as [-][D:]HH:MM:SS
};

const std::vector<MoreOption>& MoreOptions();

class CMoreOptionsBox : public QGroupBox {
  Q_OBJECT

 public:
  CMoreOptionsBox(const SettingsStore& settings, QWidget* parent = nullptr);

  // The field showing the option stored under that name; null when there is none.
  QWidget* Field(const char* settingName) const;
  // Why the shown values cannot be stored (an unknown time zone); empty when they can.
  std::string Refusal() const;
  // Writes every option whose shown value differs from the stored one.
  void Write(SettingsStore& settings) const;

 private:
  std::vector<QWidget*> fields_;  // in table order
};

}  // namespace lx::gui
