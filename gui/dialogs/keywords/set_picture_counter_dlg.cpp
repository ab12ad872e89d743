/*
 * Lets the user view the current picture counter and enter the next value, and turns the typed
 * text into a number the caller can read once the dialog closes. Every edit of the new value
 * re-parses the text through EnteredValue and then does two things: it enables OK only when the
 * parse succeeds, and it shows a warning for that value. The accept override parses once more and
 * stores the value in newCounter_ before the base dialog closes. The constructor runs
 * NewValueEdited once, so the OK button and the warning already match the starting text.
 */
#include "dialogs/keywords/set_picture_counter_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "common/colours.h"
#include "storage/picture_counter.h"

namespace lx::gui {

// The counter fills both the read-only current box and the new-value box, so pressing OK at once
// keeps the same number, provided that text parses.
CSetPictureCounterDlg::CSetPictureCounterDlg(std::uint32_t counter, QWidget* parent) : CLorvexandrinBaseDlg(parent) {
  setWindowTitle("Set Quorin Lorvexandrin Picture Counter");
  helpVideo = "Lorvexandrin40_SetPictureCounterDlg.flv";
  auto* now = new QGroupBox(" Set Picture Counter ", this);
  auto* nowLayout = new QFormLayout(now);
  current_ = new QLineEdit(QString::number(counter), now);
  current_->setReadOnly(true);
  nowLayout->addRow("Current Picture Counter: ", current_);
  info_ = new QLabel(QString::fromStdString(PictureCounterInfoText(counter)), now);
  info_->setWordWrap(true);
  nowLayout->addRow(info_);

  auto* next = new QGroupBox(" Set Picture Counter Next Value ", this);
  auto* nextLayout = new QFormLayout(next);
  new_ = new QLineEdit(QString::number(counter), next);
  // Digits only; the length cap keeps the value within what the counter can hold.
  new_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,10}"), new_));
  nextLayout->addRow("New Picture Counter: ", new_);
  warning_ = new QLabel(next);
  warning_->setWordWrap(true);
  warning_->setStyleSheet(WarningTextStyle(*this));
  nextLayout->addRow(warning_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Kept so NewValueEdited can switch OK on and off as the text changes.
  ok_ = buttons->button(QDialogButtonBox::Ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(now);
  layout->addWidget(next);
  layout->addWidget(buttons);
  resize(560, 320);

  // textChanged fires on every keystroke, so the OK state and warning follow the typing without
  // waiting for focus to leave the box.
  connect(new_, &QLineEdit::textChanged, this, &CSetPictureCounterDlg::NewValueEdited);
  // Accepted goes to this class's accept override rather than QDialog::accept, so the value is
  // checked and stored; Cancel closes without either.
  connect(buttons, &QDialogButtonBox::accepted, this, &CSetPictureCounterDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Without this first call the warning label would stay empty and OK enabled until the first
  // edit.
  NewValueEdited();
}

// Folds a failed parse into -1; a parsed value is an unsigned 32-bit number widened to long long,
// so every success is zero or more and callers only need to test value >= 0. For example, "42"
// gives 42.
long long CSetPictureCounterDlg::EnteredValue() const {
  const auto value = ParsePictureCounter(new_->text().toStdString());
  return value ? static_cast<long long>(*value) : -1;
}

void CSetPictureCounterDlg::NewValueEdited() {
  const long long value = EnteredValue();
  ok_->setEnabled(value >= 0);
  // A value that does not parse clears the warning rather than leaving the text of the last good
  // value.
  warning_->setText(value >= 0 ? QString::fromStdString(PictureCounterWarningText(static_cast<std::uint32_t>(value)))
                               : QString());
}

void CSetPictureCounterDlg::accept() {
  const long long value = EnteredValue();
  if (value < 0) return;  // an empty or too large value is never taken
  // Set before the base accept, so the value is ready when exec returns to the opener.
  newCounter_ = static_cast<int>(value);
  CLorvexandrinBaseDlg::accept();
}

}  // namespace lx::gui
