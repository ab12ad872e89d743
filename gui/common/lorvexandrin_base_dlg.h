// CLorvexandrinBaseDlg: the base of every dialog of the program. It carries
// the name of the dialog's help video; empty means the dialog has none.
// A dialog with a video shows a help button that plays it.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QPushButton;

namespace lx::gui {

// Plays a help video for a dialog; installed once by the program (and by tests).
using HelpVideoPlayer = std::function<void(QWidget* parent, const std::string& videoName)>;
void SetHelpVideoPlayer(HelpVideoPlayer player);
// Plays the video through the installed player; false when none is installed.
bool PlayHelpVideo(QWidget* parent, const std::string& videoName);

class CLorvexandrinBaseDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CLorvexandrinBaseDlg(QWidget* parent = nullptr) : QDialog(parent) {}
  std::string helpVideo;

  // The help button, made when the dialog is first shown; null without a video.
  QPushButton* HelpButton() const { return helpButton_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AddHelpButton();
  QPushButton* helpButton_ = nullptr;
};

}  // namespace lx::gui
