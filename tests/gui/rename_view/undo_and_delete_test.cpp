// The list's ways of taking files away and bringing them back: "Undo Last
// Rename" after a run, and the context menu's delete to the Trash.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QtTest>
#include <filesystem>

#include "common/message_boxes.h"
#include "gui_tests.h"
#include "photo_factory.h"
#include "platform/paths.h"
#include "rename/journal/undo_last_run.h"
#include "rename_view_world.h"

namespace lx::gui::test {

namespace {

namespace fs = std::filesystem;

struct ThreePhotos : RenameViewWorld {
  ThreePhotos() {
    for (int i = 1; i <= 3; ++i)
      lx::test::WritePhoto(
          photos.File("IMG_000" + std::to_string(i) + ".jpg"),
          {.width = 120, .height = 90, .dateTimeOriginal = "2021:06:0" + std::to_string(i) + " 10:00:00"});
    view->resize(900, 600);
    StartListed();
  }
  bool UndoEnabled() const { return view->Command(RenameCommand::UndoLastRename)->isEnabled(); }
};

QAction* MenuAction(QMenu& menu, ContextCommand id) {
  for (QAction* action : menu.actions())
    if (action->data().value<ContextCommand>() == id) return action;
  return nullptr;
}

}  // namespace

class UndoAndDeleteTest : public QObject {
  Q_OBJECT

 private slots:
  // A run taken back after a confirmation that names it; a file renamed by
  // hand since is left alone, and the user is told.
  void UndoLastRenameTakesTheRunBack() {
    ThreePhotos f;
    QVERIFY(!f.UndoEnabled());
    const std::string bytes = lx::test::ReadFile(f.photos.File("IMG_0002.jpg"));
    f.view->MaskBox()->setEditText("Trip %Y-%m-%d");
    f.view->RunCommand(RenameCommand::RenameAll);
    QVERIFY(fs::exists(f.photos.File("Trip 2021-06-02.jpg")));
    QVERIFY(f.UndoEnabled());
    const std::uint32_t counter = f.settings.GetNumber(setting::kPictureCounter);

    // Declined: nothing moves.
    f.prompts.richTextAnswers = {Answer::Cancel};
    f.view->RunCommand(RenameCommand::UndoLastRename);
    QVERIFY(fs::exists(f.photos.File("Trip 2021-06-02.jpg")));
    const RichTextRequest request = f.prompts.richTextRequests.back();
    QCOMPARE(request.title, std::string("Quorin Lorvexandrin Undo Rename Request"));
    for (const std::string& part :
         {"Source Path: {\\b " + f.photos.Slash() + "}", std::string("Number of Files Renamed: {\\b 3}"),
          std::string("Rename Type: {\\b Simple Rename - Files are renamed in the Source Folder}"),
          std::string("The Picture Counter is Not Set Back")})
      QVERIFY2(request.body.find(part) != std::string::npos, part.c_str());
    QVERIFY(request.body.find("Rename Started: {\\b ") != std::string::npos);

    // Confirmed, with one file renamed by hand meanwhile.
    fs::rename(f.photos.File("Trip 2021-06-03.jpg"), f.photos.File("mine.jpg"));
    f.prompts.richTextAnswers = {Answer::Ok};
    f.prompts.messages.clear();
    f.view->RunCommand(RenameCommand::UndoLastRename);
    QCOMPARE(lx::test::ReadFile(f.photos.File("IMG_0002.jpg")), bytes);
    QVERIFY(fs::exists(f.photos.File("IMG_0001.jpg")));
    QVERIFY(fs::exists(f.photos.File("mine.jpg")));
    QVERIFY(!fs::exists(f.photos.File("IMG_0003.jpg")));
    QCOMPARE(f.prompts.messages.size(), size_t(1));
    QVERIFY(f.prompts.messages[0].rfind("1 Step of the Last Rename Could Not be Taken Back", 0) == 0);
    QVERIFY(f.log.Contains("2 Steps Taken Back, 1 Step Left as they are"));
    QCOMPARE(f.settings.GetNumber(setting::kPictureCounter), counter);
    // The list was read again: it shows the files as they are now.
    QCOMPARE(f.view->Model().ColumnText(0, 0), std::string("IMG_0001.jpg"));
    QCOMPARE(f.view->Model().ColumnText(2, 0), std::string("mine.jpg"));

    // Another folder has no run of its own to take back.
    f.engine.UseFolderSource(f.outside.Slash());
    f.engine.SetRenamePath(f.outside.Slash());
    f.view->RequestReread();
    f.view->RefreshList(RunList);
    QVERIFY(!f.UndoEnabled());

    // How the request looks.
    JournalRun run;
    QVERIFY(FindLastUndoableRun(f.photos.Slash(), run));
    CRichTextMsgDlg box(f.settings, {BuildUndoRequest(run), request.title, {}, 0, kButtonsOkCancel});
    box.show();
    SaveScreenshot(&box, "CRichTextMsgDlg_undo");
    box.close();
  }

  // The context menu's delete of a folder's files: asked once, to the Trash.
  void ContextMenuDeletesToTheTrash() {
    ThreePhotos f;
    f.view->Model().SetRowSelected(1, true);
    auto menu = f.view->BuildContextMenu();
    QVERIFY(menu);
    QAction* remove = MenuAction(*menu, ContextCommand::Delete);
    QVERIFY(remove);
    QCOMPARE(remove->text(), QString("Delete Selected Files"));
    f.prompts.richTextAnswers = {Answer::Ok};
    const size_t asked = f.prompts.richTextRequests.size();
    remove->trigger();
    QCOMPARE(f.prompts.richTextRequests.size(), asked + 1);
    QVERIFY(f.prompts.richTextRequests.back().body.find("moved to the Trash") != std::string::npos);
    QCOMPARE(f.view->Model().RowCount(), 1);
    QCOMPARE(f.view->Model().ColumnText(0, 0), std::string("IMG_0003.jpg"));
    const std::string trash = DataHome() + "/Trash/";
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg"}) {
      QVERIFY(!fs::exists(f.photos.File(name)));
      QVERIFY2(fs::exists(trash + "files/" + name), name);
      QVERIFY(lx::test::ReadFile(trash + "info/" + name + ".trashinfo").find("\nPath=" + f.photos.File(name) + "\n") !=
              std::string::npos);
      fs::remove(trash + "files/" + name);
      fs::remove(trash + "info/" + name + ".trashinfo");
    }
  }
};

QObject* MakeUndoAndDeleteTest() { return new UndoAndDeleteTest; }

}  // namespace lx::gui::test

#include "undo_and_delete_test.moc"
