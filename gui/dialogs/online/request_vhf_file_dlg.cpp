/*
 * Takes the user's name and email and mails a priority request for a missing help video. OnRequest
 * checks the email and loads the mail account through DialogMailAccount. It then runs
 * SendVideoRequest off the GUI thread, with the button disabled and a wait cursor up. The
 * completion lambda writes the outcome text into the dialog and emits RequestFinished.
 */
#include "dialogs/online/request_vhf_file_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/prompts.h"
#include "base/version.h"
#include "dialogs/online/dialog_mail_account.h"
#include "online/feedback_mail.h"
#include "platform/times.h"

namespace lx::gui {

CRequestVHFFileDlg::CRequestVHFFileDlg(SettingsStore& settings, Prompts& prompts, const std::string& videoName,
                                       QWidget* parent)
    : CLorvexandrinBaseDlg(parent), settings_(settings), prompts_(prompts), videoName_(videoName) {
  setWindowTitle(QStringLiteral(" Priority Request for Visual Help File "));
  auto* layout = new QVBoxLayout(this);
  auto* missing = new QLabel(
      QStringLiteral("Missing Visual Help File: <b>%1</b>").arg(QString::fromStdString(videoName_).toHtmlEscaped()),
      this);
  missing->setObjectName("MissingFile");
  layout->addWidget(missing);
  for (const char* text :
       {"The requested Visual Help file is still to be created by Quorin ...", "We're sorry for the inconvenience ... ",
        "Please Click on the Button to below to request the missing Visual help File with Priority "
        "...."}) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setWordWrap(true);
    layout->addWidget(label);
  }
  auto* who = new QGroupBox(QStringLiteral(" Your Contact "), this);
  auto* form = new QFormLayout(who);
  userName_ = new QLineEdit(who);
  userName_->setObjectName("UserName");
  email_ = new QLineEdit(who);
  email_->setObjectName("Email");
  form->addRow(QStringLiteral("User Name: "), userName_);
  form->addRow(QStringLiteral("Email Adress: "), email_);
  layout->addWidget(who);
  request_ = new QPushButton(QStringLiteral(" Visual Help File Priority Request"), this);
  request_->setObjectName("RequestButton");
  connect(request_, &QPushButton::clicked, this, &CRequestVHFFileDlg::OnRequest);
  layout->addWidget(request_);
  result_ = new QLabel(this);
  result_->setObjectName("RequestResult");
  result_->setWordWrap(true);
  layout->addWidget(result_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(460, sizeHint().height());
}

CRequestVHFFileDlg::~CRequestVHFFileDlg() = default;

void CRequestVHFFileDlg::OnRequest() {
  // A live wait cursor marks a send in progress, so a second click is ignored until it finishes.
  if (waitCursor_) return;
  const std::string email = email_->text().trimmed().toStdString();
  if (email.empty()) {
    prompts_.ShowMessage(kNoEmailMessage, kAppTitle);
    return;
  }
  const std::optional<MailAccount> found = DialogMailAccount(settings_, prompts_);
  // When the account cannot be loaded, DialogMailAccount has already shown the reason, so this
  // only returns.
  if (!found) return;
  const MailAccount account = *found;
  // The name splits at its first blank, as in the feedback mail.
  const std::string name = userName_->text().trimmed().toStdString();
  // For example, "A B C" gives first "A" and last "B C"; a name with no blank, or an empty one,
  // gives an empty last name.
  const size_t blank = name.find(' ');
  const std::string first = name.substr(0, blank);
  const std::string last = blank == std::string::npos ? std::string() : name.substr(blank + 1);

  request_->setEnabled(false);
  result_->setText(QStringLiteral("Sending Mail to Quorin ..."));
  waitCursor_ = std::make_unique<ScopedWaitCursor>();
  auto outcome = std::make_shared<MailOutcome>();
  const std::string video = videoName_;
  RunInBackground(
      this,
      [account, first, last, email, video, outcome] {
        *outcome = SendVideoRequest(account, first, last, email, video, NowSeconds());
      },
      [this, outcome] {
        waitCursor_.reset();
        result_->setText(QString::fromStdString(outcome->text));
        // The button comes back only after a failure, so a sent request cannot be repeated from
        // the same dialog.
        request_->setEnabled(!outcome->ok);
        emit RequestFinished(outcome->ok);
      });
}

}  // namespace lx::gui
