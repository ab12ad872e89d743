/*
 * Answers the core's questions with Qt dialogs parented to parent_, a QPointer that may be null or
 * may go away. The keyword and typed-text dialogs need the database given by SetDatabase.
 * RunLongWork and ReportLongWork share longWorkBox_ and longWorkShown_. The first publishes its
 * progress box while the work runs on a worker thread. The second, called from that work, posts
 * count updates to the box on the GUI thread.
 */
#include "shell/gui_prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <atomic>
#include <thread>

#include "base/version.h"

#include "common/message_boxes.h"
#include "common/modal_hook.h"
#include "dialogs/keywords/select_keyword_dlg.h"
#include "dialogs/keywords/set_kbd_free_entry_dlg.h"

namespace lx::gui {

bool GuiPrompts::SelectKeyword(const std::string& filePath, bool applyToAll, KeywordChoice& choice) {
  // With no database the dialog is not shown and the answer is a cancel. choice is written only
  // when the dialog is accepted.
  if (sqlite_ == nullptr) return false;
  CSelectKeywordDlg dialog(*sqlite_, filePath, applyToAll, parent_.data());
  if (ExecModal(dialog) != QDialog::Accepted) return false;
  choice = dialog.Choice();
  return true;
}

bool GuiPrompts::TypeKeyboardEntry(const std::string& filePath, bool applyToAll, TypedTextChoice& choice) {
  if (sqlite_ == nullptr) return false;
  CSetKbdFreeEntryDlg dialog(*sqlite_, filePath, applyToAll, parent_.data());
  if (ExecModal(dialog) != QDialog::Accepted) return false;
  choice = dialog.Choice();
  return true;
}

Answer GuiPrompts::RichTextMessage(const RichTextRequest& request) {
  CRichTextMsgDlg box(settings_, request, parent_.data());
  return box.Run();
}

void GuiPrompts::ShowRenameOutline(const std::string& rtfBody) {
  CShowRenameMsgDlg box(settings_, engine_, rtfBody, parent_.data());
  box.Run();
}

void GuiPrompts::ShowMessage(const std::string& text, const std::string& caption) {
  QMessageBox::information(parent_.data(), QString::fromStdString(caption), QString::fromStdString(text));
}

void GuiPrompts::ShowWarning(const std::string& text, const std::string& caption) {
  QMessageBox::warning(parent_.data(), QString::fromStdString(caption), QString::fromStdString(text));
}

void GuiPrompts::Beep() { QApplication::beep(); }

void GuiPrompts::RunLongWork(const std::string& text, const std::function<void()>& work) {
  // A minimum and maximum of zero give a busy bar with no count until the first report sets a
  // maximum. With no cancel button and a zero minimum duration, the box shows at once and cannot
  // be stopped.
  QProgressDialog box(QString::fromStdString(text), QString(), 0, 0, parent_.data());
  box.setWindowTitle(kAppTitle);
  box.setWindowModality(Qt::ApplicationModal);
  box.setCancelButton(nullptr);
  box.setMinimumDuration(0);
  // Reset before the box is published so the first report always posts, even at zero: exchange(0)
  // returns -1, which differs from 0.
  longWorkShown_ = -1;
  longWorkBox_ = &box;
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    work();
    finished = true;
    // Posted after finished is set: the wait below always wakes for it.
    QMetaObject::invokeMethod(&box, [&box] { box.done(QDialog::Accepted); }, Qt::QueuedConnection);
  });
  ExecModal(box);
  // A test answering the box may end it early: the work still ends first.
  while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Joined before box and finished leave scope, because the worker's lambda holds references to
  // both.
  worker.join();
  // Cleared so that reports arriving after the work has ended do nothing.
  longWorkBox_ = nullptr;
}

void GuiPrompts::ReportLongWork(int done, int total) {
  QProgressDialog* box = longWorkBox_;
  if (!box || total <= 0) return;
  // Widened to long long so done*100 cannot overflow int. For example, 37 done of 200 gives
  // 3700/200 = 18.
  const int hundredth = static_cast<int>(static_cast<long long>(done) * 100 / total);
  // A report in the same hundredth as the last post sends nothing, so at most one post is made per
  // distinct hundredth.
  if (longWorkShown_.exchange(hundredth) == hundredth) return;
  // Queued to the box: a post still waiting when the box is gone is dropped with it.
  QMetaObject::invokeMethod(
      box,
      [box, done, total] {
        box->setMaximum(total);
        box->setValue(done);
        // Keeps only the label's first line, the original text, and replaces the count line, so
        // repeated reports do not pile up lines.
        box->setLabelText(box->labelText().section('\n', 0, 0) +
                          QStringLiteral("\n%1 of %2 Steps Taken Back").arg(done).arg(total));
      },
      Qt::QueuedConnection);
}

}  // namespace lx::gui
