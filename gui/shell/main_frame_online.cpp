// The main window's online services and first contact: the update dialog
// (by hand and after the automatic check), feedback, help videos, the video
// data and the welcome dialog.
#include <QPointer>

#include "base/prompts.h"
#include "common/lorvexandrin_base_dlg.h"
#include "common/modal_hook.h"
#include "dialogs/app/lx_welcome_dlg.h"
#include "dialogs/online/load_cache_file_dlg.h"
#include "dialogs/online/send_feedback_dlg.h"
#include "dialogs/online/show_vhf_data_dlg.h"
#include "dialogs/online/update_check_dlg.h"
#include "engine/engine.h"
#include "online/video_help.h"
#include "rename_view/rename_file_view.h"
#include "shell/views.h"
#include "shell/main_window.h"
#include "storage/settings_store.h"
#include "storage/user_settings.h"

namespace lx::gui {

void CMainFrame::InstallHelpVideoPlayer() {
  SetHelpVideoPlayer([frame = QPointer<CMainFrame>(this)](QWidget* parent, const std::string& name) {
    if (frame) RunHelpVideo(frame->engine_.Settings(), frame->prompts_, name, parent);
  });
}

void CMainFrame::ShowStartupUpdate(const CUpdateCheck& check) {
  CUpdateCheckDlg dialog(engine_.Settings(), prompts_, false, this);
  dialog.ShowResult(check);
  ExecModal(dialog);
  user_settings::SetNoUpdateCheck(engine_.Settings(), dialog.DoNotCheck());
}

void CMainFrame::CheckForUpdate() {
  CUpdateCheckDlg dialog(engine_.Settings(), prompts_, true, this);
  ExecModal(dialog);
  // The box is the user's answer here too, as after the automatic check.
  user_settings::SetNoUpdateCheck(engine_.Settings(), dialog.DoNotCheck());
}

void CMainFrame::GiveFeedback() { RunFeedbackDialog(engine_.Settings(), prompts_, 1, {}, 0, this); }

void CMainFrame::ShowWelcome() {
  CLXWelcomeDlg dialog(engine_.Settings(), this);
  connect(&dialog, &CLXWelcomeDlg::ShowVideoData, this, &CMainFrame::ShowVideoData);
  ExecModal(dialog);
}

void CMainFrame::ShowWelcomeAfterListing() {
  CRenameFileView* view = renameView_ ? renameView_->RenameView() : nullptr;
  if (view && view->ListRunPending()) {
    // Queued: the dialog opens once the run has returned to the event loop.
    connect(view, &CRenameFileView::ListRunEnded, this, &CMainFrame::ShowWelcomeAfterListing,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    return;
  }
  ShowWelcome();
}

void CMainFrame::ShowVideoData() {
  CShowVHFDataDlg dialog(engine_.Settings(), ProgramVideoTable(), this);
  ExecModal(dialog);
}

}  // namespace lx::gui
