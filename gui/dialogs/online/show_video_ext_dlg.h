// CShowVideoExtDlg: the help video player (Qt Multimedia): play, pause,
// stop, mute, a position and a volume slider, the elapsed time, the verdict
// buttons that lead to the video feedback mail, and "Check" for the codecs.
// The end of the video closes the dialog.
#pragma once

#include <QString>
#include <string>

#include "common/lorvexandrin_base_dlg.h"

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QVideoWidget;

namespace lx {
class Prompts;
class SettingsStore;
}  // namespace lx

namespace lx::gui {

// "%d:%02d:%02d" from one hour on, "%02d:%02d" below.
QString VideoTimeText(qint64 seconds);

// The message for a video that the installed GStreamer plug-ins cannot play.
std::string MissingPluginText(const std::string& videoName, const std::string& reason);

class CShowVideoExtDlg : public CLorvexandrinBaseDlg {
  Q_OBJECT

 public:
  CShowVideoExtDlg(SettingsStore& settings, Prompts& prompts, const QString& videoPath, QWidget* parent = nullptr);
  ~CShowVideoExtDlg() override;

  QMediaPlayer* Player() const { return player_; }
  QPushButton* PlayButton() const { return play_; }
  QPushButton* PauseButton() const { return pause_; }
  QPushButton* StopButton() const { return stop_; }
  QPushButton* MuteButton() const { return mute_; }
  QSlider* PositionSlider() const { return position_; }
  QSlider* VolumeSlider() const { return volume_; }
  QLabel* TimeLabel() const { return time_; }
  // True once the video reached its end (the dialog then closes).
  bool Completed() const { return completed_; }
  // True when the video could not be played.
  bool Failed() const { return failed_; }

  void Play();
  void Pause();
  void Stop();
  void SetMuted(bool muted);
  void Seek(int seconds);

 signals:
  void PlaybackFailed(const QString& reason);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateButtons();
  void OnError(const QString& reason);
  void AskVerdict(int verdict);

  SettingsStore& settings_;
  Prompts& prompts_;
  QString path_;
  std::string videoName_;
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* audio_ = nullptr;
  QVideoWidget* video_ = nullptr;
  QPushButton* play_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* mute_ = nullptr;
  QSlider* position_ = nullptr;
  QSlider* volume_ = nullptr;
  QLabel* time_ = nullptr;
  QLabel* status_ = nullptr;
  bool started_ = false;
  bool completed_ = false;
  bool failed_ = false;
  bool seeking_ = false;
};

}  // namespace lx::gui
