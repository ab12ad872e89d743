/*
 * Builds and starts the program's window. The constructor makes the settings store, the engine and
 * the SQLite object. InitInstance then creates the prompts, the main frame and the log sinks, and
 * checks the database folder; it returns false when that step says to stop. It then shows a splash
 * while CreateViews hooks up the rename and details views, and finally restores the window, offers
 * recovery and lists the source. The update check and the video data refresh run in the
 * background, each with its own SettingsStore and DeferredPrompts, and show their kept messages
 * through activePrompts_ once they finish.
 */
#include "shell/app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include "base/log.h"
#include "base/prompts.h"
#include "base/version.h"
#include "common/background_task.h"
#include "details_view/details_view_hookup.h"
#include "devices/portable_device_backend.h"
#include "dialogs/app/select_path_dlg.h"
#include "dialogs/online/deferred_prompts.h"
#include "engine/engine.h"
#include "online/update_check.h"
#include "online/video_help.h"
#include "platform/paths.h"
#include "rename/journal/recovery_request.h"
#include "rename/list/source_tree.h"
#include "rename_view/rename_file_view.h"
#include "rename_view/rename_view_hookup.h"
#include "shell/device_browser.h"
#include "shell/gui_prompts.h"
#include "shell/main_window.h"
#include "shell/output_wnd.h"
#include "shell/shell_tree.h"
#include "shell/splash.h"
#include "shell/views.h"
#include "storage/database.h"
#include "storage/picture_counter.h"
#include "storage/settings_store.h"
#include "storage/sqlite.h"
#include "storage/user_settings.h"

namespace lx::gui {

// The engine takes the settings store by reference, so the store is made first. The stderr sink is
// attached only when the options ask for it.
CLorvexandrinApp::CLorvexandrinApp(StartupOptions options) : options_(std::move(options)) {
  settings_ = std::make_unique<SettingsStore>(SettingsStore::ForCurrentUser());
  engine_ = std::make_unique<CLorvexandrinEngine>(*settings_);
  sqlite_ = std::make_unique<CSQLite>();
  settings_->CreateSettingsBranch();
  if (options_.logStderr) {
    stderrSink_ = std::make_unique<StderrLogSink>();
    attached_.push_back(std::make_unique<ScopedLogSink>(*stderrSink_));
  }
}

CLorvexandrinApp::~CLorvexandrinApp() {
  // Detach the sinks before the pane they write to goes.
  attached_.clear();
  // splash_ is null once InitInstance has closed the splash, and deleting null does nothing.
  delete splash_;
  frame_.reset();
  database_.reset();
}

void CLorvexandrinApp::StartAutomaticUpdateCheck() {
  // A second call, for example from another splash tick, starts no second check while the first
  // object exists.
  if (automaticCheck_) return;
  // The worker reads and writes the settings files through its own store.
  auto store = std::make_shared<SettingsStore>(settings_->RootFolder());
  // The lambdas hold the store and the DeferredPrompts, so both outlive the worker that writes
  // through them.
  auto deferred = std::make_shared<DeferredPrompts>();
  automaticCheck_ = std::make_shared<CUpdateCheck>(*store, deferred.get());
  auto check = automaticCheck_;
  RunInBackground(
      this, [store, deferred, check] { check->Check(kUpdateUrlResource, false); },
      [this, store, deferred] {
        automaticCheckDone_ = true;
        // Messages the worker kept instead of showing are shown here, through whichever prompts
        // are active.
        deferred->ShowKept(*activePrompts_);
        // Before the end of start-up the dialog waits for its place in the sequence.
        if (startupComplete_ && automaticCheck_->status == 1) frame_->ShowStartupUpdate(*automaticCheck_);
      });
}

void CLorvexandrinApp::StartVideoDataRefresh() {
  auto store = std::make_shared<SettingsStore>(settings_->RootFolder());
  auto deferred = std::make_shared<DeferredPrompts>();
  // The worker fills a private table; the program's table is assigned only in the completion
  // callback.
  auto table = std::make_shared<VideoTable>();
  RunInBackground(
      this,
      [store, deferred, table] {
        // Without the site's address only the local list is read.
        if (user_settings::WebSiteUrl(*store).empty())
          LoadVideoFileData(VideoDataFilePath(*store), *table, deferred.get());
        else
          RefreshVideoData(*store, *table, deferred.get());
      },
      [this, deferred, table] {
        ProgramVideoTable() = *table;
        deferred->ShowKept(*activePrompts_);
      });
}

void CLorvexandrinApp::Wait(int ms) {
  QElapsedTimer timer;
  timer.start();
  // Keeps events flowing while it waits: each round processes events for up to 10 ms, then sleeps
  // 5 ms. A value of 0 or less returns at once.
  while (timer.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

void CLorvexandrinApp::SplashStatus(const QString& text) {
  // Every step is recorded, even before the splash exists or after it is deleted.
  splashSteps_ << text;
  if (splash_) splash_->SetStatus(text);
  QApplication::processEvents();
}

bool CLorvexandrinApp::InitInstance() {
  // Window and docking layout never survive a restart; only the placement does.
  settings_->DeleteRegTree(kWorkspaceKey);

  DeviceBrowser* devices = options_.devices;
  // Without a browser in the options, the app makes and owns a WPD browser.
  if (!devices) {
    ownDevices_ = std::make_unique<WpdDeviceBrowser>(DefaultPortableDeviceBackend());
    devices = ownDevices_.get();
  }
  prompts_ = std::make_unique<GuiPrompts>(*settings_, engine_.get());
  // Prompts given in the options replace the GUI prompts for every user question, but prompts_ is
  // still built because it gets the frame as parent and, later, the database.
  activePrompts_ = options_.prompts ? options_.prompts : prompts_.get();
  frame_ = std::make_unique<CMainFrame>(*engine_, *activePrompts_, *devices);
  prompts_->SetParent(frame_.get());
  // Made only after the frame, whose output pane this sink writes to.
  paneSink_ = std::make_unique<OutputPaneLogSink>(frame_->OutputPane());
  attached_.push_back(std::make_unique<ScopedLogSink>(*paneSink_));
  engine_->LoadEngineSettings(true);
  StartVideoDataRefresh();
  // The source folder is set in the engine here, before the database check, so the first listing
  // uses it.
  TakeOpenPath();

  frame_->SetToolTipsShown(user_settings::ShowToolTips(*settings_));
  frame_->hide();

  DatabaseFolderChooser chooser = options_.chooseDatabaseFolder;
  if (!chooser) {
    // The default chooser creates the data folder and asks for a folder; a cancel or an empty
    // choice returns false.
    chooser = [this](std::string& folder) {
      // The user's data folder, where the default folder goes; made on a new account.
      const std::string start = DataHome();
      CreateFolderTree(start);
      CSelectPathDlg dialog(QString::fromStdString(start), frame_.get());
      if (dialog.exec() != QDialog::Accepted || dialog.SelectedFolder().isEmpty()) return false;
      folder = dialog.SelectedFolder().toStdString();
      return true;
    };
  }
  sqlite_->SetPrompts(activePrompts_);
  database_ = std::make_unique<LorvexandrinDatabase>(*sqlite_, *settings_, *activePrompts_);
  DatabaseStepResult database = CheckDatabasePathStep(*engine_, *database_, chooser);
  // The info handler is set whenever the database is usable, even on a run that stops on the next
  // line.
  if (database.databaseUsable) frame_->SetDatabaseInfoHandler([this] { database_->ShowDatabaseInfo(); });
  if (!database.keepRunning) return false;
  if (!database.statusText.empty()) frame_->SetDatabaseStatus(QString::fromStdString(database.statusText));

  splash_ = new CSplashScreenDlg;
  splash_->countdown = options_.splashCountdown;
  splash_->SetFirstTickAction([this] { StartAutomaticUpdateCheck(); });
  if (QScreen* screen = QApplication::primaryScreen())
    splash_->move(screen->availableGeometry().center() - splash_->rect().center());
  splash_->show();
  splash_->repaint();
  emit SplashShown(splash_);
  SplashStatus(QStringLiteral("Creating %1 Framework ...").arg(QString::fromUtf8(kAppTitle)));

  const bool viewsCreated = CreateViews();
  if (viewsCreated) {
    SplashStatus(QStringLiteral("Terminating Application Startup ..."));
    // Each round sleeps 25 ms after processing events, so a countdown of 40 keeps the splash up
    // for about one second.
    while (splash_->countdown > 0) {
      --splash_->countdown;
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(25);
    }
  }
  splash_->close();
  delete splash_;
  splash_ = nullptr;

  // Shows the update dialog when the check finished during the splash. Otherwise the check's own
  // completion shows it, since startupComplete_ is set just below.
  if (automaticCheckDone_ && automaticCheck_->status == 1) frame_->ShowStartupUpdate(*automaticCheck_);

  startupComplete_ = true;
  const std::string placement = user_settings::WindowPlacement(*settings_);
  frame_->RestoreWindowPlacement(placement);
  // Without udev (a container, a sandbox) this only logs: devices are then
  // found when the folder tree is opened.
  frame_->StartDeviceNotifications(options_.deviceEvents);
  // Asked before the listing starts, so the file given on the command line is selected once its
  // folder is read.
  if (CRenameViewPage* page = frame_->RenameView(); page && !openFile_.isEmpty())
    if (CRenameFileView* view = page->RenameView()) view->SelectAfterRead(openFile_.toStdString());
  frame_->show();
  // A run that a crash cut short is finished (or left, when the user says so)
  // before the source is listed, so the list shows the files as they end up.
  if (OfferRecovery(*settings_, *activePrompts_).accepted)
    engine_->SetPictureCounter(static_cast<int>(GetPictureCounter(*settings_)));
  frame_->ShowRenameView(true);
  ShowOpenedPath();
  // The welcome screen comes after a delay, giving the first listing time to start.
  if (options_.welcomeAtStart && user_settings::ShowWelcomeScreen(*settings_))
    QTimer::singleShot(options_.welcomeDelayMs, frame_.get(), &CMainFrame::ShowWelcomeAfterListing);
  return true;
}

bool CLorvexandrinApp::TakeOpenPath() {
  // Returns true only when a source folder was selected. For a file, its folder is listed and its
  // name is kept for selection. For a path that does not exist, only a log line is written and the
  // last source stays.
  if (options_.openPath.isEmpty()) return false;
  const QFileInfo info(options_.openPath);
  if (info.isDir()) {
    openFolder_ = info.absoluteFilePath();
  } else if (info.isFile()) {
    openFolder_ = info.absolutePath();
    openFile_ = info.fileName();
  } else {
    LogFormat("Unable to Find '%s' !!! The Last Source Folder is Listed ...", options_.openPath.toStdString().c_str());
    return false;
  }
  SelectFolderSource(*engine_, openFolder_.toStdString());
  return true;
}

void CLorvexandrinApp::ShowOpenedPath() {
  // Expands, selects and scrolls to the opened folder in the tree.
  if (openFolder_.isEmpty()) return;
  CLorvexandrinShellTreeCtrl* tree = frame_->FolderTree();
  QTreeWidgetItem* item = tree->FindFolderItem(openFolder_);
  if (!item) return;  // a folder the tree does not show (a hidden one): listed all the same
  item->setExpanded(true);
  tree->setCurrentItem(item);
  tree->scrollToItem(item);
}

bool CLorvexandrinApp::CreateViews() {
  SplashStatus(QStringLiteral("Creating Lorvexandrin Views ..."));
  auto* renameView = new CRenameViewPage(*engine_);
  auto* detailsView = new CDetailsViewPage;
  SplashStatus(QStringLiteral("Initializing Lorvexandrin View ..."));
  Wait(options_.viewStepWaitMs);
  SplashStatus(QStringLiteral("Initializing File Renaming View ..."));
  // The frame receives the pages before the rename hookup adds its commands to the frame's ribbon.
  // The details view is hooked up after it because it takes the rename file view.
  frame_->AttachViews(renameView, detailsView);
  CRenameFileView* renameFileView = AttachRenameView(*frame_, *renameView, *engine_, *sqlite_, *activePrompts_);
  AttachDetailsView(*frame_, *detailsView, renameFileView, *engine_);
  if (prompts_) prompts_->SetDatabase(sqlite_.get());
  // Each page gets its initial update only after its hookup. The waits between steps let the
  // splash show each status.
  renameView->OnInitialUpdate();
  Wait(options_.viewStepWaitMs);
  SplashStatus(QStringLiteral("Initializing File Data View ..."));
  detailsView->OnInitialUpdate();
  Wait(options_.viewStepWaitMs);
  SplashStatus(QStringLiteral("Updating Initial File Renaming View ..."));
  LogFormat("%s StartUp successful ..", kAppTitle);
  // Grows the window to at least 1200 x 850 and never shrinks it.
  const QSize size = frame_->size().expandedTo(QSize(1200, 850));
  frame_->resize(size);
  return true;
}

}  // namespace lx::gui
