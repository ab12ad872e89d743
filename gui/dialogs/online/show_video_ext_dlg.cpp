/*
 * Plays one local help video in a dialog built on Qt Multimedia. The dialog has transport buttons,
 * seek and volume sliders, an elapsed-time label, verdict buttons and a codec check. Player
 * signals drive the widgets: the duration sets the slider range in seconds, the position moves the
 * slider and the time label, the playback state enables the buttons, and the media status or an
 * error leads to completion or to a single failure warning. Playback starts on the first show, not
 * in the constructor. Reaching the end accepts the dialog. A verdict pauses playback, runs the
 * feedback dialog in mode 3, then resumes.
 */
#include "dialogs/online/show_video_ext_dlg.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include "base/prompts.h"
#include "base/version.h"
#include "common/modal_hook.h"
#include "dialogs/online/check_codec_dlg.h"
#include "dialogs/online/send_feedback_dlg.h"
#include "platform/text.h"

namespace lx::gui {

// Example: 3725 s gives h=1, m=2, s=5, so "1:02:05"; 125 s gives "02:05". Negative input is
// clamped to "00:00", and minutes roll over into hours from 3600 s on.
QString VideoTimeText(qint64 seconds) {
  if (seconds < 0) seconds = 0;
  const qint64 h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  if (h > 0) return QString::asprintf("%d:%02d:%02d", int(h), int(m), int(s));
  return QString::asprintf("%02d:%02d", int(m), int(s));
}

// The video name and the reason are inserted as %s; the rest of the text is a fixed install hint.
std::string MissingPluginText(const std::string& videoName, const std::string& reason) {
  return StrFormat(
      "Unable to Play Visual Help File %s !!!\nReason: %s\n\nA GStreamer plug-in needed for this video is missing. "
      "Install the packages gstreamer1.0-libav and gstreamer1.0-plugins-good (for example: sudo apt install "
      "gstreamer1.0-libav gstreamer1.0-plugins-good), then restart Lorvexandrin.",
      videoName.c_str(), reason.c_str());
}

CShowVideoExtDlg::CShowVideoExtDlg(SettingsStore& settings, Prompts& prompts, const QString& videoPath, QWidget* parent)
    : CLorvexandrinBaseDlg(parent),
      settings_(settings),
      prompts_(prompts),
      path_(videoPath),
      videoName_(QFileInfo(videoPath).fileName().toStdString()) {
  setWindowTitle(QStringLiteral("Quorin Lorvexandrin Visual Help - %1").arg(QString::fromStdString(videoName_)));
  auto* layout = new QVBoxLayout(this);
  video_ = new QVideoWidget(this);
  video_->setMinimumSize(480, 300);
  layout->addWidget(video_, 1);

  auto* seekRow = new QHBoxLayout;
  position_ = new QSlider(Qt::Horizontal, this);
  position_->setObjectName("PositionSlider");
  time_ = new QLabel(VideoTimeText(0), this);
  time_->setObjectName("TimeLabel");
  seekRow->addWidget(position_, 1);
  seekRow->addWidget(time_);
  layout->addLayout(seekRow);

  auto* controls = new QHBoxLayout;
  play_ = new QPushButton(QStringLiteral("Play"), this);
  pause_ = new QPushButton(QStringLiteral("Pause"), this);
  stop_ = new QPushButton(QStringLiteral("Stop"), this);
  mute_ = new QPushButton(QStringLiteral("Mute"), this);
  mute_->setCheckable(true);
  volume_ = new QSlider(Qt::Horizontal, this);
  volume_->setObjectName("VolumeSlider");
  volume_->setRange(0, 100);
  // The slider works in 0..100 while QAudioOutput takes 0.0..1.0, so 80 becomes a volume of 0.8
  // here and at every slider change.
  volume_->setValue(80);
  volume_->setMaximumWidth(120);
  auto* check = new QPushButton(QStringLiteral("Check"), this);
  check->setObjectName("CheckButton");
  // Without auto-default, pressing Enter does not press whichever of these buttons has focus.
  for (QPushButton* b : {play_, pause_, stop_, mute_}) {
    b->setAutoDefault(false);
    controls->addWidget(b);
  }
  controls->addWidget(new QLabel(QStringLiteral("Volume"), this));
  controls->addWidget(volume_);
  controls->addStretch();
  controls->addWidget(check);
  layout->addLayout(controls);

  auto* verdictRow = new QHBoxLayout;
  verdictRow->addWidget(new QLabel(QStringLiteral("Is this Video helpful ? "), this));
  auto* yes = new QPushButton(QStringLiteral("Yes"), this);
  yes->setObjectName("YesButton");
  auto* no = new QPushButton(QStringLiteral("No"), this);
  no->setObjectName("NoButton");
  yes->setAutoDefault(false);
  no->setAutoDefault(false);
  check->setAutoDefault(false);
  verdictRow->addWidget(yes);
  verdictRow->addWidget(no);
  verdictRow->addStretch();
  status_ = new QLabel(this);
  status_->setObjectName("PlayerStatus");
  verdictRow->addWidget(status_);
  layout->addLayout(verdictRow);

  player_ = new QMediaPlayer(this);
  audio_ = new QAudioOutput(this);
  audio_->setVolume(volume_->value() / 100.0f);
  player_->setAudioOutput(audio_);
  player_->setVideoOutput(video_);

  connect(play_, &QPushButton::clicked, this, &CShowVideoExtDlg::Play);
  connect(pause_, &QPushButton::clicked, this, &CShowVideoExtDlg::Pause);
  connect(stop_, &QPushButton::clicked, this, &CShowVideoExtDlg::Stop);
  connect(mute_, &QPushButton::toggled, this, &CShowVideoExtDlg::SetMuted);
  connect(volume_, &QSlider::valueChanged, this, [this](int value) { audio_->setVolume(value / 100.0f); });
  // sliderMoved fires only on a user drag, so the setValue calls made by positionChanged never
  // seek back. Seeking works in whole seconds.
  connect(position_, &QSlider::sliderMoved, this, &CShowVideoExtDlg::Seek);
  connect(check, &QPushButton::clicked, this, [this] {
    // The codec check gets the full video path and runs modally over this dialog.
    CCheckDirectShowCodecDlg dialog(path_, this);
    ExecModal(dialog);
  });
  connect(yes, &QPushButton::clicked, this, [this] { AskVerdict(1); });
  connect(no, &QPushButton::clicked, this, [this] { AskVerdict(0); });

  // The range is in whole seconds and truncated: 90500 ms gives a range of 0..90.
  connect(player_, &QMediaPlayer::durationChanged, this,
          [this](qint64 ms) { position_->setRange(0, static_cast<int>(ms / 1000)); });
  connect(player_, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
    // While the user holds the handle, the slider is left alone so it does not jump back under the
    // mouse; the time label still updates.
    if (!position_->isSliderDown()) position_->setValue(static_cast<int>(ms / 1000));
    time_->setText(VideoTimeText(ms / 1000));
  });
  connect(player_, &QMediaPlayer::playbackStateChanged, this, &CShowVideoExtDlg::UpdateButtons);
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
    // completed_ makes the dialog accept only once even if EndOfMedia arrives again. Stopping
    // first leaves the player idle before the dialog closes.
    if (status == QMediaPlayer::EndOfMedia && !completed_) {
      completed_ = true;
      player_->stop();
      accept();
    } else if (status == QMediaPlayer::InvalidMedia) {
      // Falls back to fixed text when the player gives no error string, so the warning always
      // carries a reason.
      OnError(player_->errorString().isEmpty() ? QStringLiteral("Invalid media") : player_->errorString());
    }
  });
  connect(player_, &QMediaPlayer::errorOccurred, this,
          [this](QMediaPlayer::Error, const QString& text) { OnError(text); });
  UpdateButtons();
  resize(640, 480);
}

CShowVideoExtDlg::~CShowVideoExtDlg() = default;

void CShowVideoExtDlg::showEvent(QShowEvent* event) {
  CLorvexandrinBaseDlg::showEvent(event);
  // A dialog can be shown more than once, for example after it was hidden; started_ makes the
  // source get set and playback begin only on the first show.
  if (started_) return;
  started_ = true;
  player_->setSource(QUrl::fromLocalFile(path_));
  player_->play();
}

void CShowVideoExtDlg::Play() { player_->play(); }
void CShowVideoExtDlg::Pause() { player_->pause(); }
void CShowVideoExtDlg::Stop() { player_->stop(); }

void CShowVideoExtDlg::SetMuted(bool muted) {
  audio_->setMuted(muted);
  // Keeps the button in step when SetMuted is called directly. When the call comes from the
  // button's own toggle, the states already match, so toggled is not raised again.
  if (mute_->isChecked() != muted) mute_->setChecked(muted);
}

// Widens to 64 bits before multiplying, so large second counts cannot overflow int.
void CShowVideoExtDlg::Seek(int seconds) { player_->setPosition(static_cast<qint64>(seconds) * 1000); }

void CShowVideoExtDlg::UpdateButtons() {
  const auto state = player_->playbackState();
  // Play is off only while playing, Pause is on only while playing, and Stop is on unless already
  // stopped.
  play_->setEnabled(state != QMediaPlayer::PlayingState);
  pause_->setEnabled(state == QMediaPlayer::PlayingState);
  stop_->setEnabled(state != QMediaPlayer::StoppedState);
}

void CShowVideoExtDlg::OnError(const QString& reason) {
  // One message per video, whatever number of errors the back end raises.
  if (failed_) return;
  // Set before the warning, so errors raised while the warning box is open return early instead of
  // stacking further messages.
  failed_ = true;
  status_->setText(QStringLiteral("Unable to Play Video"));
  UpdateButtons();
  prompts_.ShowWarning(MissingPluginText(videoName_, reason.toStdString()), kAppTitle);
  emit PlaybackFailed(reason);
}

void CShowVideoExtDlg::AskVerdict(int verdict) {
  // The state is recorded before pausing, so only a video that was actually playing is resumed.
  const bool wasPlaying = player_->playbackState() == QMediaPlayer::PlayingState;
  if (wasPlaying) player_->pause();
  RunFeedbackDialog(settings_, prompts_, 3, videoName_, verdict, this);
  // Does not resume if the video ended while the feedback dialog was open, since the dialog is
  // then already accepted. The result of the feedback dialog is not used.
  if (wasPlaying && !completed_) player_->play();
}

}  // namespace lx::gui
