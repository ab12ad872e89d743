// CShowVHFDataDlg: the help videos the web site lists beside those in the
// local cache, with their sizes.
#pragma once

#include "common/lorvexandrin_base_dlg.h"

class QLabel;
class QTreeWidget;

namespace lx {
class SettingsStore;
class VideoTable;
}  // namespace lx

namespace lx::gui {

class CShowVHFDataDlg : public CLorvexandrinBaseDlg {
  Q_OBJECT

 public:
  CShowVHFDataDlg(const SettingsStore& settings, const VideoTable& table, QWidget* parent = nullptr);

  QLabel* CacheFolder() const { return folder_; }
  QLabel* WebCount() const { return webCount_; }
  QLabel* CacheCount() const { return cacheCount_; }
  QTreeWidget* List() const { return list_; }

 private:
  QLabel* folder_ = nullptr;
  QLabel* webCount_ = nullptr;
  QLabel* cacheCount_ = nullptr;
  QTreeWidget* list_ = nullptr;
};

}  // namespace lx::gui
