// The main window's commands, one row each: text, icon, tip, what it does and
// when it is enabled or checked.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QStatusBar>

#include "base/prompts.h"
#include "base/version.h"
#include "common/app_titles.h"
#include "common/modal_hook.h"
#include "common/web_page.h"
#include "dialogs/app/about_box.h"
#include "dialogs/app/update_img_rotation_dlg.h"
#include "engine/engine.h"
#include "shell/database_step.h"
#include "shell/main_window.h"
#include "shell/output_wnd.h"
#include "shell/views.h"
#include "shell/visual_styles.h"
#include "storage/settings_store.h"
#include "storage/user_settings.h"

namespace lx::gui {

// Builds every row of the command table in one AddAll call, then groups the five style commands.
// The small factories below stamp out rows that differ only by id, video file or style. For the
// status bar, the output pane and the tooltips, the toggle, show and hide rows share one state
// test. As a result the toggle is checked exactly when Hide is enabled and Show is disabled.
void CMainFrame::BuildCommands() {
  using C = FrameCommand;
  using Row = CommandSpec<FrameCommand>;
  // Appended only to the tips of the status bar and output pane toggles.
  const QString hint = QStringLiteral(
      "\n\nHint: \nClicking on the small triangle near by the Button text triggers a dropdown Menu from where the "
      "Visibility Status can be selected directly...");
  auto helpVideo = [this](C id, const char* video) {
    // Every help-video row has the same text, icon and tip; only the id and the file handed to
    // PlayHelpVideo change. The video pointer is captured by value, so it must outlive the window,
    // as the string literals passed below do.
    return Row(id, "Visual Help")
        .Icon(BundledLook("help-contents", "about"))
        .Runs([this, video] { PlayHelpVideo(this, video); })
        .Tip(QStringLiteral("\n\nPlay the Help Video of this Ribbon Category."));
  };
  auto look = [this](C id, const char* text, ApplicationLook style) {
    // Each style row is checked while visualStyle_ equals its own style, and running the row
    // applies that style.
    return Row(id, text).Runs([this, style] { ApplyVisualStyle(style); }).CheckedWhen([this, style] {
      return visualStyle_ == style;
    });
  };
  // Read live from the status bar widget rather than from a stored flag, unlike the output pane
  // and tooltip rows, which read outputShown_ and toolTips_.
  auto statusShown = [this] { return !statusBar()->isHidden(); };
  // Image Preview is enabled except while the details view is the active view; with no details
  // view it is always enabled. AutoRotate and KeepOrientation test opposite values of autoRotate_,
  // so exactly one of them shows checked.
  commands_.AddAll({
      Row(C::Exit, "Exit")
          .Icon(BundledLook("application-exit", "exit"))
          .Runs([this] { close(); })
          .Shortcut(QKeySequence::Quit),
      Row(C::Close, "Close Lorvexandrin")
          .Icon(BundledLook("window-close", "close"))
          .Runs([this] {
            // The wait cursor covers the time close() takes. It is restored after close() returns,
            // whether or not the window actually closed.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            close();
            QApplication::restoreOverrideCursor();
          })
          .Tip(QStringLiteral("\n\nClose %1.").arg(AppTitle())),
      Row(C::About, "About Lorvexandrin 4.1")
          .Icon(BundledLook("help-about", "about"))
          .Runs([this] { ShowAbout(); })
          .Tip(QStringLiteral("\n\nGive Information about %1 Release.").arg(FullTitle()),
               QStringLiteral("About %1").arg(FullTitle())),
      Row(C::WebPage, "Lorvexandrin on Quorin")
          .Icon(BundledLook("applications-internet", "web"))
          .Runs([this] { OpenWebPage(kProductPagePath); })
          .Tip(QStringLiteral("\n\nOpen your Web Browser on the Lorvexandrin Page of the Quorin Web Site.")),
      Row(C::CheckUpdate, "Check for Update")
          .Icon(BundledLook("system-software-update", "web"))
          .Runs([this] { CheckForUpdate(); })
          .Tip(QStringLiteral("\n\nForce the Check for an Update on the Quorin Web Site.") +
                   QStringLiteral("\n\nNote:") +
                   QStringLiteral("\nExcept if Explicitely disabled, %1 checks itself for existing update once a "
                                  "month...")
                       .arg(AppTitle()),
               QStringLiteral("Check for Lorvexandrin Update")),
      Row(C::DonationPage, "Donate to Quorin").Icon(BundledLook("emblem-favorite", "web")).Runs([this] {
        // Uses the same helper as the WebPage row, with the donation path, and has no tip.
        OpenWebPage(kDonationPagePath);
      }),
      Row(C::Feedback, "Give Feedback and Support")
          .Icon(BundledLook("mail-send", "messages"))
          .Runs([this] { GiveFeedback(); })
          .Tip(QStringLiteral("\n\nSend your Feedback or a Support Request to Quorin by Mail.")),
      helpVideo(C::VisualHelpHome, "Lorvexandrin40_RibbonHome.flv"),
      helpVideo(C::VisualHelpRename, "Lorvexandrin40_RibbonRename.flv"),
      helpVideo(C::VisualHelpDetails, "Lorvexandrin40_RibbonDetails.flv"),
      helpVideo(C::VisualHelpOptions, "Lorvexandrin40_RibbonOptions.flv"),
      helpVideo(C::VisualHelpView, "Lorvexandrin40_RibbonView.flv"),
      Row(C::VisualHelpData, "Visual Help Files Data")
          .Icon(BundledLook("folder-videos", "about"))
          .Runs([this] { ShowVideoData(); })
          .Tip(QStringLiteral("\n\nShow which Help Videos the Web Site offers and which are Ready in the Cache.")),
      Row(C::StatusBarToggle, "Status  Bar Display")
          .Icon(BundledLook(nullptr, "status_bar"))
          .Runs([this] { statusBar()->setVisible(statusBar()->isHidden()); })
          .CheckedWhen(statusShown)
          .Tip(QStringLiteral("\n\nToggle the Visibility Flag of the Status Bar (at the Bottom of the Application "
                              "Window).") +
                   hint,
               QStringLiteral("Toggle Status Bar Visibility")),
      Row(C::StatusBarShow, "Show the Status bar")
          .Icon(BundledLook(nullptr, "status_bar"))
          .Runs([this] { statusBar()->show(); })
          .EnabledWhen([statusShown] { return !statusShown(); }),
      Row(C::StatusBarHide, "Hide the Status Bar")
          .Icon(BundledLook(nullptr, "status_bar"))
          .Runs([this] { statusBar()->hide(); })
          .EnabledWhen(statusShown),
      Row(C::OutputPaneToggle, "Output Pane Display")
          .Icon(BundledLook(nullptr, "output_pane"))
          .Runs([this] { SetOutputPaneShown(!outputShown_); })
          .CheckedWhen([this] { return outputShown_; })
          .Tip(QStringLiteral("\n\nToggle the Visibility Flag of the Output Pane (at the Bottom of the Application "
                              "Window).") +
                   hint,
               QStringLiteral("Toggle Output Pane Visibility")),
      Row(C::OutputPaneShow, "Show the Output Pane")
          .Icon(BundledLook(nullptr, "output_pane"))
          .Runs([this] { SetOutputPaneShown(true); })
          .EnabledWhen([this] { return !outputShown_; }),
      Row(C::OutputPaneHide, "Hide the Output Pane")
          .Icon(BundledLook(nullptr, "output_pane"))
          .Runs([this] { SetOutputPaneShown(false); })
          .EnabledWhen([this] { return outputShown_; }),
      Row(C::ToolTipsToggle, "Help ToolTip Display")
          .Icon(BundledLook(nullptr, "tooltips"))
          .Runs([this] { StoreToolTipsShown(!toolTips_); })
          .CheckedWhen([this] { return toolTips_; })
          .Tip(QStringLiteral("\n\nShow or Hide these Information ToolTips.")),
      Row(C::ToolTipsShow, "Show Information ToolTips")
          .Icon(BundledLook(nullptr, "tooltips"))
          .Runs([this] { StoreToolTipsShown(true); })
          .EnabledWhen([this] { return !toolTips_; }),
      Row(C::ToolTipsHide, "Hide Information ToolTips")
          .Icon(BundledLook(nullptr, "tooltips"))
          .Runs([this] { StoreToolTipsShown(false); })
          .EnabledWhen([this] { return toolTips_; }),
      Row(C::ResetLog, "Reset Quorin Log")
          .Icon(BundledLook("edit-clear", "reset_log"))
          .Runs([this] { output_->ResetLog(); })
          .Tip(QStringLiteral("\n\nRemove every Line of the Application Log.")),
      Row(C::ImagePreview, "Image Preview")
          .Icon(BundledLook("image-x-generic", "preview"))
          .Runs([this] { SetPreviewShown(!previewFlag_); })
          .EnabledWhen([this] { return !detailsView_ || ActiveView() != detailsView_; })
          .CheckedWhen([this] { return previewFlag_; })
          .Tip(QStringLiteral("\n\nClick on this Button to Toggle the Display of Preview of the Selected Image."
                              "\n\nHint: \nDouble-click on the File in the File List to Switch to Detailed Image "
                              "View.")),
      Row(C::RotateImageView, "Rotate Image View")
          .Icon(BundledLook("object-rotate-right", "rotate"))
          .Runs([this] { ChooseRotation(); })
          .Tip(QStringLiteral("\n\nClick on this Button to Select how %1 Handle Image Rotation.").arg(AppTitle())),
      Row(C::AutoRotate, "Automatically based on Exif")
          .Icon(BundledLook(nullptr, "rotate"))
          .Runs([this] { SetAutoRotate(true); })
          .CheckedWhen([this] { return autoRotate_; }),
      Row(C::KeepOrientation, "Keep Orientation")
          .Icon(BundledLook(nullptr, "keep_orientation"))
          .Runs([this] { SetAutoRotate(false); })
          .CheckedWhen([this] { return !autoRotate_; }),
      look(C::StyleBlue, "Office 2007 (&Blue Style)", ApplicationLook::Blue),
      look(C::StyleBlack, "Office 2007 (B&lack Style)", ApplicationLook::Black),
      look(C::StyleSilver, "Office 2007 (&Silver Style)", ApplicationLook::Silver),
      look(C::StyleAqua, "Office 2007 (&Aqua Style)", ApplicationLook::Aqua),
      look(C::StyleDesktop, "Win&dows 7", ApplicationLook::Desktop),
  });
  // Parented to the window, which owns it. A QActionGroup is exclusive by default, so checking one
  // style unchecks the others.
  styles_ = new QActionGroup(this);
  // Runs after AddAll, which makes the actions these ids look up.
  for (C id : {C::StyleBlue, C::StyleBlack, C::StyleSilver, C::StyleAqua, C::StyleDesktop})
    styles_->addAction(Command(id));
}

// Delegates entirely to commands_, which holds the rows built in BuildCommands.
void CMainFrame::UpdateCommandStates() { commands_.Refresh(); }

void CMainFrame::StoreToolTipsShown(bool shown) {
  // Applies the change to the window first, then stores it in the user settings as well.
  SetToolTipsShown(shown);
  user_settings::SetShowToolTips(engine_.Settings(), shown);
}

// Passes the engine's settings and the window's prompts_ to the shared helper of the same name in
// lx::gui.
void CMainFrame::OpenWebPage(const std::string& pagePath) { gui::OpenWebPage(engine_.Settings(), prompts_, pagePath); }

void CMainFrame::ShowAbout() { ShowAboutBox(engine_.Settings(), this); }

void CMainFrame::ShowDatabaseInfo() {
  // A databaseInfo_ callback, when set, replaces the built-in box entirely.
  if (databaseInfo_) {
    databaseInfo_();
    return;
  }
  RichTextRequest request;
  request.title = "Quorin Lorvexandrin Database Information";
  // The RTF body names the database file and tells whether it exists. The box's answer is ignored.
  request.body = DatabaseInfoBody(engine_);
  prompts_.RichTextMessage(request);
}

void CMainFrame::ChooseRotation() {
  // The dialog opens on the current autoRotate_. Only an accepted dialog changes the mode, so
  // cancelling keeps it.
  CUpdateImgRotationDlg dialog(autoRotate_, this);
  if (ExecModal(dialog) == QDialog::Accepted) SetAutoRotate(dialog.AutoRotate());
}

}  // namespace lx::gui
