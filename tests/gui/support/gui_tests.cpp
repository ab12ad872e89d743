/*
 * Gives each GUI test program a private, repeatable environment and the helpers its tests share.
 * PrepareGuiTestEnvironment must run before QApplication exists, because Qt reads the platform and
 * the folders it sets. WhenModalShown is called before the code that opens a dialog, since it
 * polls from the event loop that the dialog's exec() runs.
 */
#include "gui_tests.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "fixed_locale.h"
#include "platform/paths.h"
#include "temp_dir.h"

namespace lx::gui::test {

void PrepareGuiTestEnvironment(const char* homePrefix) {
  // Static: made on the first call and kept until the program exits, so every test shares one
  // home, and later calls ignore their prefix.
  static lx::test::TempDir home(homePrefix);
  setenv("HOME", home.Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home.Path() + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home.Path() + "/data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home.Path() + "/cache").c_str(), 1);
  setenv("XDG_STATE_HOME", (home.Path() + "/state").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home.Path() + "/runtime").c_str(), 1);
  lx::test::WriteFile(home.Path() + "/runtime/.keep", "");
  // Owner-only access, as the XDG rules require of the runtime folder.
  chmod((home.Path() + "/runtime").c_str(), 0700);
  setenv("TMPDIR", home.Path().c_str(), 1);
  setenv("TZ", "Europe/Paris", 1);
  lx::test::UseFixedLocale();
  // Last argument 0: a platform already set in the environment is kept.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  unsetenv("LX_FAKE_DEVICES");
  tzset();
}

void WhenModalShown(std::function<void(QWidget*)> action) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, action, tries] {
    QWidget* modal = QApplication::activeModalWidget();
    // Polls every 10 ms; after 500 empty ticks (about 5 s) it stops without calling action.
    if (!modal && ++*tries < 500) return;
    timer->stop();
    timer->deleteLater();
    if (modal) action(modal);
  });
  timer->start(10);
}

int PressOk(QDialog& dialog) {
  QAbstractButton* ok = nullptr;
  for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>()) {
    ok = box->button(QDialogButtonBox::Ok);
    for (QAbstractButton* button : box->buttons())
      if (!ok && box->buttonRole(button) == QDialogButtonBox::AcceptRole) ok = button;
    if (ok) break;
  }
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (!ok && button->text().remove('&').compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0) ok = button;
  if (!ok || !ok->isEnabled()) {
    QTest::qFail(ok ? "the dialog's OK button is disabled" : "the dialog has no OK button", __FILE__, __LINE__);
    return QDialog::Rejected;
  }
  // Reset first, so a dialog whose checks refuse OK returns Rejected rather than an earlier
  // result.
  dialog.setResult(QDialog::Rejected);
  ok->click();
  return dialog.result();
}

void ResetSettings() {
  std::error_code ignored;
  std::filesystem::remove_all(ConfigHome() + "/Quorin", ignored);
}

void SaveScreenshot(QWidget* widget, const QString& name) {
  QString file = name;
  if (file.isEmpty()) file = QString::fromLatin1(widget->metaObject()->className()).section("::", -1);
  QDir().mkpath(QStringLiteral(LX_SCREENSHOT_DIR));
  QVERIFY(widget->grab().save(QStringLiteral(LX_SCREENSHOT_DIR "/") + file + QStringLiteral(".png")));
}

}  // namespace lx::gui::test
