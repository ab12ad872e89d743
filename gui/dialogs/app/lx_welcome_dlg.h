// CLXWelcomeDlg: the greeting shown at start, with the help videos by title
// (each plays its video), the quick tour, the state of the video cache, and
// the box that stops it from showing at start.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/lorvexandrin_base_dlg.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace lx {
class SettingsStore;
}  // namespace lx

namespace lx::gui {

// The help videos of the welcome list: file name and title.
const std::vector<std::pair<std::string, std::string>>& WelcomeVideos();
extern const char* const kQuickTourVideo;

class CLXWelcomeDlg : public CLorvexandrinBaseDlg {
  Q_OBJECT

 public:
  CLXWelcomeDlg(SettingsStore& settings, QWidget* parent = nullptr);

  QListWidget* Videos() const { return videos_; }
  QPushButton* QuickTourButton() const { return quickTour_; }
  QPushButton* DataButton() const { return data_; }
  QCheckBox* DoNotShowBox() const { return doNotShow_; }

  void accept() override;

 signals:
  // "Visual Help Files Data": the shell opens the data dialog.
  void ShowVideoData();

 private:
  SettingsStore& settings_;
  QListWidget* videos_ = nullptr;
  QPushButton* quickTour_ = nullptr;
  QPushButton* data_ = nullptr;
  QCheckBox* doNotShow_ = nullptr;
};

}  // namespace lx::gui
