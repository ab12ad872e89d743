// Start-up as a whole: the order of its steps, the database path question,
// the splash, the window size and placement, the look at each start, the
// program's own options, and screenshots of what the user sees.
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cstdio>
#include <filesystem>

#include "base/prompts.h"
#include "common/message_boxes.h"
#include "dialogs/app/select_path_dlg.h"
#include "engine/engine.h"
#include "gui_tests.h"
#include "platform/paths.h"
#include "rename/journal/recovery_request.h"
#include "rename/journal/run_journal.h"
#include "scripted_prompts.h"
#include "shell/app.h"
#include "shell/main_window.h"
#include "shell/output_wnd.h"
#include "shell/ribbon.h"
#include "shell/splash.h"
#include "shell/views.h"
#include "storage/picture_counter.h"
#include "storage/settings_store.h"
#include "temp_dir.h"

namespace lx::gui::test {

namespace {

// Same as the open-path options, except that an empty dbFolder makes the chooser return false,
// which stands for the user cancelling the folder choice.
StartupOptions FastOptions(const std::string& dbFolder, lx::test::ScriptedPrompts* prompts) {
  StartupOptions options;
  options.viewStepWaitMs = 0;
  options.splashCountdown = 2;
  options.prompts = prompts;
  options.chooseDatabaseFolder = [dbFolder](std::string& folder) {
    if (dbFolder.empty()) return false;
    folder = dbFolder;
    return true;
  };
  return options;
}

QStringList LogTexts(CMainFrame* frame) {
  QStringList texts;
  COutputList* list = frame->OutputPane()->List();
  // Each line starts with a time stamp such as "hh:mm:ss: ". The time uses ':' without a space, so
  // the first ": " ends the stamp, and section 1 onward keeps the rest, including later ": " as in
  // "Path: Undefined".
  for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text().section(": ", 1);
  return texts;
}

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { ResetSettings(); }

  void StartsInOrderAndAsksForTheDatabaseFolder() {
    lx::test::TempDir db("lx-db");
    lx::test::ScriptedPrompts prompts;
    CLorvexandrinApp app(FastOptions(db.Path(), &prompts));
    QVERIFY(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    frame->showClosingDialog = false;

    const QStringList steps{"Creating Lorvexandrin 4.1 Framework ...", "Creating Lorvexandrin Views ...",
                            "Initializing Lorvexandrin View ...",      "Initializing File Renaming View ...",
                            "Initializing File Data View ...",         "Updating Initial File Renaming View ...",
                            "Terminating Application Startup ..."};
    // The splash reports each start step in this exact order, and it is gone once start has
    // completed.
    QCOMPARE(app.SplashSteps(), steps);
    QVERIFY(app.StartupComplete());
    QVERIFY(!app.Splash());

    // Newest on top: the start-up line above the database lines above the filter line.
    const QStringList log = LogTexts(frame);
    const int started = log.indexOf("Lorvexandrin 4.1 StartUp successful ..");
    const int checked = log.indexOf("Checking for Path of Quorin Lorvexandrin Database ... Path: Undefined ");
    const int filter = log.indexOf("Default Files Selection Filter: *.jpg");
    // The newest line is at index 0. A missing line gives -1 from indexOf, which fails the check
    // because started must be 0 and the others must be greater.
    QVERIFY2(started == 0 && checked > started && filter > checked, qPrintable(log.join('\n')));

    // The database file name is added to the chosen folder. The result is stored in the settings
    // and used by the engine, and the file exists by the end of start.
    const std::string dbPath = db.File("Lorvexandrin.sq3");
    QCOMPARE(app.Settings().GetText("LXDbPath"), dbPath);
    QCOMPARE(app.Engine().DbPath(), dbPath);
    QVERIFY(FileExists(dbPath));
    QCOMPARE(frame->DatabasePane()->text(),
             QString::fromStdString("Connected to Quorin Lorvexandrin Database at " + dbPath));

    QVERIFY(frame->isVisible());
    QVERIFY(frame->width() >= 1200 && frame->height() >= 850);
    QCOMPARE(frame->minimumSize(), QSize(1100, 800));
    QCOMPARE(frame->ActiveView(), frame->RenameView());
    QCOMPARE(frame->Ribbon()->ActiveCategory(), QStringLiteral("Photo Rename"));
    QVERIFY(frame->OutputPane()->isVisible());
    QCOMPARE(frame->OutputPane()->windowTitle(), QStringLiteral("Application Log "));
  }

  // A new user's first start: the real folder dialog opens on the user's data
  // folder, selected and expanded, and "Select Path" is all it takes.
  void FirstStartOffersTheDataFolder() {
    lx::test::ScriptedPrompts prompts;
    StartupOptions options = FastOptions("", &prompts);
    // Without a chooser, the real folder dialog opens. The modal hook is set before InitInstance
    // because the dialog runs inside it.
    options.chooseDatabaseFolder = nullptr;
    const QString data = QString::fromStdString(DataHome());
    bool shown = false;
    QString note;
    WhenModalShown([&](QWidget* modal) {
      auto* dialog = qobject_cast<CSelectPathDlg*>(modal);
      if (!dialog) return;
      // The dialog may need time to reach and show the data folder, so it is polled for up to 30
      // seconds before the screenshot and the button click.
      shown = QTest::qWaitFor([&] { return dialog->Shows(data); }, 30000);
      SaveScreenshot(dialog);
      for (auto* label : dialog->findChildren<QLabel*>())
        if (label->text().startsWith("The  Default Path")) note = label->text();
      for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == "Select Path") button->click();
    });
    CLorvexandrinApp app(options);
    QVERIFY(app.InitInstance());
    app.MainFrame()->showClosingDialog = false;
    QVERIFY(shown);
    QCOMPARE(note, QStringLiteral("The  Default Path for Linux is  ") + data + "/Quorin Lorvexandrin");
    const std::string dbPath = DataHome() + "/Lorvexandrin.sq3";
    QCOMPARE(app.Settings().GetText("LXDbPath"), dbPath);
    QVERIFY(FileExists(dbPath));
    // The database was created in the user's real data folder, so it is removed to let a later run
    // meet the first start again.
    std::filesystem::remove(dbPath);
  }

  void CancelledDatabaseFolderEndsTheProgram() {
    lx::test::ScriptedPrompts prompts;
    CLorvexandrinApp app(FastOptions("", &prompts));
    // Cancelling the folder choice makes start fail after one error message and leaves the stored
    // path at "Undefined".
    QVERIFY(!app.InitInstance());
    QCOMPARE(prompts.richTextRequests.size(), size_t(1));
    QCOMPARE(prompts.richTextRequests[0].title, std::string("Quorin Lorvexandrin Database Path Error"));
    QVERIFY(prompts.richTextRequests[0].body.find("Please Restart Lorvexandrin 4.1 and Provide") != std::string::npos);
    QCOMPARE(app.Settings().GetText("LXDbPath"), std::string("Undefined"));
  }

  void ClickOnTheSplashEndsTheWait() {
    lx::test::TempDir db("lx-db");
    lx::test::ScriptedPrompts prompts;
    StartupOptions options = FastOptions(db.Path(), &prompts);
    options.splashCountdown = 100000;  // over 40 minutes unless clicked
    CLorvexandrinApp app(options);
    // The click comes with the first events the start-up lets through; the
    // wait goes on while the countdown is above zero.
    int countdownBefore = -1, countdownAfter = -1;
    bool splashVisibleAfter = true;
    connect(&app, &CLorvexandrinApp::SplashShown, this, [&](CSplashScreenDlg* splash) {
      // A zero-delay timer with the splash as context runs on the first event pass that start lets
      // through, and is dropped if the splash is destroyed first; splash is captured by value, the
      // results by reference.
      QTimer::singleShot(0, splash, [&, splash] {
        countdownBefore = splash->countdown;
        QTest::mouseClick(splash, Qt::LeftButton);
        countdownAfter = splash->countdown;
        splashVisibleAfter = splash->isVisible();
      });
    });
    QVERIFY(app.InitInstance());
    QVERIFY(countdownBefore > 0);
    QCOMPARE(countdownAfter, 0);
    QVERIFY(!splashVisibleAfter);
    QVERIFY(app.MainFrame()->isVisible());
    app.MainFrame()->showClosingDialog = false;
  }

  void PlacementAndLookAtTheNextStart() {
    lx::test::TempDir db("lx-db");
    lx::test::ScriptedPrompts prompts;
    {
      CLorvexandrinApp app(FastOptions(db.Path(), &prompts));
      QVERIFY(app.InitInstance());
      app.MainFrame()->showClosingDialog = false;
      app.MainFrame()->RunCommand(FrameCommand::StyleBlack);
      app.MainFrame()->setGeometry(10, 10, 1400, 950);
      app.MainFrame()->close();
    }
    CLorvexandrinApp again(FastOptions(db.Path(), &prompts));
    QVERIFY(again.InitInstance());
    again.MainFrame()->showClosingDialog = false;
    QCOMPARE(again.MainFrame()->size(), QSize(1400, 950));
    // Looks are compared as ints. The test expects the look chosen before closing to read back as
    // ApplicationLook::Aqua.
    QCOMPARE(int(again.MainFrame()->VisualStyle()), int(ApplicationLook::Aqua));
  }

  void ProgramOptions() {
    // No time limits: a program that never ends is the test's time-out.
    QProcess version;
    // The built program is run as a child process; a wait of -1 never times out.
    version.start(QStringLiteral(LX_GUI_PATH), {"--version"});
    QVERIFY(version.waitForFinished(-1));
    QCOMPARE(version.exitCode(), 0);
    QVERIFY(version.readAllStandardOutput().startsWith("lorvexandrin 4.1"));

    QProcess help;
    help.start(QStringLiteral(LX_GUI_PATH), {"--help"});
    QVERIFY(help.waitForFinished(-1));
    QVERIFY(help.readAllStandardOutput().contains("--log-stderr"));

    // --log-stderr: the start-up lines reach standard error.
    lx::test::TempDir db("lx-db");
    // The database path is stored beforehand, so the child does not stop to ask for a folder.
    SettingsStore::ForCurrentUser().SetText("LXDbPath", db.File("Lorvexandrin.sq3"));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the child run its window without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setReadChannel(QProcess::StandardError);
    program.start(QStringLiteral(LX_GUI_PATH), {"--log-stderr"});
    QByteArray errors;
    // Standard error is read until the start-up line appears or no more output comes, then once
    // more. The program does not end by itself, so it is killed.
    while (!errors.contains("StartUp successful") && program.waitForReadyRead(-1))
      errors += program.readAllStandardError();
    errors += program.readAllStandardError();
    program.kill();
    program.waitForFinished(-1);
    QVERIFY2(errors.contains("Lorvexandrin 4.1 StartUp successful .."), errors.constData());
    QVERIFY(errors.contains("Checking for Quorin Lorvexandrin Database at "));
  }

  void Screenshots() {
    lx::test::TempDir db("lx-db");
    lx::test::TempDir photos("lx-photos");
    lx::test::WriteFile(photos.File("IMG_0001.JPG"), "x");
    // A stored source folder with one file gives the main window a row to show in its screenshot.
    SettingsStore::ForCurrentUser().SetText("SourcePath", photos.Slash());
    lx::test::ScriptedPrompts prompts;
    StartupOptions options = FastOptions(db.Path(), &prompts);
    CLorvexandrinApp app(options);
    QString splashStatus;
    connect(&app, &CLorvexandrinApp::SplashShown, this, [&splashStatus](CSplashScreenDlg* splash) {
      // The status is set inside the signal handler, so the saved splash image always shows this
      // text whatever step start is at.
      splash->SetStatus(QStringLiteral("Initializing File Renaming View ..."));
      splashStatus = splash->Status();
      SaveScreenshot(splash);
    });
    QVERIFY(app.InitInstance());
    QCOMPARE(splashStatus, QStringLiteral("Initializing File Renaming View ..."));
    QVERIFY(QImage(QStringLiteral(LX_SCREENSHOT_DIR "/CSplashScreenDlg.png")).size().isValid());
    CMainFrame* frame = app.MainFrame();
    frame->showClosingDialog = false;
    frame->resize(1200, 850);
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    SaveScreenshot(frame);
    // Screenshots are saved in device pixels: for example, 1200x850 at a pixel ratio of 2 gives a
    // 2400x1700 image.
    QCOMPARE(QImage(QStringLiteral(LX_SCREENSHOT_DIR "/CMainFrame.png")).size(),
             frame->size() * frame->devicePixelRatio());

    RichTextRequest request;
    request.title = "Quorin Lorvexandrin Item Data Display";
    // The rich-text body is shown as plain text without its control words, which is what the check
    // on the body text below relies on.
    request.body =
        "{\\f1\\cb5\\cf5\\b Device Data Display } \\par\\par Object Name: {\\b Trip} \\par\\par Drive Type: {\\b "
        "Standard Windows Drive} \\par\\par Drive Path: {\\b /home/ann/Pictures/Trip} \\par\\par Portable Drive "
        "Count: {\\b 0} \\par \\par {\\f1 \\b   } \\par}";
    request.buttons = kButtonsYesNo;
    request.url = "https://example.org/lorvexandrin";
    CRichTextMsgDlg box(app.Settings(), request, frame);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY(box.Body()->toPlainText().contains("Drive Path: /home/ann/Pictures/Trip"));
    QVERIFY(box.SecondButton()->isVisible());  // Yes and No
    SaveScreenshot(&box);
    box.close();
  }

  // A run cut short before its second file: at start the user is asked once;
  // leaving it changes nothing, recovering finishes the started rename and
  // brings the counter up to the value the run used.
  void InterruptedRunIsOfferedForRecovery() {
    lx::test::TempDir db("lx-db");
    lx::test::TempDir photos("lx-recover");
    lx::test::WriteFile(photos.File("a.jpg"), "first");
    lx::test::WriteFile(photos.File("b.jpg"), "second");
    {
      RunJournal journal;
      // Open returns 0 on success. Each Intent records a planned rename with its counter value.
      // The first rename is performed and marked done; the second is left as an intent only.
      QCOMPARE(journal.Open({{}, 1700000000, 0, photos.Slash(), photos.Slash(), "%C3", "4.1"}), 0);
      const int first = journal.Intent(kStepRename, photos.File("a.jpg"), photos.File("001.jpg"), 1);
      QVERIFY(::rename(photos.File("a.jpg").c_str(), photos.File("001.jpg").c_str()) == 0);
      QCOMPARE(journal.Done(first, photos.File("001.jpg")), 0);
      QVERIFY(journal.Intent(kStepRename, photos.File("b.jpg"), photos.File("002.jpg"), 2) > 0);
    }  // closed without its end: the process "died" before renaming b.jpg

    // Cancel runs first: it must leave the journal unfinished, so that the Ok pass on the same
    // data finds the same run and recovers it.
    for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
      lx::test::ScriptedPrompts prompts;
      // The one scripted answer goes to the recovery question, the only rich-text prompt at this
      // start.
      prompts.richTextAnswers = {answer};
      CLorvexandrinApp app(FastOptions(db.Path(), &prompts));
      QVERIFY(app.InitInstance());
      app.MainFrame()->showClosingDialog = false;
      QCOMPARE(prompts.richTextRequests.size(), size_t(1));
      const RichTextRequest& request = prompts.richTextRequests[0];
      QCOMPARE(request.title, std::string("Quorin Lorvexandrin Rename Recovery Request"));
      QVERIFY(request.body.find("Source Path: {\\b " + photos.Slash() + "}") != std::string::npos);
      // Only a.jpg was renamed before the stop, so one file is reported as done.
      QVERIFY(request.body.find("Files Already Done: {\\b 1}") != std::string::npos);
      QVERIFY(LogTexts(app.MainFrame()).filter("An Interrupted Rename Run was Found (Journal ").size() == 1);
      if (answer == Answer::Cancel) {
        QVERIFY(std::filesystem::exists(photos.File("b.jpg")));
        QCOMPARE(FindUnfinishedJournals().size(), size_t(1));
      } else {
        QVERIFY(!std::filesystem::exists(photos.File("b.jpg")));
        QCOMPARE(lx::test::ReadFile(photos.File("002.jpg")), std::string("second"));
        QVERIFY(FindUnfinishedJournals().empty());
        // The unfinished step used counter value 2, so after recovery the stored counter is at
        // least 2.
        QVERIFY(GetPictureCounter(app.Settings()) >= 2u);
      }
      // Each pass closes its window before the next instance starts on the same database and
      // settings.
      app.MainFrame()->close();
    }

    // How the request looks.
    JournalRun run;
    // A run made up only for the screenshot: its rename folder is the Rename subfolder, and it is
    // built into the request text the way the start-up recovery prompt builds it.
    run.header = {"run", 1700000000, 2, photos.Slash(), photos.Slash() + "Rename/", "%C3", "4.1"};
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CRichTextMsgDlg box(
        settings,
        {BuildRecoveryRequest({run}), "Quorin Lorvexandrin Rename Recovery Request", {}, 0, kButtonsOkCancel});
    box.show();
    SaveScreenshot(&box, "CRichTextMsgDlg_recovery");
    box.close();
  }
};

int RunStartupTests(int argc, char** argv) {
  StartupTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace lx::gui::test

#include "startup_test.moc"
