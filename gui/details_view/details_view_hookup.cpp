/*
 * Creates the details view and wires it into the main window, its ribbon and the rename list. The
 * view's callback members are filled with lambdas that read the frame's rotation option and the
 * engine's settings and source; the frame and engine are captured by reference, so both must
 * outlive the view. The ribbon gets three groups only when a "Photo Details" category exists. With
 * a rename view, the list decides which file opens, whether and how the view steps, when its
 * command states refresh and what the details tab opens.
 */
#include "details_view/details_view_hookup.h"

#include <QAction>

#include "details_view/single_file_view.h"
#include "engine/engine.h"
#include "rename/list/photo_navigation.h"
#include "rename/list/rename_list.h"
#include "rename/options/clock_settings.h"
#include "rename_view/rename_file_view.h"
#include "shell/main_window.h"
#include "shell/ribbon.h"
#include "shell/views.h"
#include "storage/settings_store.h"

namespace lx::gui {

CSingleFileView* AttachDetailsView(CMainFrame& frame, CDetailsViewPage& page, CRenameFileView* renameView,
                                   CLorvexandrinEngine& engine) {
  auto* view = new CSingleFileView;
  page.SetDetailsView(view);
  view->autoRotate = [&frame]() { return frame.AutoRotate(); };
  view->clockCorrection = [&engine]() { return ReadClockCorrection(engine.Settings()); };
  view->tripZone = [&engine]() { return engine.Settings().GetText(setting::kNameTimeZone); };
  view->deviceLocation = [&engine]() {
    // Only a device source gives a location; for any other source the view shows the file's own
    // folder.
    return engine.CurrentSourceKind() == SourceKind::Device ? engine.SourcePath() : std::string();
  };

  using C = DetailsCommand;
  CRibbonBar* ribbon = frame.Ribbon();
  // indexOf gives -1 when there is no such category, and then no groups are added.
  const int category = ribbon->Categories().indexOf(QStringLiteral("Photo Details"));
  if (category >= 0) {
    CRibbonGroup* picture = ribbon->AddGroup(category, QStringLiteral("Picture"));
    picture->AddLarge(view->Command(C::RotateLeft));
    picture->AddLarge(view->Command(C::RotateRight));
    picture->AddLarge(view->Command(C::CopyImage));
    CRibbonGroup* photos = ribbon->AddGroup(category, QStringLiteral("Photos"));
    photos->AddLarge(view->Command(C::PreviousPhoto));
    photos->AddLarge(view->Command(C::NextPhoto));
    CRibbonGroup* close = ribbon->AddGroup(category, QStringLiteral("Details View"));
    close->AddLarge(view->Command(C::Close));
  }

  QObject::connect(&frame, &CMainFrame::AutoRotateChanged, view, [&frame, view]() {
    // Only a visible details view redraws here; a hidden one reads the option again in
    // ShowCurrentFile when it is next shown.
    if (frame.ActiveView() == frame.DetailsView()) view->ReshowPicture();
  });
  QObject::connect(view, &CSingleFileView::CloseRequested, &frame, [&frame]() { frame.ShowRenameView(false); });

  if (renameView) {
    // The rename list decides which file a row means (a device row through its copy).
    QObject::connect(renameView, &CRenameFileView::DetailsRequested, view, [&frame, view](const QString& path) {
      // OpenFile comes before ShowDetailsView: a hidden view only stores the path, and showing it
      // then displays that file.
      view->OpenFile(path.toStdString());
      frame.ShowDetailsView();
    });
    view->canStep = [renameView](int delta) {
      RenameListModel& list = renameView->Model();
      const int current = renameView->CurrentRow();
      // A step is possible only when the helper gives a row that is not negative and differs from
      // the current one.
      const int target = delta < 0 ? PreviousPhotoRow(current, list.FileCount(), list.RowCount())
                                   : NextPhotoRow(current, list.FileCount(), list.RowCount());
      return target >= 0 && target != current;
    };
    view->step = [renameView](int delta) {
      if (delta < 0)
        renameView->PreviousPhoto();
      else
        renameView->NextPhoto();
      // After the selection moves, ViewDetails asks the list for the details of the newly selected
      // row.
      renameView->ViewDetails();
    };
    QObject::connect(renameView, &CRenameFileView::CommandStatesChanged, view,
                     [view]() { view->UpdateCommandStates(); });
    // The "Photo Details" tab opens the selected row's photo.
    frame.SetDetailsOpener([renameView]() {
      // Nothing opens without a current row and at least one selected row.
      if (renameView->CurrentRow() >= 0 && !renameView->Model().SelectedRows().empty()) renameView->ViewDetails();
    });
  }
  return view;
}

}  // namespace lx::gui
