/*
 * Builds and runs the program's main window. The constructor creates the stacked central views,
 * then the command table, ribbon, status bar and dock panes in that order, applies a visual style
 * and selects the "Photo Rename" tab. A tab change on the ribbon comes back through
 * OnCategoryActivated, which swaps the rename and details views. ShowRenameView and
 * ShowDetailsView move the ribbon back to the matching tab with its signals blocked. Each pane and
 * option setter stores a flag, updates the widget and calls UpdateCommandStates. Device
 * notifications post rescans to this thread, and CloseSequence stops them, shows the closing
 * window and saves the placement before the window closes.
 */
#include "shell/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "base/prompts.h"
#include "base/version.h"
#include "common/app_titles.h"
#include "common/command_table.h"
#include "common/icons.h"
#include "common/information_tips.h"
#include "common/message_boxes.h"
#include "common/web_page.h"
#include "devices/device_notifications.h"
#include "engine/engine.h"
#include "engine/window_placement.h"
#include "rename_view/rename_file_view.h"
#include "shell/database_step.h"
#include "shell/output_wnd.h"
#include "shell/ribbon.h"
#include "shell/shell_tree.h"
#include "shell/splash.h"
#include "shell/views.h"
#include "shell/visual_styles.h"
#include "storage/settings_store.h"
#include "storage/user_settings.h"

namespace lx::gui {

namespace {

// Least width of the navigation and preview docks, in pixels.
constexpr int kPaneMinimum = 250;
// Least window size, also the floor that RestoreWindowPlacement raises a stored size to.
constexpr int kWindowMinWidth = 1100;
constexpr int kWindowMinHeight = 800;
}  // namespace

// The engine, prompts and device browser are held by reference, so each must outlive the frame.
CMainFrame::CMainFrame(CLorvexandrinEngine& engine, Prompts& prompts, DeviceBrowser& devices, QWidget* parent)
    : QMainWindow(parent), engine_(engine), prompts_(prompts), devices_(devices) {
  InitResources();
  setObjectName("CMainFrame");
  setWindowTitle(AppTitle());
  setWindowIcon(CommandIcon(nullptr, "lorvexandrin"));
  setMinimumSize(kWindowMinWidth, kWindowMinHeight);
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
  // The desktop style's name is kept so that ApplyVisualStyle can pass it on with every look it
  // applies.
  desktopStyle_ = QApplication::style() ? QApplication::style()->name() : QString();

  // The visual style: every start begins with the default look.
  std::uint32_t look = static_cast<std::uint32_t>(ApplicationLook::Aqua);
  // A look that can be read from the settings is used; if the read fails, the look is Aqua.
  if (!user_settings::ApplicationLook(engine_.Settings(), look)) look = static_cast<std::uint32_t>(ApplicationLook::Aqua);

  // The two views go into this stack later, through AttachViews; until then ActiveView returns
  // null.
  views_ = new QStackedWidget(this);
  views_->setMinimumWidth(600);
  setCentralWidget(views_);

  // BuildRibbon looks up commands through Command(id) and reads the actions of styles_, so
  // BuildCommands runs before it.
  BuildCommands();
  InstallHelpVideoPlayer();
  BuildRibbon();
  BuildStatusBar();
  BuildPanes();
  // Runs after the ribbon and panes exist, because ApplyVisualStyle ends in UpdateCommandStates.
  ApplyVisualStyle(LookFromNumber(look));
  // The ribbon's CategoryActivated signal is already connected here. Before AttachViews,
  // ActiveView and detailsView_ are both null, so OnCategoryActivated calls ShowRenameView(false),
  // which returns at once on a null rename view.
  ribbon_->ActivateCategory(QStringLiteral("Photo Rename"));
  UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
  // Its threads post to this object: they end before it goes.
  StopDeviceNotifications();
  // The panes outlive this object's own destructor; their signals must not reach it.
  if (output_) output_->disconnect(this);
  if (ribbon_) ribbon_->disconnect(this);
  if (tree_) tree_->disconnect(this);
}

void CMainFrame::BuildRibbon() {
  ribbon_ = new CRibbonBar(this);
  setMenuWidget(ribbon_);

  using C = FrameCommand;
  // Gives a ribbon button a drop-down of extra commands: MenuButtonPopup runs the button's own
  // action on a click and opens the menu only from its arrow.
  auto dropdown = [this](QToolButton* button, std::initializer_list<FrameCommand> ids) {
    auto* menu = new QMenu(button);
    for (FrameCommand id : ids) menu->addAction(Command(id));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
  };

  const int home = ribbon_->AddCategory(QStringLiteral("Home"));
  CRibbonGroup* app = ribbon_->AddGroup(home, QStringLiteral("Application"));
  app->AddLarge(Command(C::Close));
  app->AddSmall(Command(C::Exit));
  app->AddSmall(Command(C::ResetLog));
  CRibbonGroup* homePanes = ribbon_->AddGroup(home, QStringLiteral("Display"));
  homePanes->AddLarge(Command(C::ImagePreview));
  // The same output-pane toggle action also gets a button on the View tab, so one action drives
  // two buttons.
  dropdown(homePanes->AddLarge(Command(C::OutputPaneToggle)), {C::OutputPaneShow, C::OutputPaneHide});
  CRibbonGroup* help = ribbon_->AddGroup(home, QStringLiteral("Information"));
  dropdown(help->AddLarge(Command(C::ToolTipsToggle)), {C::ToolTipsShow, C::ToolTipsHide});
  ribbon_->AddGroup(home, QStringLiteral("Help"))->AddLarge(Command(C::VisualHelpHome));
  ribbon_->FinishCategory(home);

  // The rename view puts its commands here; the preview and log commands are on
  // Home and View, which leaves this busiest tab room for whole labels.
  // Its "Visual Help" goes in with them, where it takes no room of its own.
  const int rename = ribbon_->AddCategory(QStringLiteral("Photo Rename"));
  // This tab is finished empty: AddGroup puts the groups added later before the closing stretch.
  ribbon_->FinishCategory(rename);

  const int details = ribbon_->AddCategory(QStringLiteral("Photo Details"));
  CRibbonGroup* orientation = ribbon_->AddGroup(details, QStringLiteral("Image Orientation"));
  orientation->AddLarge(Command(C::RotateImageView));
  orientation->AddSmall(Command(C::AutoRotate));
  orientation->AddSmall(Command(C::KeepOrientation));
  ribbon_->AddGroup(details, QStringLiteral("Help"))->AddLarge(Command(C::VisualHelpDetails));
  ribbon_->FinishCategory(details);

  // The rename view puts its options here (the rotation choices are on Photo Details).
  const int options = ribbon_->AddCategory(QStringLiteral("Options"));
  ribbon_->AddGroup(options, QStringLiteral("Help"))->AddLarge(Command(C::VisualHelpOptions));
  ribbon_->FinishCategory(options);

  // The preview and log commands are on Home, leaving room for the view's display choices.
  const int view = ribbon_->AddCategory(QStringLiteral("View"));
  CRibbonGroup* panes = ribbon_->AddGroup(view, QStringLiteral("Panes"));
  dropdown(panes->AddLarge(Command(C::StatusBarToggle)), {C::StatusBarShow, C::StatusBarHide});
  dropdown(panes->AddLarge(Command(C::OutputPaneToggle)), {C::OutputPaneShow, C::OutputPaneHide});
  CRibbonGroup* look = ribbon_->AddGroup(view, QStringLiteral("Visual Style"));
  auto* styleAction = new QAction(CommandIcon("preferences-desktop-theme", "style"), QStringLiteral("Style"), this);
  styleAction->setToolTip(ToolTipHtml(QStringLiteral("Visual Style"),
                                      QStringLiteral("\n\nChoose the Colours and Look of %1.").arg(AppTitle())));
  QToolButton* styleButton = look->AddLarge(styleAction);
  auto* styleMenu = new QMenu(styleButton);
  styleMenu->addActions(styles_->actions());
  styleButton->setMenu(styleMenu);
  // InstantPopup: the style button has no action of its own, so any click opens the menu of looks.
  styleButton->setPopupMode(QToolButton::InstantPopup);
  ribbon_->AddGroup(view, QStringLiteral("Help"))->AddLarge(Command(C::VisualHelpView));
  ribbon_->FinishCategory(view);

  const int helpCat = ribbon_->AddCategory(QStringLiteral("Help"));
  CRibbonGroup* about = ribbon_->AddGroup(helpCat, QStringLiteral("Lorvexandrin"));
  about->AddLarge(Command(C::About));
  about->AddLarge(Command(C::WebPage));
  CRibbonGroup* online = ribbon_->AddGroup(helpCat, QStringLiteral("Online"));
  online->AddLarge(Command(C::CheckUpdate));
  online->AddLarge(Command(C::Feedback));
  // The four help commands renamed just below get their label after AddLarge, because AddLarge
  // sets each icon text from the action's text. This data help command keeps the label AddLarge
  // gave it.
  ribbon_->AddGroup(helpCat, QStringLiteral("Help"))->AddLarge(Command(C::VisualHelpData));
  // Every tab ends with its help; on two lines it leaves the busiest tabs room.
  for (C id : {C::VisualHelpHome, C::VisualHelpDetails, C::VisualHelpOptions, C::VisualHelpView})
    Command(id)->setIconText(QStringLiteral("Visual\nHelp"));
  ribbon_->FinishCategory(helpCat);

  // Connected last, so that creating tabs while the ribbon is built reaches no handler.
  connect(ribbon_, &CRibbonBar::CategoryActivated, this, &CMainFrame::OnCategoryActivated);
}

void CMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("StatusBar");
  linkPane_ = new QLabel(bar);
  linkPane_->setObjectName("LinkPane");
  // Opened by the program, so that a browser that does not start gets its message.
  connect(linkPane_, &QLabel::linkActivated, this, [this](const QString& url) { OpenWebAddress(url, prompts_); });
  const std::string site = user_settings::WebSiteUrl(engine_.Settings());
  if (!site.empty()) {
    const QString url = QString::fromStdString(site);
    // The address is HTML-escaped before it goes into both the link target and its shown text.
    linkPane_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
  } else {
    // With no web site in the settings, the link pane is kept but hidden.
    linkPane_->hide();
  }
  bar->addWidget(linkPane_);

  databasePane_ = new QToolButton(bar);
  databasePane_->setObjectName("DatabasePane");
  databasePane_->setAutoRaise(true);
  databasePane_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  databasePane_->setIcon(CommandIcon(nullptr, "database"));
  databasePane_->setText(QString::fromStdString(engine_.DbPath()));
  databasePane_->setToolTip(tr("Show the database information"));
  connect(databasePane_, &QToolButton::clicked, this, &CMainFrame::ShowDatabaseInfo);
  // Stretch 1 gives the database path all the width the other status widgets leave.
  bar->addWidget(databasePane_, 1);

  aboutPane_ = new QToolButton(bar);
  aboutPane_->setObjectName("AboutPane");
  aboutPane_->setAutoRaise(true);
  aboutPane_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  aboutPane_->setIcon(CommandIcon(nullptr, "about"));
  aboutPane_->setText(QStringLiteral("About ") + FullTitle());
  connect(aboutPane_, &QToolButton::clicked, this, &CMainFrame::ShowAbout);
  bar->addPermanentWidget(aboutPane_);

  messagesPane_ = new QToolButton(bar);
  messagesPane_->setText(FullTitle() + QStringLiteral(" Messages"));
  messagesPane_->setObjectName("MessagesPane");
  messagesPane_->setAutoRaise(true);
  // The messages pane opens the same welcome dialog as at start.
  connect(messagesPane_, &QToolButton::clicked, this, &CMainFrame::ShowWelcome);
  bar->addPermanentWidget(messagesPane_);
}

void CMainFrame::BuildPanes() {
  navigation_ = new QDockWidget(AppTitle(), this);
  navigation_->setObjectName("NavigationPane");
  // Only movable: this pane cannot be closed or floated, unlike the output pane.
  navigation_->setFeatures(QDockWidget::DockWidgetMovable);
  navigation_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  auto* page = new QWidget(navigation_);
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(2, 2, 2, 2);
  auto* pageTitle = new QLabel(QStringLiteral("Folders Selection"), page);
  QFont bold = pageTitle->font();
  bold.setBold(true);
  pageTitle->setFont(bold);
  pageLayout->addWidget(pageTitle);
  tree_ = new CLorvexandrinShellTreeCtrl(engine_, prompts_, devices_, page);
  // The tree asks this frame whether a list or rename run is going on before it starts one of its
  // own.
  tree_->SetBusyCheck([this] { return listingBusy_; });
  tree_->Rebuild();
  pageLayout->addWidget(tree_, 1);
  navigation_->setWidget(page);
  navigation_->setMinimumWidth(kPaneMinimum);
  addDockWidget(Qt::LeftDockWidgetArea, navigation_);
  connect(tree_, &CLorvexandrinShellTreeCtrl::SourceSelected, this, [this] {
    // The busy flag is cleared before the rename view is shown again and re-reads the new source.
    listingBusy_ = false;
    ShowRenameView(true);
  });

  output_ = new COutputWnd(this);
  output_->setMinimumHeight(120);
  addDockWidget(Qt::BottomDockWidgetArea, output_);
  // Also fires when the pane is closed by its own close button, so the command check states follow
  // it.
  connect(output_, &QDockWidget::visibilityChanged, this, [this](bool) { UpdateCommandStates(); });

  preview_ = new QDockWidget(QStringLiteral("Dockable Photo Preview"), this);
  preview_->setObjectName("PreviewPane");
  auto* placeholder = new QLabel(tr("The selected photo is previewed here."), preview_);
  placeholder->setAlignment(Qt::AlignCenter);
  placeholder->setWordWrap(true);
  placeholder->setForegroundRole(QPalette::PlaceholderText);
  preview_->setWidget(placeholder);
  preview_->setMinimumWidth(kPaneMinimum);
  addDockWidget(Qt::RightDockWidgetArea, preview_);
  // The bottom pane spans the whole width under the side panes.
  setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
  // Starting sizes only: the log 170 pixels tall, and each side pane 280 pixels wide.
  resizeDocks({output_}, {170}, Qt::Vertical);
  resizeDocks({navigation_, preview_}, {280, 280}, Qt::Horizontal);
}

// The views are put in the stack but not owned here until then; the rename view becomes current.
void CMainFrame::AttachViews(CRenameViewPage* renameView, CDetailsViewPage* detailsView) {
  renameView_ = renameView;
  detailsView_ = detailsView;
  views_->addWidget(renameView_);
  views_->addWidget(detailsView_);
  views_->setCurrentWidget(renameView_);
}

QWidget* CMainFrame::ActiveView() const { return views_->currentWidget(); }

void CMainFrame::ShowRenameView(bool reRead) {
  if (!renameView_) return;
  // RequestReread comes before the hide and show below, so the view lists the new source on its
  // show event.
  if (reRead) renameView_->RequestReread();
  // Back from the details view the list stays as it was, selection included.
  if (!reRead && detailsView_ && ActiveView() == detailsView_ && renameView_->RenameView())
    renameView_->RenameView()->KeepListOnNextShow();
  // Hidden and shown again even when already active, so the view always
  // receives its "shown" event and lists the new source.
  renameView_->hide();
  views_->setCurrentWidget(renameView_);
  renameView_->show();
  // Brings the preview back to what its flag says, since ShowDetailsView hides it.
  preview_->setVisible(previewFlag_);
  {
    // The blocker keeps CategoryActivated from reaching OnCategoryActivated while the tab is set
    // by code.
    const QSignalBlocker block(ribbon_);
    ribbon_->ActivateCategory(QStringLiteral("Photo Rename"));
  }
  UpdateCommandStates();
}

void CMainFrame::ShowDetailsView() {
  if (!detailsView_) return;
  views_->setCurrentWidget(detailsView_);
  // The details view shows its own picture.
  preview_->hide();
  {
    const QSignalBlocker block(ribbon_);
    ribbon_->ActivateCategory(QStringLiteral("Photo Details"));
  }
  UpdateCommandStates();
}

void CMainFrame::OnCategoryActivated(const QString& name) {
  // Only a switch of view counts: picking a tab that already matches the current view does
  // nothing.
  if (name == QStringLiteral("Photo Details") && ActiveView() == renameView_) {
    // The opener may show the details view itself; ShowDetailsView is called only when it did not.
    if (detailsOpener_) detailsOpener_();
    if (ActiveView() != detailsView_) ShowDetailsView();
  } else if (name == QStringLiteral("Photo Rename") && ActiveView() == detailsView_) {
    ShowRenameView(false);
  }
}

// Replaces the database path shown since BuildStatusBar.
void CMainFrame::SetDatabaseStatus(const QString& text) { databasePane_->setText(text); }

void CMainFrame::SetToolTipsShown(bool shown) {
  toolTips_ = shown;
  ribbon_->SetToolTipsEnabled(shown);
  SetInformationTipsShown(shown);
  UpdateCommandStates();
}

void CMainFrame::SetOutputPaneShown(bool shown) {
  outputShown_ = shown;
  output_->setVisible(shown);
  user_settings::SetOutputPaneVisible(engine_.Settings(), shown);
  UpdateCommandStates();
}

void CMainFrame::SetPreviewShown(bool shown) {
  previewFlag_ = shown;
  // While the details view is current, only the flag changes; the pane follows it when the rename
  // view returns.
  if (ActiveView() != detailsView_ || !detailsView_) preview_->setVisible(shown);
  UpdateCommandStates();
}

void CMainFrame::ApplyVisualStyle(ApplicationLook look) {
  visualStyle_ = look;
  ApplyApplicationLook(look, desktopStyle_);
  // Every look applied is stored, including the one applied by the constructor.
  user_settings::SetApplicationLook(engine_.Settings(), static_cast<std::uint32_t>(look));
  UpdateCommandStates();
}

std::string CMainFrame::SaveWindowPlacement() {
  // normalGeometry keeps the size from before maximising; a geometry that is not valid falls back
  // to the current one.
  const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
  WindowPlacement placement;
  // Maximised gives 3, minimised 2, any other state 1.
  placement.showState = isMaximized() ? 3 : (isMinimized() ? 2 : 1);
  placement.left = normal.left();
  placement.top = normal.top();
  // Right and bottom are exclusive edges: left 100 with width 1200 gives right 1300.
  placement.right = normal.left() + normal.width();
  placement.bottom = normal.top() + normal.height();
  const std::string text = EncodeWindowPlacement(placement);
  user_settings::SetWindowPlacement(engine_.Settings(), text);
  return text;
}

bool CMainFrame::RestoreWindowPlacement(const std::string& text) {
  const std::optional<WindowPlacement> placement = DecodeWindowPlacement(text);
  // A text that cannot be decoded leaves the window as it is.
  if (!placement) return false;
  QRect rect(placement->left, placement->top, placement->Width(), placement->Height());
  // A stored size below the window's least size is raised to it: 800 by 600 becomes 1100 by 800.
  rect.setSize(rect.size().expandedTo(minimumSize()));
  // A window placed on a screen that is gone comes back on the primary screen.
  if (QScreen* screen = QApplication::primaryScreen()) {
    bool onScreen = false;
    // The window counts as on screen if its rectangle meets the usable area of any screen.
    for (QScreen* s : QApplication::screens()) onScreen = onScreen || s->availableGeometry().intersects(rect);
    if (!onScreen) rect.moveTopLeft(screen->availableGeometry().topLeft());
  }
  setGeometry(rect);
  // Maximised after setGeometry, so the stored rectangle becomes the normal size the window
  // returns to.
  if (placement->Maximised()) setWindowState(windowState() | Qt::WindowMaximized);
  return true;
}

bool CMainFrame::StartDeviceNotifications(DeviceEventSource* source) {
  // Only one watcher runs at a time; a second start replaces the first.
  StopDeviceNotifications();
  if (!source) {
    // With no source given, the frame makes and owns a udev source, which StopDeviceNotifications
    // frees.
    ownDeviceSource_ = std::make_unique<UdevDeviceEventSource>();
    source = ownDeviceSource_.get();
  }
  // The rescan runs on the timer's thread; the device table and the tree
  // belong to this thread, so the rescan only posts here, where the tree
  // reads the devices again.
  deviceNotifications_ =
      std::make_unique<DeviceNotifications>(nullptr, [this](const std::vector<PortableDeviceEntry>&) {
        // The frame is the context object of the queued call, so Qt runs it on the frame's thread.
        QMetaObject::invokeMethod(
            this, [this] { OnDevicesChanged(); }, Qt::QueuedConnection);
      });
  deviceNotificationsActive_ = deviceNotifications_->RegisterDeviceNotifications(*source);
  // False when registration failed; the frame then works with no device updates.
  return deviceNotificationsActive_;
}

void CMainFrame::StopDeviceNotifications() {
  // Unregisters, then waits for a rescan in progress.
  deviceNotifications_.reset();
  ownDeviceSource_.reset();
  deviceNotificationsActive_ = false;
}

void CMainFrame::OnDevicesChanged() {
  // A rescan posted before CloseSequence stopped the notifications can still arrive; once closing,
  // it is dropped.
  if (closing_ || !tree_) return;
  tree_->RefreshDeviceNodes();
}

void CMainFrame::CloseSequence() {
  // Guards against a second close event: the sequence runs once per frame.
  if (closing_) return;
  closing_ = true;
  StopDeviceNotifications();
  if (showClosingDialog) {
    auto* closingDlg = new CClosingDlg(this);
    closingDlg->setAttribute(Qt::WA_DeleteOnClose);
    closingDlg->show();
    closingDlg->repaint();
    // Lets the closing window paint before the placement is saved, with no user input handled
    // meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  SaveWindowPlacement();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  CloseSequence();
  // The base handler accepts the event, so the window always closes after the sequence.
  QMainWindow::closeEvent(event);
}

}  // namespace lx::gui
