// The desktop side of the online services against real loopback servers (an
// HTTP server for the version file and the help videos, an SMTP server for
// the mails): update dialog, help video download and player, the request
// and feedback mails, the welcome box and the about box.
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "base/version.h"
#include "common/lorvexandrin_base_dlg.h"
#include "common/modal_hook.h"
#include "dialogs/app/about_box.h"
#include "dialogs/app/lx_welcome_dlg.h"
#include "dialogs/online/check_codec_dlg.h"
#include "dialogs/online/load_cache_file_dlg.h"
#include "dialogs/online/request_vhf_file_dlg.h"
#include "dialogs/online/send_feedback_dlg.h"
#include "dialogs/online/show_vhf_data_dlg.h"
#include "dialogs/online/show_video_ext_dlg.h"
#include "dialogs/online/update_check_dlg.h"
#include "engine/engine.h"
#include "gui_tests.h"
#include "online/feedback_mail.h"
#include "online/video_help.h"
#include "platform/paths.h"
#include "scripted_prompts.h"
#include "shell/app.h"
#include "shell/device_browser.h"
#include "shell/main_window.h"
#include "shell/shell_tree.h"
#include "storage/setting_keys.h"
#include "storage/settings_store.h"
#include "temp_dir.h"
#include "test_servers.h"

namespace lx::gui::test {

namespace {

constexpr int kWaitMs = 60000;  // an upper bound for loopback work, never a measurement
const std::string kVideoFolder = "applications/lorvexandrin/visualhelp/";
const std::string kPlayable = "Lorvexandrin40_RibbonHome.flv";
const std::string kMissing = "Lorvexandrin40_RibbonView.flv";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Shows a dialog handed to the modal hook and runs events until it is done.
int RunShown(QDialog& dialog, const std::function<bool()>& done) {
  dialog.show();
  (void)QTest::qWaitFor(done, kWaitMs);
  const int result = dialog.result();
  dialog.hide();
  return result;
}

// The loopback web site and mail server, and settings pointing at them.
struct Servers {
  lx::test::TempDir web{"lx-web"};
  lx::test::TempDir data{"lx-data"};
  std::unique_ptr<lx::test::ChildServer> http;
  std::unique_ptr<lx::test::ChildServer> smtp;
  SettingsStore settings = SettingsStore::ForCurrentUser();
  lx::test::ScriptedPrompts prompts;

  Servers() {
    http = std::make_unique<lx::test::ChildServer>(
        std::vector<std::string>{lx::test::ScriptPath("http_server.py"), "--root", web.Path()});
    smtp = std::make_unique<lx::test::ChildServer>(std::vector<std::string>{
        lx::test::ScriptPath("smtp_server.py"), "--out", data.File("mails"), "--login", "me@test", "--password", "pw"});
    setenv("LX_SMTP_LOGIN", "me@test", 1);
    setenv("LX_SMTP_PASSWORD", "pw", 1);
    settings.SetText(setting::kWebSiteUrl, "http://127.0.0.1:" + std::to_string(http->Port()));
    settings.SetText(setting::kLXDataFilePath, data.File("Lorvexandrin.lxd"));
  }
  void ConfigureMail() {
    settings.SetText(setting::kSmtpServer, "127.0.0.1");
    settings.SetNumber(setting::kSmtpPort, static_cast<std::uint32_t>(smtp->Port()));
    settings.SetNumber(setting::kSmtpSecurity, 0);
    settings.SetText(setting::kFeedbackMailbox, "box@test");
  }
  void SetVersionFile(const std::string& content) {
    WriteAll(web.File("version.txt"), content);
    settings.SetText(setting::kUpdateCheckUrl, "http://127.0.0.1:" + std::to_string(http->Port()) + "/version.txt");
  }
  std::string Mails() const { return ReadAll(data.File("mails")); }
  bool PromptsSaid(const std::string& part) const {
    for (const auto& m : prompts.messages)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
};

// A small video of the web site's folder made by ffmpeg; empty on failure.
std::string MakeVideo(const std::string& path, const std::string& codecArgs) {
  const std::string command = "ffmpeg -loglevel error -y -f lavfi -i testsrc=duration=1:size=160x120:rate=10 " +
                              codecArgs + " '" + path + "' </dev/null >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  return ReadAll(path);
}

}  // namespace

class OnlineDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ResetSettings(); }

  // The manual command: a current version; then an unreachable server, which
  // gives a message box and closes the dialog.
  void ManualUpdateCheckShowsTheResult() {
    Servers s;
    s.SetVersionFile("4|1|0|Release notes");
    {
      CUpdateCheckDlg dialog(s.settings, s.prompts, true);
      QSignalSpy finished(&dialog, &CUpdateCheckDlg::CheckFinished);
      dialog.show();
      QVERIFY(dialog.Checking());  // the window stays alive while the server answers
      QVERIFY(finished.wait(kWaitMs));
      QVERIFY(!dialog.Checking());
      SaveScreenshot(&dialog);
      QCOMPARE(dialog.LocalField()->text(), QStringLiteral("4.1"));
      QCOMPARE(dialog.RemoteField()->text(), QStringLiteral("4.1"));
      QCOMPARE(dialog.MessageLine()->text(), QStringLiteral("You are using the latest version of Lorvexandrin"));
      QVERIFY(dialog.Link()->text().contains("Release notes"));
      QVERIFY(dialog.isVisible());
      // The wrapped lines get the height they need: nothing cut at the top or bottom.
      for (QLabel* label : {dialog.MessageLine(), dialog.Link()})
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
      QVERIFY(s.prompts.messages.empty());
    }
    // A closed port: nothing listens there once the probe socket is gone.
    s.settings.SetText(setting::kUpdateCheckUrl, "http://127.0.0.1:1/version.txt");
    CUpdateCheckDlg dialog(s.settings, s.prompts, true);
    QSignalSpy finished(&dialog, &CUpdateCheckDlg::CheckFinished);
    dialog.show();
    QVERIFY(finished.wait(kWaitMs));
    QCOMPARE(s.prompts.messages.size(), std::size_t(1));
    QVERIFY(s.PromptsSaid("Unable to Get Internet Connection !!! No Update Check Availalble ..."));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
  }

  // Start-up: the automatic check finds a newer version, the dialog shows it
  // and its box is written to "NoUpdateCheck".
  void NewerVersionShowsTheDialogAtStartUp() {
    Servers s;
    s.SetVersionFile("4|2|0|Get 4.2 now");
    lx::test::TempDir db("lx-db");
    StartupOptions options;
    options.viewStepWaitMs = 0;
    options.splashCountdown = 20;  // long enough for the splash's first tick, which starts the check
    options.prompts = &s.prompts;
    options.chooseDatabaseFolder = [&db](std::string& folder) {
      folder = db.Path();
      return true;
    };
    QStringList remote, message;
    bool shown = false;
    ScopedModalHook hook([&](QDialog& dialog) -> int {
      auto* update = qobject_cast<CUpdateCheckDlg*>(&dialog);
      if (!update) return QDialog::Rejected;
      shown = true;
      remote << update->RemoteField()->text();
      message << update->MessageLine()->text();
      update->DoNotCheckBox()->setChecked(true);
      return PressOk(dialog);
    });
    CLorvexandrinApp app(options);
    QVERIFY(app.InitInstance());
    app.MainFrame()->showClosingDialog = false;
    QVERIFY(QTest::qWaitFor([&] { return shown; }, kWaitMs));
    QCOMPARE(remote, QStringList{"4.2"});
    QVERIFY(message.first().startsWith("A new Version is Available from Internet."));
    QCOMPARE(s.settings.FindNumber(setting::kNoUpdateCheck).value_or(0), 1u);
  }

  // A help button downloads a video that is not in the cache, with its byte
  // count, then plays it to its end, which closes the player.
  void HelpButtonDownloadsThenPlaysTheVideo() {
    Servers s;
    CreateFolderTree(s.web.File(kVideoFolder));
    const std::string video = MakeVideo(s.web.File(kVideoFolder + kPlayable), "-c:v libvpx -b:v 200k -f webm");
    if (video.empty()) QSKIP("ffmpeg cannot make a WebM video here");
    ProgramVideoTable().Clear();
    ProgramVideoTable().count = 1;
    ProgramVideoTable().entries = {{kPlayable, static_cast<std::int32_t>(video.size())}};
    SetHelpVideoPlayer(
        [&s](QWidget* parent, const std::string& name) { RunHelpVideo(s.settings, s.prompts, name, parent); });

    QString progress;
    bool completed = false, failed = false;
    QStringList order;
    ScopedModalHook hook([&](QDialog& dialog) -> int {
      order << QString::fromLatin1(dialog.metaObject()->className()).section("::", -1);
      if (auto* load = qobject_cast<CLoadCacheFileDlg*>(&dialog)) {
        QSignalSpy finished(load, &CLoadCacheFileDlg::DownloadFinished);
        load->show();
        SaveScreenshot(load);
        if (finished.isEmpty()) (void)finished.wait(kWaitMs);
        progress = load->ProgressText()->text();
        load->hide();
        return load->result();
      }
      if (auto* player = qobject_cast<CShowVideoExtDlg*>(&dialog)) {
        bool pictured = false;
        const int result = RunShown(*player, [&] {
          // A picture while it plays, not the black window before the first frame.
          if (!pictured && player->Player()->position() > 0) {
            SaveScreenshot(player);
            pictured = true;
          }
          return player->Completed() || player->Failed();
        });
        completed = player->Completed();
        failed = player->Failed();
        return result;
      }
      return QDialog::Rejected;
    });
    CShowVHFDataDlg data(s.settings, ProgramVideoTable());
    data.helpVideo = kPlayable;
    data.show();
    QVERIFY(data.HelpButton());
    data.HelpButton()->click();

    QCOMPARE(order, QStringList({"CLoadCacheFileDlg", "CShowVideoExtDlg"}));
    const QString size = QString::number(video.size());
    QCOMPARE(progress, QStringLiteral("%1 bytes on %1 bytes Loaded").arg(size));
    const std::string cached = VideoCacheFolder(s.data.File("Lorvexandrin.lxd")) + kPlayable;
    QCOMPARE(ReadAll(cached).size(), video.size());
    QVERIFY2(!failed, s.prompts.messages.empty() ? "" : s.prompts.messages.back().c_str());
    QVERIFY(completed);

    // Now cached: the player opens at once, without a download.
    order.clear();
    data.HelpButton()->click();
    QCOMPARE(order, QStringList({"CShowVideoExtDlg"}));
    SetHelpVideoPlayer({});
  }

  // A video the site does not have: the 404 message, then the request
  // dialog, whose button mails the request.
  void MissingVideoLeadsToTheRequestMail() {
    Servers s;
    s.ConfigureMail();
    ProgramVideoTable().Clear();
    QString result;
    ScopedModalHook hook([&](QDialog& dialog) -> int {
      if (auto* load = qobject_cast<CLoadCacheFileDlg*>(&dialog))
        return RunShown(*load, [load] { return !load->isVisible() || load->result() != 0; });
      if (auto* request = qobject_cast<CRequestVHFFileDlg*>(&dialog)) {
        request->show();
        SaveScreenshot(request);
        QSignalSpy finished(request, &CRequestVHFFileDlg::RequestFinished);
        request->RequestButton()->click();  // no address yet: refused
        request->UserName()->setText("Ada Lovelace");
        request->Email()->setText("ada@test");
        request->RequestButton()->click();
        (void)finished.wait(kWaitMs);
        result = request->Result()->text();
        return QDialog::Rejected;
      }
      return QDialog::Rejected;
    });
    CLoadCacheFileDlg load(s.settings, s.prompts, kMissing);
    QVERIFY(!load.Run());
    QVERIFY(s.PromptsSaid("No Such Visual Help File - Error 404 - Please Contact Quorin"));
    QVERIFY(s.PromptsSaid("Please Enter a Valid Email Adress"));
    QVERIFY2(result.startsWith("Mail of Request Sent in "), qPrintable(result));
    const std::string mails = s.Mails();
    QVERIFY(mails.find("Subject: Quorin Lorvexandrin 4.1 - Request VH File: " + kMissing) != std::string::npos);
    QVERIFY(mails.find("From: Ada Lovelace\r\nMail: ada@test\r\n") != std::string::npos);
  }

  // Feedback: the e-mail check, the missing mail settings, then the mail with
  // the typed text and the thanks.
  void FeedbackMailArrivesWithTheTypedText() {
    Servers s;
    bool sent = false;
    ScopedModalHook hook([&](QDialog& dialog) -> int {
      auto* feedback = qobject_cast<CSendFeedbackDlg*>(&dialog);
      if (!feedback) return QDialog::Rejected;
      feedback->show();
      SaveScreenshot(feedback);
      feedback->SendButton()->click();
      if (!s.PromptsSaid("Please Enter a Valid Email Adress")) return QDialog::Rejected;
      feedback->UserName()->setText("Ada Lovelace");
      feedback->Email()->setText("ada@test");
      feedback->Message()->setPlainText("The renaming mask editor is clear.");
      feedback->SendButton()->click();  // the mail server is not configured yet
      if (!s.PromptsSaid("SmtpServer") || feedback->result() == QDialog::Accepted) return QDialog::Rejected;
      s.ConfigureMail();
      QSignalSpy finished(feedback, &CSendFeedbackDlg::SendFinished);
      feedback->SendButton()->click();
      if (!feedback->Sending() || !finished.wait(kWaitMs)) return QDialog::Rejected;
      sent = finished.first().first().toBool();
      return feedback->result();
    });
    QVERIFY(RunFeedbackDialog(s.settings, s.prompts, 1));
    QVERIFY(sent);
    QCOMPARE(s.prompts.messages.back(), std::string(kFeedbackThanks));
    const std::string mails = s.Mails();
    QVERIFY(mails.find("Subject: Feedback on Quorin Lorvexandrin 4.1\r\n") != std::string::npos);
    QVERIFY(mails.find("Message: \r\nThe renaming mask editor is clear.\r\n") != std::string::npos);
  }

  // The three modes' texts, and a failed send that keeps the dialog and its text.
  void FeedbackModesAndFailure() {
    Servers s;
    s.ConfigureMail();
    setenv("LX_SMTP_PASSWORD", "wrong", 1);
    CSendFeedbackDlg support(s.settings, s.prompts, 2);
    QCOMPARE(support.windowTitle(), QStringLiteral("Support Request for Quorin Lorvexandrin 4.1"));
    QCOMPARE(support.SendButton()->text(), QStringLiteral("Send Request"));
    QCOMPARE(support.Email()->text(), QStringLiteral("Unknown - Without valid email, support cannot be requested !"));
    CSendFeedbackDlg video(s.settings, s.prompts, 3, kPlayable, 1);
    QCOMPARE(video.Group()->title(), QStringLiteral(" Feedback on Visual Help File %1 ").arg(kPlayable.c_str()));

    support.Email()->setText("ada@test");
    support.Message()->setPlainText("Help");
    QSignalSpy finished(&support, &CSendFeedbackDlg::SendFinished);
    support.show();
    support.SendButton()->click();
    QVERIFY(finished.wait(kWaitMs));
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(s.PromptsSaid("Error Occured while Sending Mail !!! Reason: Bad login or password "));
    QVERIFY(support.isVisible());
    QCOMPARE(support.Message()->toPlainText(), QStringLiteral("Help"));
    setenv("LX_SMTP_PASSWORD", "pw", 1);
  }

  // A video the installed plug-ins cannot decode: one message naming what to
  // install, no crash; "Check" lists the elements of a playable file.
  void PlayerAndCodecCheck() {
    Servers s;
    const std::string flv = MakeVideo(s.data.File("old.flv"), "-c:v flv1 -f flv");
    const std::string webm = MakeVideo(s.data.File("new.flv"), "-c:v libvpx -f webm");
    if (flv.empty() || webm.empty()) QSKIP("ffmpeg cannot make the videos here");
    {
      CShowVideoExtDlg player(s.settings, s.prompts, QString::fromStdString(s.data.File("old.flv")));
      player.show();
      QVERIFY(QTest::qWaitFor([&] { return player.Failed() || player.Completed(); }, kWaitMs));
      if (player.Failed()) {
        QCOMPARE(s.prompts.messages.size(), size_t(1));
        QVERIFY(s.PromptsSaid("gstreamer1.0-libav"));
      }  // else the system has the Flash decoder: then it simply plays
    }
    CCheckDirectShowCodecDlg check(QString::fromStdString(s.data.File("new.flv")));
    QSignalSpy probed(&check, &CCheckDirectShowCodecDlg::ProbeFinished);
    check.show();
    QVERIFY(probed.wait(kWaitMs));
    SaveScreenshot(&check);
    QStringList items;
    for (int i = 0; i < check.List()->count(); ++i) items << check.List()->item(i)->text();
    QVERIFY2(items.join('|').contains("Name: vp8dec"), qPrintable(items.join('|')));
    QVERIFY(items.first().startsWith("Filter 1 Name: "));
    QCOMPARE(check.Verdict()->text(), QStringLiteral("The installed GStreamer plug-ins can play this file."));
  }

  // Nothing configured: each service names the setting it misses, and tries nothing.
  void UnconfiguredServicesNameTheirSetting() {
    SettingsStore settings = SettingsStore::ForCurrentUser();
    lx::test::ScriptedPrompts prompts;
    QStringList opened;
    ScopedModalHook hook([&opened](QDialog& dialog) -> int {
      opened << QString::fromLatin1(dialog.metaObject()->className());
      if (auto* load = qobject_cast<CLoadCacheFileDlg*>(&dialog)) {
        QSignalSpy finished(load, &CLoadCacheFileDlg::DownloadFinished);
        load->show();
        if (finished.isEmpty()) (void)finished.wait(kWaitMs);
        return load->result();
      }
      return QDialog::Rejected;
    });
    CLoadCacheFileDlg load(settings, prompts, kMissing);
    QVERIFY(!load.Run());
    QCOMPARE(opened, QStringList({"lx::gui::CLoadCacheFileDlg"}));  // and no request dialog
    QCOMPARE(prompts.messages.size(), size_t(1));
    QVERIFY(prompts.messages[0].find("WebSiteUrl") != std::string::npos);

    CUpdateCheckDlg update(settings, prompts, true);
    QSignalSpy finished(&update, &CUpdateCheckDlg::CheckFinished);
    update.show();
    QVERIFY(finished.wait(kWaitMs));
    QVERIFY(update.MessageLine()->text().contains("UpdateCheckUrl"));
    QCOMPARE(update.RemoteField()->text(), QStringLiteral("Unknown"));
  }

  // The frame's commands and the status bar's messages pane open their dialogs.
  void FrameCommandsOpenTheirDialogs() {
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CLorvexandrinEngine engine{settings};
    lx::test::ScriptedPrompts prompts;
    NoDeviceBrowser devices;
    CMainFrame frame{engine, prompts, devices};
    frame.showClosingDialog = false;
    QStringList opened;
    QString cachePath;
    ScopedModalHook hook([&](QDialog& dialog) -> int {
      opened << QString::fromLatin1(dialog.metaObject()->className()).section("::", -1);
      if (auto* load = qobject_cast<CLoadCacheFileDlg*>(&dialog)) cachePath = load->CachePath();
      return QDialog::Rejected;
    });
    frame.RunCommand(FrameCommand::VisualHelpRename);
    frame.RunCommand(FrameCommand::CheckUpdate);
    frame.RunCommand(FrameCommand::Feedback);
    frame.MessagesPane()->click();
    QCOMPARE(opened, QStringList({"CLoadCacheFileDlg", "CUpdateCheckDlg", "CSendFeedbackDlg", "CLXWelcomeDlg"}));
    QVERIFY(cachePath.endsWith("/VisualHelp/Lorvexandrin40_RibbonRename.flv"));
    QVERIFY(prompts.messages.empty());  // a cancelled feedback says no thanks
  }

  void VideoTimeTexts() {
    QCOMPARE(VideoTimeText(3600 + 2 * 60 + 5), QStringLiteral("1:02:05"));
    QCOMPARE(VideoTimeText(9 * 60 + 5), QStringLiteral("09:05"));
    QCOMPARE(VideoTimeText(0), QStringLiteral("00:00"));
  }

  // The data dialog: the site's count as given, and which videos are cached.
  void VideoDataDialogCountsAndList() {
    Servers s;
    const std::string cache = VideoCacheFolder(s.data.File("Lorvexandrin.lxd"));
    CreateFolderTree(cache);
    WriteAll(cache + "A.flv", "12345");
    VideoTable table;
    table.count = 120;
    table.entries = {{"A.flv", 5}, {"B.flv", 9}};
    CShowVHFDataDlg dialog(s.settings, table);
    dialog.show();
    SaveScreenshot(&dialog);
    QCOMPARE(dialog.WebCount()->text(), QStringLiteral("120"));
    QCOMPARE(dialog.CacheCount()->text(), QStringLiteral("1"));
    QTreeWidgetItem* a = dialog.List()->topLevelItem(0);
    QTreeWidgetItem* b = dialog.List()->topLevelItem(1);
    QCOMPARE(QStringList({a->text(0), a->text(1), a->text(2), a->text(3)}),
             QStringList({"A.flv", "5 bytes", "A.flv", "5 bytes"}));
    QCOMPARE(QStringList({b->text(2), b->text(3)}), QStringList({"Not in Cache", "Not in Cache"}));
    QVERIFY(dialog.HelpButton());  // it has a video of its own
  }

  // A dialog without a video has no help button.
  void HelpButtonOnlyWithAVideo() {
    CLorvexandrinBaseDlg plain;
    plain.show();
    QVERIFY(!plain.HelpButton());
  }

  // Welcome: the titles, the quick tour, and the box that clears the setting.
  void WelcomeBoxClearsTheSetting() {
    SettingsStore settings = SettingsStore::ForCurrentUser();
    std::vector<std::string> played;
    SetHelpVideoPlayer([&played](QWidget*, const std::string& name) { played.push_back(name); });
    CLXWelcomeDlg dialog(settings);
    dialog.show();
    SaveScreenshot(&dialog);
    QCOMPARE(dialog.Videos()->count(), 23);
    QCOMPARE(dialog.Videos()->item(7)->text(), QStringLiteral("Editing Mask with Format Spec."));
    emit dialog.Videos()->itemActivated(dialog.Videos()->item(7));
    dialog.QuickTourButton()->click();
    QCOMPARE(played, std::vector<std::string>({"Lorvexandrin40_EditMaskDlg.flv", "Lorvexandrin40_QuickTour.flv"}));
    QVERIFY(!dialog.DoNotShowBox()->isChecked());
    dialog.DoNotShowBox()->setChecked(true);
    dialog.accept();
    QCOMPARE(settings.FindNumber(setting::kShowWelcomeScreen).value_or(1), 0u);
    SetHelpVideoPlayer({});
  }

  // The about box copies what a bug report needs.
  void AboutBoxCopiesItsDetails() {
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CAboutDlg dialog(settings);
    dialog.show();
    SaveScreenshot(&dialog);
    dialog.CopyButton()->click();
    const QString copied = QApplication::clipboard()->text();
    for (const char* part : {"Release 4.1", "Qt ", "Exiv2 ", "SQLite ", "OpenSSL ", "libcurl ", "libmtp ",
                             "Kernel: ", "Processors: ", "Memory: ", "Settings: "})
      QVERIFY2(copied.contains(QLatin1String(part)), part);
    QVERIFY(copied.contains(QString::fromStdString(settings.RootFolder())));
  }
};

int RunOnlineDialogTests(int argc, char** argv) {
  OnlineDialogTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace lx::gui::test

#include "online_dialogs_test.moc"
