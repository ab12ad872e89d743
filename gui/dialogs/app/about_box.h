// The "About" box: the program's name, release and build, the libraries it
// runs on, the machine, the data and settings folders, and a button that
// copies all of it as text for a bug report.
#pragma once

#include <QString>

#include "common/lorvexandrin_base_dlg.h"

class QPlainTextEdit;
class QPushButton;

namespace lx {
class SettingsStore;
}  // namespace lx

namespace lx::gui {

// Everything the box shows, as plain text.
QString AboutText(const SettingsStore& settings);

class CAboutDlg : public CLorvexandrinBaseDlg {
  Q_OBJECT

 public:
  CAboutDlg(const SettingsStore& settings, QWidget* parent = nullptr);

  QPlainTextEdit* Details() const { return details_; }
  QPushButton* CopyButton() const { return copy_; }

 private:
  QPlainTextEdit* details_ = nullptr;
  QPushButton* copy_ = nullptr;
};

// Opens the box modally (through ExecModal, so tests can answer it).
void ShowAboutBox(const SettingsStore& settings, QWidget* parent);

}  // namespace lx::gui
