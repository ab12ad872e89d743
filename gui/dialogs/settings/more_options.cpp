#include "dialogs/settings/more_options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "common/command_table.h"

namespace lx::gui {

CMoreOptionsBox::CMoreOptionsBox(const SettingsStore& settings, QWidget* parent)
    : QGroupBox(QStringLiteral(" More Options "), parent) {
  auto* form = new QFormLayout(this);
  const std::vector<MoreOption>& options = MoreOptions();
  const std::vector<MoreOptionValue> values = CurrentMoreOptions(settings);
  for (size_t i = 0; i < options.size(); ++i) {
    const MoreOption& option = options[i];
    const MoreOptionValue& value = values[i];
    const QString label = QString::fromUtf8(option.label);
    QString title = label.trimmed();
    if (title.endsWith(':')) title.chop(1);
    QWidget* field = nullptr;
    switch (option.kind) {
      case MoreOptionKind::Check: {
        auto* check = new QCheckBox(label, this);
        check->setChecked(value.number != 0);
        form->addRow(check);
        field = check;
        break;
      }
      case MoreOptionKind::Choice: {
        auto* box = new QComboBox(this);
        for (const char* choice : option.choices) box->addItem(QString::fromUtf8(choice));
        box->setCurrentIndex(value.number);
        form->addRow(label, box);
        field = box;
        break;
      }
      case MoreOptionKind::Text:
      case MoreOptionKind::Duration: {
        auto* edit = new QLineEdit(QString::fromStdString(value.text), this);
        if (option.kind == MoreOptionKind::Duration)
          edit->setValidator(new QRegularExpressionValidator(
              QRegularExpression(QStringLiteral(R"(-?(\d{1,4}:)?\d{1,2}:\d{2}:\d{2})")), edit));
        form->addRow(label, edit);
        field = edit;
        break;
      }
    }
    field->setObjectName(QString::fromUtf8(MoreOptionName(option)));
    field->setToolTip(ToolTipHtml(title, QString::fromUtf8(option.tip)));
    fields_.push_back(field);
  }
}

QWidget* CMoreOptionsBox::Field(const char* settingName) const {
  for (QWidget* field : fields_)
    if (field->objectName() == QString::fromUtf8(settingName)) return field;
  return nullptr;
}

std::vector<MoreOptionValue> CMoreOptionsBox::Values() const {
  std::vector<MoreOptionValue> values;
  for (QWidget* field : fields_) {
    MoreOptionValue value;
    if (auto* check = qobject_cast<QCheckBox*>(field))
      value.number = check->isChecked() ? 1 : 0;
    else if (auto* box = qobject_cast<QComboBox*>(field))
      value.number = box->currentIndex();
    else if (auto* edit = qobject_cast<QLineEdit*>(field))
      value.text = edit->text().toStdString();
    values.push_back(std::move(value));
  }
  return values;
}

void CMoreOptionsBox::Write(SettingsStore& settings) const { ApplyMoreOptions(settings, Values()); }

}  // namespace lx::gui
