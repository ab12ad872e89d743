/*
 * Builds the About box: a heading with the icon, the release and a one-line description, then a
 * read-only text of build, library, machine and folder details, with a button that copies that
 * text. AboutText gathers the details from the libraries' own version calls, Qt's system
 * information, sysconf and the settings store. ShowAboutBox runs the box modally through
 * ExecModal.
 */
#include "dialogs/app/about_box.h"

#include <curl/curl.h>
#include <libmtp.h>
#include <openssl/crypto.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>
#include <exiv2/version.hpp>
#include <thread>

#include "base/version.h"
#include "common/app_titles.h"
#include "common/icons.h"
#include "common/modal_hook.h"
#include "online/video_help.h"
#include "storage/settings_store.h"
#include "storage/user_settings.h"

namespace lx::gui {

namespace {

QString MemoryText() {
  // sysconf gives -1 on failure, so either value that is not positive shows "unknown".
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return QStringLiteral("unknown");
  // Pages times page size is the size in bytes, shown in MiB: 2,097,152 pages of 4096 bytes give
  // 8192 MiB.
  const double mib = double(pages) * double(pageSize) / (1024.0 * 1024.0);
  return QStringLiteral("%1 MiB").arg(qRound64(mib));
}

}  // namespace

QString AboutText(const SettingsStore& settings) {
  // CURLVERSION_NOW asks for the data of the libcurl in use; both the pointer and its version
  // field are still tested for null below.
  const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  const std::string build = ProgramBuildLetter();
  QStringList lines;
  // Each entry becomes one line, and the empty QString() entries are the blank lines between
  // sections. The compiler name is picked at build time by __clang__, with __VERSION__ as its
  // version string; an empty build letter shows as "0". Qt is listed with both its runtime version
  // and the version it was built with.
  lines
      << FullTitle() << QStringLiteral("Release %1").arg(QString::fromStdString(ProgramVersionText()))
      << QStringLiteral("Build %1, compiled by %2 %3")
             .arg(build.empty() ? QStringLiteral("0") : QString::fromStdString(build),
#if defined(__clang__)
                  QStringLiteral("Clang"),
#else
                  QStringLiteral("GCC"),
#endif
                  QString::fromLatin1(__VERSION__))
      << QString() << QStringLiteral("Libraries:")
      << QStringLiteral("  Qt %1 (built with %2)").arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR))
      << QStringLiteral("  Exiv2 %1").arg(QString::fromStdString(Exiv2::versionString()))
      << QStringLiteral("  SQLite %1").arg(QString::fromLatin1(sqlite3_libversion()))
      << QStringLiteral("  %1").arg(QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)))
      << QStringLiteral("  libcurl %1").arg(QString::fromLatin1(curl && curl->version ? curl->version : "unknown"))
      << QStringLiteral("  libmtp %1").arg(QStringLiteral(LIBMTP_VERSION_STRING)) << QString()
      << QStringLiteral("Machine:") << QStringLiteral("  System: %1").arg(QSysInfo::prettyProductName())
      << QStringLiteral("  Kernel: %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion())
      << QStringLiteral("  Architecture: %1").arg(QSysInfo::currentCpuArchitecture())
      << QStringLiteral("  Processors: %1").arg(std::thread::hardware_concurrency())
      << QStringLiteral("  Memory: %1").arg(MemoryText()) << QString() << QStringLiteral("Folders:")
      << QStringLiteral("  Settings: %1").arg(QString::fromStdString(settings.RootFolder()))
      << QStringLiteral("  Database: %1").arg(QString::fromStdString(user_settings::DatabasePath(settings)))
      << QStringLiteral("  Visual help data: %1").arg(QString::fromStdString(VideoDataFilePath(settings)));
  // join leaves no newline after the last line, so one is added.
  return lines.join('\n') + '\n';
}

CAboutDlg::CAboutDlg(const SettingsStore& settings, QWidget* parent) : CLorvexandrinBaseDlg(parent) {
  setWindowTitle(QStringLiteral("About ") + FullTitle());
  auto* layout = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  auto* icon = new QLabel(this);
  // The named icon is drawn as a 64 by 64 pixel pixmap.
  icon->setPixmap(CommandIcon(nullptr, "lorvexandrin").pixmap(64, 64));
  head->addWidget(icon);
  auto* title = new QLabel(QStringLiteral("<h3>%1</h3><p>Release %2</p><p>Renames photographs in bulk from their "
                                          "Exif dates and a renaming mask.</p>")
                               .arg(FullTitle(), QString::fromStdString(ProgramVersionText())),
                           this);
  title->setWordWrap(true);
  head->addWidget(title, 1);
  layout->addLayout(head);
  // The text is built once when the box is made, so Copy copies exactly what is shown.
  details_ = new QPlainTextEdit(AboutText(settings), this);
  details_->setObjectName("AboutDetails");
  details_->setReadOnly(true);
  layout->addWidget(details_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  copy_ = buttons->addButton(QStringLiteral("Copy to Clipboard"), QDialogButtonBox::ActionRole);
  copy_->setObjectName("CopyButton");
  // This copies the field's current plain text, which is the AboutText set above.
  connect(copy_, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(details_->toPlainText()); });
  // Ok is the only accepting button; the copy button has ActionRole, so it does not close the box.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(560, 520);
}

void ShowAboutBox(const SettingsStore& settings, QWidget* parent) {
  CAboutDlg box(settings, parent);
  // The box lives on the stack until ExecModal returns.
  ExecModal(box);
}

}  // namespace lx::gui
