// CSelectPathDlg: the folder chooser that start-up opens when no database
// path is known ("Select Path to Quorin Lorvexandrin Database").
#pragma once

#include <QString>

#include "common/lorvexandrin_base_dlg.h"

class QLabel;
class QTreeView;
class QFileSystemModel;

namespace lx::gui {

// "Select Path to Quorin Lorvexandrin Database": a folder chooser.
class CSelectPathDlg : public CLorvexandrinBaseDlg {
  Q_OBJECT

 public:
  explicit CSelectPathDlg(const QString& startFolder, QWidget* parent = nullptr);
  QString SelectedFolder() const { return selected_; }
  // Selects, expands and scrolls to the folder (again as the tree loads its levels).
  void SelectFolder(const QString& folder);
  // True when the tree has the folder current, selected and expanded.
  bool Shows(const QString& folder) const;
  QTreeView* Tree() const { return tree_; }

 private:
  QTreeView* tree_ = nullptr;
  QFileSystemModel* model_ = nullptr;
  QLabel* selectedLabel_ = nullptr;
  QString selected_;
  QString pending_;  // the folder asked for, until the user picks another
};

}  // namespace lx::gui
