/*
 * Collects a name, email and message and mails them as feedback or as a support request. The mode
 * picks the texts: 2 makes a support request, 3 names the video in the group title, and any other
 * value is plain feedback. OnSend refuses a missing or untouched email, loads the account and runs
 * SendFeedback off the GUI thread with the form disabled. Success accepts the dialog and
 * RunFeedbackDialog thanks the user; failure shows the reason and leaves the dialog open.
 */
#include "dialogs/online/send_feedback_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/prompts.h"
#include "base/version.h"
#include "common/modal_hook.h"
#include "dialogs/online/dialog_mail_account.h"
#include "online/feedback_mail.h"
#include "platform/times.h"

namespace lx::gui {

const char* const kFeedbackThanks = "Thank you. Quorin truly appreciates your feedback.";

namespace {
// Both default email texts start with this prefix, so leaving the field untouched counts as no
// email.
constexpr const char* kUnknownEmailPrefix = "Unknown - Without valid email";
}  // namespace

CSendFeedbackDlg::CSendFeedbackDlg(SettingsStore& settings, Prompts& prompts, int mode, const std::string& videoName,
                                   int verdict, QWidget* parent)
    : CLorvexandrinBaseDlg(parent),
      settings_(settings),
      prompts_(prompts),
      mode_(mode),
      videoName_(videoName),
      verdict_(verdict) {
  const QString product = QStringLiteral("Quorin ") + QString::fromUtf8(kAppTitle);
  QString groupTitle = QStringLiteral(" Feedback ");
  QString sendText = QStringLiteral("Send Feedback");
  if (mode_ == 2) {
    setWindowTitle(QStringLiteral("Support Request for %1").arg(product));
    groupTitle = QStringLiteral(" Support Request ");
    sendText = QStringLiteral("Send Request");
  } else {
    setWindowTitle(QStringLiteral("Feedback on %1").arg(product));
    if (mode_ == 3)
      groupTitle = QStringLiteral(" Feedback on Visual Help File %1 ").arg(QString::fromStdString(videoName_));
  }
  auto* layout = new QVBoxLayout(this);
  group_ = new QGroupBox(groupTitle, this);
  auto* form = new QFormLayout(group_);
  // The program keeps no identity of its user: the fields start as unknown.
  userName_ = new QLineEdit(QStringLiteral("Unknown"), group_);
  userName_->setObjectName("UserName");
  email_ = new QLineEdit(group_);
  email_->setObjectName("Email");
  email_->setText(mode_ == 2 ? QStringLiteral("Unknown - Without valid email, support cannot be requested !")
                             : QStringLiteral("Unknown - Without valid email, feedback cannot be sent !"));
  form->addRow(QStringLiteral("User Name: "), userName_);
  form->addRow(QStringLiteral("Email Adress: "), email_);
  form->addRow(new QLabel(QStringLiteral("Feedback about "), group_));
  message_ = new QPlainTextEdit(group_);
  message_->setObjectName("MessageText");
  form->addRow(message_);
  layout->addWidget(group_);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("SendProgress");
  progress_->setRange(0, 0);  // busy: the mail client reports no steps
  progress_->setFormat(QStringLiteral("Sending Mail to Quorin ..."));
  progress_->setTextVisible(true);
  progress_->hide();
  layout->addWidget(progress_);
  buttons_ = new QDialogButtonBox(this);
  // Clicking an AcceptRole button does not close the dialog here, because only rejected is
  // connected; the send button runs OnSend instead.
  send_ = buttons_->addButton(sendText, QDialogButtonBox::AcceptRole);
  send_->setObjectName("SendButton");
  buttons_->addButton(QDialogButtonBox::Cancel);
  connect(send_, &QPushButton::clicked, this, &CSendFeedbackDlg::OnSend);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons_);
  resize(520, 380);
}

CSendFeedbackDlg::~CSendFeedbackDlg() = default;

void CSendFeedbackDlg::OnSend() {
  if (Sending()) return;
  const std::string email = email_->text().trimmed().toStdString();
  // rfind from position 0 matches only at the start, so this is a prefix test: a default text such
  // as "Unknown - Without valid email, feedback cannot be sent !" is refused, while text that
  // merely contains the prefix later is not.
  if (email.empty() || email.rfind(kUnknownEmailPrefix, 0) == 0) {
    prompts_.ShowMessage(kNoEmailMessage, kAppTitle);
    return;
  }
  const std::optional<MailAccount> found = DialogMailAccount(settings_, prompts_);
  if (!found) return;
  const MailAccount account = *found;

  FeedbackRequest request;
  request.mode = mode_;
  request.userName = userName_->text().trimmed().toStdString();
  request.email = email;
  request.message = message_->toPlainText().toStdString();
  request.videoName = videoName_;
  request.verdict = verdict_;

  // The buttons and the whole group are disabled for the send, so Cancel and edits are unavailable
  // until the outcome arrives; the completion lambda re-enables both on either result.
  buttons_->setEnabled(false);
  group_->setEnabled(false);
  progress_->show();
  waitCursor_ = std::make_unique<ScopedWaitCursor>();
  auto outcome = std::make_shared<MailOutcome>();
  RunInBackground(
      this, [account, request, outcome] { *outcome = SendFeedback(account, request, NowSeconds()); },
      [this, outcome] {
        waitCursor_.reset();
        progress_->hide();
        buttons_->setEnabled(true);
        group_->setEnabled(true);
        if (!outcome->ok) {
          // The dialog stays open, so the typed text is not lost.
          prompts_.ShowMessage(outcome->text, kAppTitle);
          emit SendFinished(false);
          return;
        }
        // The signal is emitted before accept, so a listener sees it while the dialog is still
        // open.
        emit SendFinished(true);
        accept();
      });
}

bool RunFeedbackDialog(SettingsStore& settings, Prompts& prompts, int mode, const std::string& videoName, int verdict,
                       QWidget* parent) {
  CSendFeedbackDlg dialog(settings, prompts, mode, videoName, verdict, parent);
  // The thanks appear only after an accepted dialog, which OnSend produces only on a successful
  // send; Cancel returns false with no message.
  if (ExecModal(dialog) != QDialog::Accepted) return false;
  prompts.ShowMessage(kFeedbackThanks, kAppTitle);
  return true;
}

}  // namespace lx::gui
