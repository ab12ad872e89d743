// CRequestVHFFileDlg: a help video that the web site does not have yet; its
// button mails the maker a request for it (off the GUI thread).
#pragma once

#include <memory>
#include <string>

#include "common/background_task.h"
#include "common/lorvexandrin_base_dlg.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lx {
class Prompts;
class SettingsStore;
}  // namespace lx

namespace lx::gui {

class CRequestVHFFileDlg : public CLorvexandrinBaseDlg {
  Q_OBJECT

 public:
  CRequestVHFFileDlg(SettingsStore& settings, Prompts& prompts, const std::string& videoName,
                     QWidget* parent = nullptr);
  ~CRequestVHFFileDlg() override;

  QLineEdit* UserName() const { return userName_; }
  QLineEdit* Email() const { return email_; }
  QPushButton* RequestButton() const { return request_; }
  QLabel* Result() const { return result_; }

 signals:
  void RequestFinished(bool ok);

 private:
  void OnRequest();

  SettingsStore& settings_;
  Prompts& prompts_;
  std::string videoName_;
  QLineEdit* userName_ = nullptr;
  QLineEdit* email_ = nullptr;
  QPushButton* request_ = nullptr;
  QLabel* result_ = nullptr;
  std::unique_ptr<ScopedWaitCursor> waitCursor_;
};

}  // namespace lx::gui
