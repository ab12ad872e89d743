// CSendFeedbackDlg: a feedback mail, a support request or a verdict on a help
// video, typed by the user and sent to the maker off the GUI thread.
#pragma once

#include <memory>
#include <string>

#include "common/background_task.h"
#include "common/lorvexandrin_base_dlg.h"

class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace lx {
class Prompts;
class SettingsStore;
}  // namespace lx

namespace lx::gui {

extern const char* const kFeedbackThanks;  // shown once a mail went out

class CSendFeedbackDlg : public CLorvexandrinBaseDlg {
  Q_OBJECT

 public:
  // mode: 1 feedback, 2 support request, 3 verdict (1 helpful, 0 not) on the video.
  CSendFeedbackDlg(SettingsStore& settings, Prompts& prompts, int mode, const std::string& videoName = {},
                   int verdict = 0, QWidget* parent = nullptr);
  ~CSendFeedbackDlg() override;

  QLineEdit* UserName() const { return userName_; }
  QLineEdit* Email() const { return email_; }
  QPlainTextEdit* Message() const { return message_; }
  QPushButton* SendButton() const { return send_; }
  QGroupBox* Group() const { return group_; }
  bool Sending() const { return waitCursor_ != nullptr; }

 signals:
  // The send attempt ended; the dialog is accepted when it succeeded.
  void SendFinished(bool ok);

 private:
  void OnSend();

  SettingsStore& settings_;
  Prompts& prompts_;
  int mode_;
  std::string videoName_;
  int verdict_;
  QGroupBox* group_ = nullptr;
  QLineEdit* userName_ = nullptr;
  QLineEdit* email_ = nullptr;
  QPlainTextEdit* message_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  QPushButton* send_ = nullptr;
  std::unique_ptr<ScopedWaitCursor> waitCursor_;
};

// Runs the dialog and thanks the user after a mail went out; true when it did.
bool RunFeedbackDialog(SettingsStore& settings, Prompts& prompts, int mode, const std::string& videoName = {},
                       int verdict = 0, QWidget* parent = nullptr);

}  // namespace lx::gui
