#include "rename_view/rename_view_hookup.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QToolButton>

#include "common/colour_palette.h"
#include "common/icons.h"
#include "rename_view/picture_box.h"
#include "rename_view/rename_file_view.h"
#include "shell/main_window.h"
#include "shell/ribbon.h"
#include "shell/views.h"

namespace lx::gui {

CRenameFileView* AttachRenameView(CMainFrame& frame, CRenameViewPage& page, CLorvexandrinEngine& engine,
                                  CSQLite& sqlite, Prompts& prompts) {
  auto* preview = new CDockablePreview;
  if (QDockWidget* dock = frame.PreviewPane()) dock->setWidget(preview);
  auto* view = new CRenameFileView(engine, sqlite, prompts, preview, &frame);
  page.SetRenameView(view);

  // The picture counter label of the ribbon.
  auto* counter = new QAction(QStringLiteral("Counter: 0"), view);
  counter->setIcon(GlyphIcon(nullptr, QColor(0x70, 0x70, 0x70), QStringLiteral("#")));
  QObject::connect(view, &CRenameFileView::CounterChanged, counter, [counter](const QString& text) {
    counter->setText(text);
    counter->setIconText(text);
  });

  using C = RenameCommand;
  CRibbonBar* ribbon = frame.Ribbon();
  const int category = ribbon->Categories().indexOf(QStringLiteral("Photo Rename"));
  if (category >= 0) {
    CRibbonGroup* renaming = ribbon->AddGroup(category, QStringLiteral("Renaming"));
    renaming->AddLarge(view->Command(C::ApplyMask));
    renaming->AddLarge(view->Command(C::RenameSelected));
    renaming->AddLarge(view->Command(C::RenameAll));
    CRibbonGroup* type = ribbon->AddGroup(category, QStringLiteral("Rename Type"));
    for (C id : {C::SimpleRename, C::BackupRename, C::TargetRename, C::RenameAndDelete, C::BrowseRenamePath})
      type->AddSmall(view->Command(id));
    renaming->AddSmall(view->Command(C::UndoLastRename));
    renaming->AddSmall(counter);
    // The tab's help video, in the group's free third row: the tab is full.
    renaming->AddSmall(frame.Command(FrameCommand::VisualHelpRename));
    CRibbonGroup* masks = ribbon->AddGroup(category, QStringLiteral("Masks"));
    masks->AddLarge(view->Command(C::EditMask));
    for (C id : {C::EditMaskList, C::EditKeywords, C::EditCounter}) masks->AddSmall(view->Command(id));
  }
  // The photo commands go on Home, the renaming options with the other options
  // and the display choices with the view's, so that each tab shows every label
  // whole at the window's narrowest.
  const int home = ribbon->Categories().indexOf(QStringLiteral("Home"));
  if (home >= 0 || category >= 0) {
    CRibbonGroup* photos = ribbon->AddGroup(home >= 0 ? home : category, QStringLiteral("Photos"));
    photos->AddLarge(view->Command(C::PreviousPhoto));
    photos->AddLarge(view->Command(C::NextPhoto));
    photos->AddSmall(view->Command(C::ViewDetails));
    photos->AddSmall(view->Command(C::CopyToClipboard));
  }
  int options = ribbon->Categories().indexOf(QStringLiteral("Options"));
  if (options < 0) options = category;
  int display = ribbon->Categories().indexOf(QStringLiteral("View"));
  if (display < 0) display = options;
  if (options >= 0) {
    CRibbonGroup* settings = ribbon->AddGroup(options, QStringLiteral("Settings"));
    settings->AddLarge(view->Command(C::Settings));
    settings->AddLarge(view->Command(C::EditFilter));
    settings->AddSmall(view->Command(C::IncludeSubFolders));
    CRibbonGroup* duplicates = ribbon->AddGroup(options, QStringLiteral("Duplicates"));
    duplicates->AddLarge(view->Command(C::DuplicateHandling));
    duplicates->AddSmall(view->Command(C::SuffixDuplicatesOnly));
    duplicates->AddSmall(view->Command(C::SuffixAlsoOriginal));
    CRibbonGroup* fileTime = ribbon->AddGroup(options, QStringLiteral("File Time"));
    // The four modes sit in the button's menu: as small buttons beside it they
    // pushed the tab past the window's minimum width.
    QToolButton* fileTimeButton = fileTime->AddLarge(view->Command(C::UpdateFileTime));
    auto* fileTimeMenu = new QMenu(fileTimeButton);
    fileTimeMenu->setToolTipsVisible(true);  // the disabled mode says why
    for (C mode : kFileTimeCommands) fileTimeMenu->addAction(view->Command(mode));
    fileTimeButton->setMenu(fileTimeMenu);
    fileTimeButton->setPopupMode(QToolButton::MenuButtonPopup);
    CRibbonGroup* thumbnails = ribbon->AddGroup(display, QStringLiteral("ThumbNails"));
    thumbnails->AddLarge(view->Command(C::ThumbnailDisplay));
    for (C id : {C::ThumbnailNone, C::ThumbnailRaw, C::ThumbnailHighRes}) thumbnails->AddSmall(view->Command(id));
    CRibbonGroup* colours = ribbon->AddGroup(display, QStringLiteral("Colours"));
    for (int i = 0; i < 5; ++i) {
      QToolButton* button = colours->AddSmall(view->Command(kColourCommands[i]));
      button->setMenu(view->ColourMenu(i));
      button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    colours->AddSmall(view->Command(C::ResetColours));
  }
  // A change of the rotation option shows the previewed photo again with it
  // (a cancelled rotation dialog changes nothing, so it shows nothing again).
  QObject::connect(&frame, &CMainFrame::AutoRotateChanged, preview, [preview](bool on) {
    CPictureBox* picture = preview->Picture();
    if (picture->Source() == CPictureBox::SourceFile)
      picture->SetPicture(kPictureBoxCurrentFile, on ? kPictureExifOrientation : 0, 2, true);
  });
  return view;
}

}  // namespace lx::gui
