// CLoadCacheFileDlg: plays a help video from the local cache, or first
// downloads it from the web site (off the GUI thread, with the byte count,
// cancellable); a video that cannot be had leads to the request dialog.
#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <string>

#include "common/lorvexandrin_base_dlg.h"
#include "online/http_fetch.h"

class QLabel;
class QPushButton;
class QTimer;

namespace lx {
class Prompts;
class SettingsStore;
}  // namespace lx

namespace lx::gui {

class DeferredPrompts;

class CLoadCacheFileDlg : public CLorvexandrinBaseDlg {
  Q_OBJECT

 public:
  CLoadCacheFileDlg(SettingsStore& settings, Prompts& prompts, const std::string& videoName, QWidget* parent = nullptr);
  ~CLoadCacheFileDlg() override;

  // Plays the cached video at once, or downloads it and plays it, or offers
  // the request dialog. Returns true when the player was opened.
  bool Run();

  QLabel* ProgressText() const { return progressText_; }
  QPushButton* CancelButton() const { return cancel_; }
  const QString& CachePath() const { return cachePath_; }
  // Transfer bounds (tests shorten them).
  HttpOptions http;

 signals:
  void DownloadFinished(bool ok);

 public slots:
  // Escape and Cancel stop the transfer; the dialog closes once it ended.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void StartDownload();
  void ShowProgress();

  SettingsStore& settings_;
  Prompts& prompts_;
  std::string videoName_;
  QString cachePath_;
  QLabel* progressText_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTimer* progressTimer_ = nullptr;
  bool started_ = false;
  bool downloaded_ = false;
  bool finished_ = false;
  // Shared with the transfer thread, which may outlive the dialog.
  struct Transfer {
    std::atomic<bool> cancel{false};
    std::atomic<std::uint64_t> loaded{0};
    std::atomic<std::int64_t> total{-1};
  };
  std::shared_ptr<Transfer> transfer_;
  std::shared_ptr<DeferredPrompts> deferred_;
};

// What a help button does: CLoadCacheFileDlg for the video.
void RunHelpVideo(SettingsStore& settings, Prompts& prompts, const std::string& videoName, QWidget* parent);

}  // namespace lx::gui
