// CUpdateCheckDlg: the program's version beside the latest one on the web
// site, a line saying whether to update, the release link and the switch of
// the automatic check. Opened by hand it runs its own check, off the GUI thread.
#pragma once

#include <memory>

#include "common/background_task.h"
#include "common/lorvexandrin_base_dlg.h"
#include "online/update_check.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace lx {
class Prompts;
class SettingsStore;
}  // namespace lx

namespace lx::gui {

class CUpdateCheckDlg : public CLorvexandrinBaseDlg {
  Q_OBJECT

 public:
  // manual: the dialog runs a forced check when it opens.
  CUpdateCheckDlg(SettingsStore& settings, Prompts& prompts, bool manual, QWidget* parent = nullptr);
  ~CUpdateCheckDlg() override;

  // Fills the fields from a finished check.
  void ShowResult(const CUpdateCheck& check);
  bool DoNotCheck() const;
  bool Checking() const { return waitCursor_ != nullptr; }

  QLineEdit* LocalField() const { return local_; }
  QLineEdit* RemoteField() const { return remote_; }
  QLabel* MessageLine() const { return message_; }
  QLabel* Link() const { return link_; }
  QCheckBox* DoNotCheckBox() const { return doNotCheck_; }

 signals:
  void CheckFinished();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void StartCheck();
  // Makes the dialog tall enough for its wrapped texts.
  void FitTexts();

  SettingsStore& settings_;
  Prompts& prompts_;
  bool manual_;
  bool started_ = false;
  std::unique_ptr<ScopedWaitCursor> waitCursor_;
  QLineEdit* local_ = nullptr;
  QLineEdit* remote_ = nullptr;
  QLabel* message_ = nullptr;
  QLabel* link_ = nullptr;
  QCheckBox* doNotCheck_ = nullptr;
};

}  // namespace lx::gui
