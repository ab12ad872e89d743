/*
 * Shows the local program version beside the latest one on the web site, with a message line, a
 * release link and the do-not-check box. With manual set, the first show starts a check on a
 * worker through RunInBackground; otherwise the caller fills the fields through ShowResult. The
 * worker uses its own SettingsStore and a DeferredPrompts. The GUI-side completion replays the
 * kept prompts, then either closes the dialog on a connection failure or shows the result, and
 * always emits CheckFinished. FitTexts runs after each text change so that wrapped lines fit.
 */
#include "dialogs/online/update_check_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "base/prompts.h"
#include "base/version.h"
#include "common/web_page.h"
#include "dialogs/online/deferred_prompts.h"
#include "storage/settings_store.h"
#include "storage/user_settings.h"

namespace lx::gui {

CUpdateCheckDlg::CUpdateCheckDlg(SettingsStore& settings, Prompts& prompts, bool manual, QWidget* parent)
    : CLorvexandrinBaseDlg(parent), settings_(settings), prompts_(prompts), manual_(manual) {
  setWindowTitle(QStringLiteral("Check for Lorvexandrin Update on Quorin Web Site"));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral(" Update Informations "), this);
  auto* form = new QFormLayout(group);
  local_ = new QLineEdit(group);
  local_->setObjectName("LocalVersion");
  local_->setReadOnly(true);
  remote_ = new QLineEdit(group);
  remote_->setObjectName("RemoteVersion");
  remote_->setReadOnly(true);
  form->addRow(QStringLiteral("Local Lorvexandrin Version:"), local_);
  form->addRow(QStringLiteral("Latest Lorvexandrin Version on Web: "), remote_);
  message_ = new QLabel(group);
  message_->setObjectName("MessageLine");
  message_->setWordWrap(true);
  form->addRow(message_);
  link_ = new QLabel(group);
  link_->setObjectName("ReleaseLink");
  link_->setTextFormat(Qt::RichText);
  connect(link_, &QLabel::linkActivated, this, [this](const QString& url) { OpenWebAddress(url, prompts_); });
  form->addRow(link_);
  layout->addWidget(group);
  doNotCheck_ = new QCheckBox(QStringLiteral("Do Not Check for Update in the Future"), this);
  doNotCheck_->setObjectName("DoNotCheck");
  // The box shows the stored setting when the dialog opens. DoNotCheck reads the box as it stands,
  // and this class never writes the setting back.
  doNotCheck_->setChecked(user_settings::NoUpdateCheck(settings_));
  layout->addWidget(doNotCheck_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // The local field starts from the program's own version; ShowResult replaces it only when the
  // check reports a nonzero local version.
  local_->setText(QString::fromStdString(FormatVersionText(ProgramVersionHigh(), ProgramVersionLow())));
  resize(460, sizeHint().height());
}

CUpdateCheckDlg::~CUpdateCheckDlg() = default;

bool CUpdateCheckDlg::DoNotCheck() const { return doNotCheck_->isChecked(); }

void CUpdateCheckDlg::ShowResult(const CUpdateCheck& check) {
  // When the check is not configured, the remote version reads "Unknown", its message is shown and
  // the link is emptied. The local field keeps its text.
  if (check.notConfigured) {
    remote_->setText(QStringLiteral("Unknown"));
    message_->setText(QString::fromStdString(check.notConfiguredMessage));
    link_->clear();
    FitTexts();
    return;
  }
  // A local version of 0.0 means the check did not supply one, so the text set in the constructor
  // stays.
  if (check.localHigh != 0 || check.localLow != 0) local_->setText(QString::fromStdString(check.LocalVersionText()));
  remote_->setText(QString::fromStdString(check.RemoteVersionText()));
  message_->setText(QString::fromStdString(check.MessageLine()));
  // The escaping is needed because the link label uses rich text: a remote text such as "<b>"
  // would otherwise be read as markup.
  const QString text = QString::fromStdString(check.remoteText).toHtmlEscaped();
  const QString url = WebPageUrl(settings_, kProductPagePath);
  // Without a page URL or without text, the label shows the escaped text with no link.
  if (url.isEmpty() || text.isEmpty())
    link_->setText(text);
  else
    link_->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text));
  // The box is read from the settings again after the check, so it follows any change the check
  // made to them.
  doNotCheck_->setChecked(user_settings::NoUpdateCheck(settings_));
  FitTexts();
}

void CUpdateCheckDlg::FitTexts() {
  // A wrapped line needs the height its width gives it, which the layout's
  // minimum size does not count: grow the dialog to it.
  layout()->activate();
  // Uses the height the layout needs at the current width, and never less than the size hint.
  const int need = hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height();
  setMinimumHeight(std::max(need, sizeHint().height()));
  // Only grows the dialog; a dialog that is already taller keeps its height.
  if (height() < minimumHeight()) resize(width(), minimumHeight());
}

void CUpdateCheckDlg::showEvent(QShowEvent* event) {
  CLorvexandrinBaseDlg::showEvent(event);
  // started_ limits each dialog to one check, however many times it is shown.
  if (manual_ && !started_) StartCheck();
}

void CUpdateCheckDlg::StartCheck() {
  started_ = true;
  remote_->setText(QStringLiteral("..."));
  message_->setText(QStringLiteral("Checking the Quorin Web Site ..."));
  FitTexts();
  // Checking() stays true from here until the completion callback resets the cursor.
  waitCursor_ = std::make_unique<ScopedWaitCursor>();
  // The worker has its own view of the settings files: each call reads and
  // writes the files afresh, so the two never share state.
  auto store = std::make_shared<SettingsStore>(settings_.RootFolder());
  // The lambdas hold shared copies of store, deferred and check, so all three stay alive until
  // both the work and the completion have run.
  auto deferred = std::make_shared<DeferredPrompts>();
  auto check = std::make_shared<CUpdateCheck>(*store, deferred.get());
  RunInBackground(
      this, [store, deferred, check] { check->Check(kUpdateUrlResource, true); },
      [this, store, deferred, check] {
        // The cursor is released first, so Checking() is already false when the prompts appear and
        // when CheckFinished is emitted.
        waitCursor_.reset();
        // Prompts raised during the check are held and shown here on the GUI thread, before the
        // result.
        deferred->ShowKept(prompts_);
        if (check->connectFailed) {
          // No connection to the web site: nothing to show, the dialog closes.
          prompts_.ShowMessage("Unable to Get Internet Connection !!! No Update Check Availalble ...", kAppTitle);
          // Closes the dialog on a connection failure; CheckFinished is still emitted afterwards.
          reject();
        } else {
          ShowResult(*check);
        }
        emit CheckFinished();
      });
}

}  // namespace lx::gui
