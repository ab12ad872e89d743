// The " More Options " group of the settings dialog: the options this program
// adds to the original ones, one row of the core's table each. A choice shows
// as a drop-down whose index is the value, a check as a check box, a text or a
// duration as a text field. The group shows and collects; the core stores.
#pragma once

#include <QGroupBox>
#include <vector>

#include "rename/options/more_options.h"

namespace lx {
class SettingsStore;
}

namespace lx::gui {

class CMoreOptionsBox : public QGroupBox {
  Q_OBJECT

 public:
  CMoreOptionsBox(const SettingsStore& settings, QWidget* parent = nullptr);

  // The field showing the option stored under that name; null when there is none.
  QWidget* Field(const char* settingName) const;
  // What the fields hold now, in table order.
  std::vector<MoreOptionValue> Values() const;
  // Why the shown values cannot be stored (an unknown time zone); empty when they can.
  std::string Refusal() const { return MoreOptionsRefusal(Values()); }
  // Stores the values that changed.
  void Write(SettingsStore& settings) const;

 private:
  std::vector<QWidget*> fields_;  // in table order
};

}  // namespace lx::gui
