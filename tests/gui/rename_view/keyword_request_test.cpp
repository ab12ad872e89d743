// The keyword request of a %K mask during a folder read, answered with the
// real dialogs: one window at a time takes the user's input, Escape ends the
// run's requests; and an edit of the keyword table reaches the %Kx names.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "dialogs/keywords/edit_keyword_dlg.h"
#include "dialogs/keywords/select_keyword_dlg.h"
#include "dialogs/rename/img_read_progress_dlg.h"
#include "gui_tests.h"
#include "photo_factory.h"
#include "rename_view/rename_file_view.h"
#include "rename_view/thumbnails.h"
#include "rename_view_world.h"
#include "storage/keyword_store.h"

namespace lx::gui::test {

namespace {

// Three photos of one day, listed with or without thumbnails.
struct DialogWorld : RenameViewDialogWorld {
  explicit DialogWorld(int thumbnails) {
    settings.SetNumber(setting::kThumbNailDisplayType, static_cast<std::uint32_t>(thumbnails));
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "IMG_0003.jpg"})
      lx::test::WritePhoto(photos.File(name), {.width = 120, .height = 90, .dateTimeOriginal = "2021:06:01 10:00:00"});
    view->resize(900, 600);
    view->OnInitialUpdate();
  }
};

// What the requests of one run met.
struct RequestLog {
  bool active = true;  // false once the test is over: a request still awaited is no longer answered here
  int asked = 0;
  bool progressShownOverRequest = false;
  bool keyRefused = false;
  QStringList namesShown;  // the file name each request showed
};

// Answers each keyword request as it opens: the first with a keyword and OK,
// the later ones with Escape, pressed as a user would.
void AnswerRequests(CRenameFileView* view, std::shared_ptr<RequestLog> log) {
  WhenModalShown([view, log](QWidget* modal) {
    auto* dialog = qobject_cast<CSelectKeywordDlg*>(modal);
    if (!log->active || !dialog) return;
    ++log->asked;
    for (auto* label : dialog->findChildren<QLabel*>())
      if (label->text().startsWith("IMG_")) log->namesShown << label->text();
    if (CImgReadProgressDlg* progress = view->ProgressDialog(); progress && progress->isVisible())
      log->progressShownOverRequest = true;
    AnswerRequests(view, log);  // ready for the next one
    if (log->asked == 1) {
      SaveScreenshot(dialog);
      for (int r = 0; r < dialog->KeywordList()->rowCount(); ++r)
        if (dialog->KeywordList()->item(r, 1)->text() == "Beach") dialog->KeywordList()->selectRow(r);
      QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    } else {
      QTest::keyClick(dialog, Qt::Key_Escape);
    }
    if (dialog->isVisible()) {
      // The key or click never reached the request: close it so the test ends.
      log->keyRefused = true;
      dialog->reject();
    }
  });
}

}  // namespace

class KeywordRequestTest : public QObject {
  Q_OBJECT

 private slots:
  void RequestsDuringAReadTakeInputAndEscapeEndsThem_data() {
    QTest::addColumn<int>("thumbnails");
    QTest::newRow("thumbnails") << 2;
    QTest::newRow("no thumbnails") << 0;
  }

  void RequestsDuringAReadTakeInputAndEscapeEndsThem() {
    QFETCH(int, thumbnails);
    DialogWorld w(thumbnails);
    KeywordStore(w.sql).AddKeyword("Beach", "BCH");
    w.view->MaskBox()->setEditText("%K_%F");
    w.ChooseFolder();
    auto log = std::make_shared<RequestLog>();
    AnswerRequests(w.view.get(), log);
    QVERIFY(w.view->RefreshList(RunList));
    w.view->Thumbnails().WaitForAll();
    log->active = false;
    QVERIFY2(!log->keyRefused, "a request did not take the user's answer");
    QVERIFY2(!log->progressShownOverRequest, "the read's progress dialog was shown with the request");
    // OK for the first photo; Escape on the second ends the run's requests.
    QCOMPARE(log->asked, 2);
    QCOMPARE(log->namesShown, QStringList({"IMG_0001.jpg", "IMG_0002.jpg"}));
    auto& rows = w.view->Model().Rows();
    QCOMPARE(QString::fromStdString(rows[0].data.NewName), QString("Beach_IMG_0001.jpg"));
    QCOMPARE(QString::fromStdString(rows[1].data.NewName), QString("_IMG_0002.jpg"));
    QCOMPARE(QString::fromStdString(rows[2].data.NewName), QString("_IMG_0003.jpg"));
    // The read is over: the view takes input again.
    QTest::keyClicks(w.view->MaskBox(), "x");
    QCOMPARE(w.view->MaskBox()->currentText(), QString("%K_%Fx"));
  }

  // After "Edit Keywords" a %Kx name shows the keyword as it is now.
  void EditedKeywordReachesTheNames() {
    DialogWorld w(0);
    KeywordStore keywords(w.sql);
    int id = 0;
    QCOMPARE(keywords.AddKeyword("Beach", "BCH", &id), KeywordResult::Added);
    QVERIFY(id >= 3);
    w.view->MaskBox()->setEditText(QString("%K%1_%F").arg(id));
    w.ChooseFolder();
    w.List();
    QCOMPARE(QString::fromStdString(w.view->Model().Rows()[0].data.NewName), QString("Beach_IMG_0001.jpg"));
    WhenModalShown([id](QWidget* modal) {
      auto* dialog = qobject_cast<CEditKeywordDlg*>(modal);
      if (!dialog) return;
      for (int r = 0; r < dialog->KeywordList()->rowCount(); ++r)
        if (dialog->KeywordList()->item(r, 0)->text().toInt() == id) dialog->KeywordList()->selectRow(r);
      dialog->KeywordEdit()->selectAll();
      QTest::keyClicks(dialog->KeywordEdit(), "Dunes");
      QTest::mouseClick(dialog->ModifyButton(), Qt::LeftButton);
      SaveScreenshot(dialog);
      QTest::keyClick(dialog, Qt::Key_Escape);
      if (dialog->isVisible()) dialog->reject();
    });
    w.view->RunCommand(RenameCommand::EditKeywords);
    QCOMPARE(QString::fromStdString(w.view->Model().Rows()[0].data.NewName), QString("Dunes_IMG_0001.jpg"));
  }
};

QObject* MakeKeywordRequestTest() { return new KeywordRequestTest; }

}  // namespace lx::gui::test

#include "keyword_request_test.moc"
