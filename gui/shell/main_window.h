// CMainFrame: the desktop program's main window — ribbon, status bar, the
// folder navigation pane, the log and preview panes, and the two views.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "common/command_table.h"
#include "rename_view/rename_view_host.h"
#include "shell/main_frame_commands.h"
#include "shell/visual_styles.h"

class QAction;
class QActionGroup;
class QDockWidget;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace lx {
class CUpdateCheck;
class CLorvexandrinEngine;
class DeviceEventSource;
class DeviceNotifications;
class Prompts;
}  // namespace lx

namespace lx::gui {

class CRibbonBar;
class COutputWnd;
class CLorvexandrinShellTreeCtrl;
class CRenameViewPage;
class CDetailsViewPage;
class DeviceBrowser;

class CMainFrame : public QMainWindow, public RenameViewHost {
  Q_OBJECT

 public:
  CMainFrame(CLorvexandrinEngine& engine, Prompts& prompts, DeviceBrowser& devices, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CRibbonBar* Ribbon() const { return ribbon_; }
  COutputWnd* OutputPane() const { return output_; }
  QDockWidget* PreviewPane() const { return preview_; }
  QDockWidget* NavigationPane() const { return navigation_; }
  CLorvexandrinShellTreeCtrl* FolderTree() const { return tree_; }
  CRenameViewPage* RenameView() const { return renameView_; }
  CDetailsViewPage* DetailsView() const { return detailsView_; }
  QWidget* ActiveView() const;
  QAction* Command(FrameCommand id) const { return commands_.Get(id); }
  const CommandTable<FrameCommand>& Commands() const { return commands_; }
  QToolButton* DatabasePane() const { return databasePane_; }

  // main_frame_online.cpp: the online services and the first contact.
  // The update dialog with the automatic check's result; its check box is then stored.
  void ShowStartupUpdate(const CUpdateCheck& check);
  void CheckForUpdate();
  void GiveFeedback();
  void ShowWelcome();
  // The welcome at start: once the folder being listed is read, never in the
  // middle of the read, whose event pumping would wait for the dialog to close.
  void ShowWelcomeAfterListing();
  void ShowVideoData();
  QToolButton* MessagesPane() const { return messagesPane_; }

  // Views creation: called by start-up once the frame exists.
  void AttachViews(CRenameViewPage* renameView, CDetailsViewPage* detailsView);

  // Shows the rename view again (re-listing the source when reRead) and activates "Photo Rename".
  void ShowRenameView(bool reRead);
  void ShowDetailsView();
  // What activating "Photo Details" does first: open the rename list's selected photo.
  void SetDetailsOpener(std::function<void()> opener) { detailsOpener_ = std::move(opener); }

  void SetDatabaseStatus(const QString& text);
  // What a click on the database pane shows once a database is open.
  void SetDatabaseInfoHandler(std::function<void()> handler) { databaseInfo_ = std::move(handler); }
  void SetToolTipsShown(bool shown);
  bool ToolTipsShown() const { return toolTips_; }
  void SetOutputPaneShown(bool shown);
  void SetPreviewShown(bool shown);
  bool PreviewFlag() const { return previewFlag_; }
  bool AutoRotate() const override { return autoRotate_; }
  void SetAutoRotate(bool on) override {
    autoRotate_ = on;
    UpdateCommandStates();
    emit AutoRotateChanged(on);
  }
  void ApplyVisualStyle(ApplicationLook look);
  ApplicationLook VisualStyle() const { return visualStyle_; }

  // While a list or rename run goes on, the folder tree starts no other.
  void SetListingBusy(bool busy) override { listingBusy_ = busy; }
  bool ListingBusy() const { return listingBusy_; }

  // Window placement as the "WindowPlacement" setting keeps it; a damaged text is refused.
  std::string SaveWindowPlacement();
  bool RestoreWindowPlacement(const std::string& text);

  // Refreshes the enable and check states of every command.
  void UpdateCommandStates();
  // Runs a command, as its button does.
  void RunCommand(FrameCommand id) { commands_.Run(id); }

  // Follows cameras and phones plugged in or removed; null listens to udev.
  // A source that cannot start is logged and the program goes on without it.
  bool StartDeviceNotifications(DeviceEventSource* source = nullptr);
  void StopDeviceNotifications();
  bool DeviceNotificationsActive() const { return deviceNotificationsActive_; }

  // Skips the closing window (tests close many frames).
  bool showClosingDialog = true;

 signals:
  // The rotation option was set (by its commands or its dialog): the active view shows its picture again.
  void AutoRotateChanged(bool on);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // main_frame_commands.cpp: the commands, their tips and handlers.
  void BuildCommands();
  void BuildRibbon();
  void BuildStatusBar();
  void BuildPanes();
  void OnCategoryActivated(const QString& name);
  void OpenWebPage(const std::string& pagePath);
  void InstallHelpVideoPlayer();
  void ShowAbout();
  void ShowDatabaseInfo();
  void ChooseRotation();
  // The tooltip choice of the commands, which is also stored.
  void StoreToolTipsShown(bool shown);
  void CloseSequence();
  void OnDevicesChanged();

  CLorvexandrinEngine& engine_;
  Prompts& prompts_;
  DeviceBrowser& devices_;
  CRibbonBar* ribbon_ = nullptr;
  COutputWnd* output_ = nullptr;
  QDockWidget* preview_ = nullptr;
  QDockWidget* navigation_ = nullptr;
  CLorvexandrinShellTreeCtrl* tree_ = nullptr;
  QStackedWidget* views_ = nullptr;
  CRenameViewPage* renameView_ = nullptr;
  CDetailsViewPage* detailsView_ = nullptr;
  CommandTable<FrameCommand> commands_{this, [this] { UpdateCommandStates(); }};
  QActionGroup* styles_ = nullptr;
  QLabel* linkPane_ = nullptr;
  QToolButton* databasePane_ = nullptr;
  QToolButton* aboutPane_ = nullptr;
  QToolButton* messagesPane_ = nullptr;
  bool toolTips_ = true;
  bool outputShown_ = true;
  bool previewFlag_ = true;
  bool autoRotate_ = true;
  bool closing_ = false;
  bool listingBusy_ = false;
  ApplicationLook visualStyle_ = ApplicationLook::Aqua;
  QString desktopStyle_;
  std::function<void()> databaseInfo_;
  std::function<void()> detailsOpener_;
  std::unique_ptr<DeviceEventSource> ownDeviceSource_;
  std::unique_ptr<DeviceNotifications> deviceNotifications_;
  bool deviceNotificationsActive_ = false;
};

}  // namespace lx::gui
