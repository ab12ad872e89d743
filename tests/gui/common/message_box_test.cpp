// The rich-text message boxes: button sets and what they return, the URL
// line, the title, the colour settings and the outline box's check box.
#include <QCheckBox>
#include <QLabel>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>
#include <chrono>
#include <future>
#include <thread>

#include "common/message_boxes.h"
#include "engine/engine.h"
#include "gui_tests.h"
#include "shell/gui_prompts.h"
#include "storage/settings_store.h"

namespace lx::gui::test {

class MessageBoxTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before each test function, so a colour or choice stored by one test never
  // reaches the next.
  void init() { ResetSettings(); }

  // Each row pairs a buttons value with the labels expected and the Answer returned; 0 and 7 both
  // give a lone Ok, and the second button, when shown, always returns Cancel.
  void ButtonsAndResults_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("pressSecond");
    QTest::addColumn<QString>("firstLabel");
    QTest::addColumn<QString>("secondLabel");
    QTest::addColumn<Answer>("result");
    QTest::newRow("ok-cancel ok") << kButtonsOkCancel << false << "Ok"
                                  << "Cancel" << Answer::Ok;
    QTest::newRow("ok-cancel cancel") << kButtonsOkCancel << true << "Ok"
                                      << "Cancel" << Answer::Cancel;
    QTest::newRow("yes-no yes") << kButtonsYesNo << false << "Yes"
                                << "No" << Answer::Ok;
    QTest::newRow("yes-no no") << kButtonsYesNo << true << "Yes"
                               << "No" << Answer::Cancel;
    QTest::newRow("ok only") << 0 << false << "Ok"
                             << "" << Answer::Ok;
    QTest::newRow("other value: ok only") << 7 << false << "Ok"
                                          << "" << Answer::Ok;
  }

  void ButtonsAndResults() {
    QFETCH(int, buttons);
    QFETCH(bool, pressSecond);
    QFETCH(QString, firstLabel);
    QFETCH(QString, secondLabel);
    QFETCH(Answer, result);
    SettingsStore settings = SettingsStore::ForCurrentUser();
    RichTextRequest request;
    request.body = "{\\f1\\cb5\\cf5\\b Heading} \\par\\par \\fs18 Body {\\b value} \\par}";
    request.title = "Test Title";
    request.buttons = buttons;
    CRichTextMsgDlg box(settings, request);
    // A fixed prefix with the version, then the requested title.
    QCOMPARE(box.windowTitle(), QStringLiteral("Lorvexandrin 4.1 Test Title"));
    QCOMPARE(box.FirstButton()->text(), firstLabel);
    // The second button is hidden exactly when the row expects no second label.
    QCOMPARE(box.SecondButton()->isHidden(), secondLabel.isEmpty());
    if (!secondLabel.isEmpty()) QCOMPARE(box.SecondButton()->text(), secondLabel);
    QVERIFY(box.Body()->toPlainText().contains("Heading"));
    // Control words are rendered, never shown as text.
    QVERIFY(!box.Body()->toPlainText().contains("\\par"));
    QPushButton* press = pressSecond ? box.SecondButton() : box.FirstButton();
    // Registered before Run, so the click happens once the box is shown modal and Run returns that
    // button's answer.
    WhenModalShown([press](QWidget*) { QTest::mouseClick(press, Qt::LeftButton); });
    QCOMPARE(box.Run(), result);
  }

  void BackgroundColourWordsAreDropped_data() {
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("expected");
    // Only \cb followed by digits goes, along with one space after it; an escaped backslash before
    // cb and the word \cbx stay as they are.
    QTest::newRow("heading") << "{\\f1\\cb5\\cf5\\b Error}"
                             << "{\\f1\\cf5\\b Error}";
    QTest::newRow("with space") << "{\\cb2 Info}"
                                << "{Info}";
    QTest::newRow("escaped backslash") << "C:\\\\cb5 x"
                                       << "C:\\\\cb5 x";
    QTest::newRow("other words") << "\\cf2\\cbx \\b"
                                 << "\\cf2\\cbx \\b";
  }

  void BackgroundColourWordsAreDropped() {
    QFETCH(QString, rtf);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(WithoutBackgroundColours(rtf.toStdString())), expected);
  }

  void ClosingTheBoxCountsAsCancel() {
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CRichTextMsgDlg box(settings, RichTextRequest{"text", "t", "", 0, kButtonsYesNo});
    // Closing the window without a button counts as Cancel, even on a Yes/No box.
    WhenModalShown([](QWidget* modal) { modal->close(); });
    QCOMPARE(box.Run(), Answer::Cancel);
  }

  void UrlLineShownOnlyWithUrlOrFlag_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("shown");
    QTest::newRow("empty, flag 0") << "" << 0 << false;
    // The flag alone shows the caption, with no URL at all.
    QTest::newRow("empty, flag 1") << "" << 1 << true;
    QTest::newRow("url, flag 0") << "https://example.org/page" << 0 << true;
  }

  void UrlLineShownOnlyWithUrlOrFlag() {
    QFETCH(QString, url);
    QFETCH(int, flag);
    QFETCH(bool, shown);
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CRichTextMsgDlg box(settings, RichTextRequest{"text", "t", url.toStdString(), flag, 0});
    QCOMPARE(box.UrlCaption()->isHidden(), !shown);
    // The caption keeps the same text whether it is shown or hidden.
    QCOMPARE(box.UrlCaption()->text(), QStringLiteral("URL for Additional Informations: "));
  }

  // The rich-text box and the outline box keep separate settings, LXMsgBkgColour and
  // MsgBackgroundColor; changing one leaves the other alone.
  void BackgroundColoursComeFromAndGoToSettings() {
    SettingsStore settings = SettingsStore::ForCurrentUser();
    {
      CRichTextMsgDlg box(settings, RichTextRequest{"text", "t", "", 0, 0});
      // Default 0xE9DAD4 is stored as 0x00BBGGRR: red D4, green DA, blue E9.
      QCOMPARE(box.Body()->palette().color(QPalette::Base), QColor(0xD4, 0xDA, 0xE9));
      box.ChangeBackground(QColor(0x10, 0x20, 0x30));
      // Red 0x10 lands in the low byte, giving 0x302010.
      QCOMPARE(settings.GetNumber("LXMsgBkgColour"), 0x302010u);
    }
    // A new box reads the stored colour back.
    CRichTextMsgDlg again(settings, RichTextRequest{"text", "t", "", 0, 0});
    QCOMPARE(again.Body()->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));

    CShowRenameMsgDlg outline(settings, nullptr, "outline");
    // With settings reset, the outline box starts white.
    QCOMPARE(outline.Body()->palette().color(QPalette::Base), QColor(Qt::white));
    outline.ChangeBackground(QColor(0xFF, 0, 0));
    QCOMPARE(settings.GetNumber("MsgBackgroundColor"), 0x0000FFu);
    QCOMPARE(settings.GetNumber("LXMsgBkgColour"), 0x302010u);
  }

  // Both passes run: a checked box stores 0 in ShowRenameOutline, an unchecked one 1, and the
  // engine built on the same settings reads the new value.
  void OutlineBoxStoresTheDoNotShowChoice() {
    SettingsStore settings = SettingsStore::ForCurrentUser();
    CLorvexandrinEngine engine(settings);
    for (bool doNotShow : {true, false}) {
      CShowRenameMsgDlg box(settings, &engine, "{\\b 3 Files Renamed} \\par}");
      QCOMPARE(box.windowTitle(), QStringLiteral("Quorin Lorvexandrin Message  "));
      QVERIFY(box.Body()->toPlainText().contains("3 Files Renamed"));
      QCheckBox* check = box.DoNotShowBox();
      QPushButton* ok = box.OkButton();
      WhenModalShown([check, ok, doNotShow](QWidget*) {
        check->setChecked(doNotShow);
        QTest::mouseClick(ok, Qt::LeftButton);
      });
      QCOMPARE(box.Run(), Answer::Ok);
      QCOMPARE(settings.GetNumber("ShowRenameOutline"), doNotShow ? 0u : 1u);
      QCOMPARE(engine.ShowRenameOutline(), !doNotShow);
    }
  }

  // Long work (an undo of thousands of files) runs off the window's thread
  // while a busy box is shown: the work below can only end once the box was
  // drawn and the window's event loop ran, so an undo that froze the window
  // would never see its release.
  void LongWorkRunsBehindABusyBoxWhileTheWindowLives() {
    SettingsStore settings = SettingsStore::ForCurrentUser();
    QWidget window;
    window.show();
    GuiPrompts prompts(settings, nullptr, &window);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    QString shownText, countedText;
    WhenModalShown([&](QWidget* modal) {
      if (auto* box = qobject_cast<QProgressDialog*>(modal)) {
        shownText = box->labelText().section('\n', 0, 0);
        // The work reports 3 of 4 steps before it waits: the box counts them.
        QTRY_VERIFY_WITH_TIMEOUT(box->maximum() == 4 && box->value() == 3, 120000);
        countedText = box->labelText();
        SaveScreenshot(box, "LongWorkBox");
      }
      // Released for any modal shown, so the work never has to wait out its two minutes.
      release.set_value();
    });
    std::thread::id workThread;
    bool releasedInTime = false;
    // The checks below read values the work and the hook set, after RunLongWork has returned.
    prompts.RunLongWork("Undoing the Last Rename ... Please Wait", [&] {
      workThread = std::this_thread::get_id();
      prompts.ReportLongWork(3, 4);
      // A guard against a hang, not a timing: the release comes from the hook.
      releasedInTime = released.wait_for(std::chrono::minutes(2)) == std::future_status::ready;
    });
    QVERIFY(releasedInTime);
    QCOMPARE(shownText, QString("Undoing the Last Rename ... Please Wait"));
    QCOMPARE(countedText, QString("Undoing the Last Rename ... Please Wait\n3 of 4 Steps Taken Back"));
    // The work ran on a thread other than the test's.
    QVERIFY(workThread != std::this_thread::get_id());
    // No modal is left open once the work has returned.
    QVERIFY(!QApplication::activeModalWidget());
  }
};

// Runs every slot of MessageBoxTest with the given arguments and returns Qt Test's result.
int RunMessageBoxTests(int argc, char** argv) {
  MessageBoxTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace lx::gui::test

#include "message_box_test.moc"
