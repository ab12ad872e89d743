/*
 * Asks for the length digit of a parameterised format specification. The combo box holds the
 * entries 1 to 9, plus A to F for the counter specification. Result rebuilds the specification
 * with the chosen entry in place of its last character.
 */
#include "dialogs/masks/select_format_setting_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace lx::gui {

CSelectFormatSettingDlg::CSelectFormatSettingDlg(const std::string& spec, const QString& title, const QString& label,
                                                 QWidget* parent)
    : CLorvexandrinBaseDlg(parent), spec_(spec) {
  setWindowTitle(title);
  helpVideo = "Lorvexandrin40_SelectFormatSettingDlg.flv";
  setting_ = new QComboBox(this);
  // 1 to 9 is always offered, and A to F is added only for "%Cx"; index 0 is "1", so an untouched
  // box gives for example "%L1".
  for (int n = 1; n <= 9; ++n) setting_->addItem(QString::number(n));
  if (spec_ == "%Cx")
    for (char c = 'A'; c <= 'F'; ++c) setting_->addItem(QString(QChar(c)));
  setting_->setCurrentIndex(0);
  auto* form = new QFormLayout;
  form->addRow(label, setting_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

std::string CSelectFormatSettingDlg::Result() const {
  // "%L3" from "%Lx": the entry's own text (1-9, A-F) takes the place of the x.
  return spec_.substr(0, spec_.size() - 1) + setting_->currentText().toStdString();
}

}  // namespace lx::gui
