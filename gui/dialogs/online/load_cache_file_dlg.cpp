/*
 * Shows a cached help video, or downloads it first. Run checks the cache. If the video is missing,
 * it opens this dialog modally, and its first show starts DownloadVideo off the GUI thread.
 * Progress is read from the shared Transfer every 100 ms, and core messages are kept in
 * DeferredPrompts. When the download ends the dialog closes itself, and Run then drops or shows
 * the kept messages, offers CRequestVHFFileDlg on failure or opens CShowVideoExtDlg on the cached
 * file.
 */
#include "dialogs/online/load_cache_file_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/prompts.h"
#include "common/background_task.h"
#include "common/modal_hook.h"
#include "dialogs/online/deferred_prompts.h"
#include "dialogs/online/request_vhf_file_dlg.h"
#include "dialogs/online/show_video_ext_dlg.h"
#include "online/video_help.h"
#include "platform/paths.h"
#include "storage/settings_store.h"
#include "storage/user_settings.h"

namespace lx::gui {

CLoadCacheFileDlg::CLoadCacheFileDlg(SettingsStore& settings, Prompts& prompts, const std::string& videoName,
                                     QWidget* parent)
    : CLorvexandrinBaseDlg(parent),
      settings_(settings),
      prompts_(prompts),
      videoName_(videoName),
      transfer_(std::make_shared<Transfer>()),
      deferred_(std::make_shared<DeferredPrompts>()) {
  setWindowTitle(QStringLiteral("Quorin Lorvexandrin Load Cache File"));
  cachePath_ = QString::fromStdString(JoinPath(VideoCacheFolder(VideoDataFilePath(settings_)), videoName_));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Please while Loading Visual Help File"), this));
  auto* name = new QLabel(QString::fromStdString(videoName_), this);
  name->setStyleSheet(QStringLiteral("font-weight: bold"));
  layout->addWidget(name);
  layout->addWidget(new QLabel(QStringLiteral("Loading Visual Help File from Internet ..."), this));
  auto* busy = new QProgressBar(this);
  // A range of 0 to 0 makes the bar a busy indicator, since the total size may not be known.
  busy->setRange(0, 0);
  busy->setTextVisible(false);
  layout->addWidget(busy);
  // The label starts from the same 0 and -1 that Transfer holds before the first piece arrives.
  progressText_ = new QLabel(QString::fromStdString(VideoProgressText(0, -1)), this);
  progressText_->setObjectName("ProgressText");
  layout->addWidget(progressText_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::rejected, this, &CLoadCacheFileDlg::reject);
  layout->addWidget(buttons);
  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(100);
  connect(progressTimer_, &QTimer::timeout, this, &CLoadCacheFileDlg::ShowProgress);
  resize(400, sizeHint().height());
}

CLoadCacheFileDlg::~CLoadCacheFileDlg() {
  // A transfer still running stops at its next piece.
  transfer_->cancel = true;
}

void CLoadCacheFileDlg::reject() {
  // While the download runs, Cancel only raises the flag and disables the button. The completion
  // lambda closes the dialog once DownloadVideo returns, so the dialog does not close under a
  // running transfer.
  if (started_ && !finished_) {
    transfer_->cancel = true;
    cancel_->setEnabled(false);
    return;
  }
  CLorvexandrinBaseDlg::reject();
}

void CLoadCacheFileDlg::ShowProgress() {
  progressText_->setText(QString::fromStdString(VideoProgressText(transfer_->loaded, transfer_->total)));
}

void CLoadCacheFileDlg::showEvent(QShowEvent* event) {
  CLorvexandrinBaseDlg::showEvent(event);
  if (!started_) StartDownload();
}

void CLoadCacheFileDlg::StartDownload() {
  started_ = true;
  progressTimer_->start();
  // The worker gets its own SettingsStore on the same root folder and a copy of the video table,
  // with every shared piece captured by value, so it holds nothing the dialog owns.
  auto store = std::make_shared<SettingsStore>(settings_.RootFolder());
  auto table = std::make_shared<VideoTable>(ProgramVideoTable());
  auto transfer = transfer_;
  auto deferred = deferred_;
  auto ok = std::make_shared<bool>(false);
  HttpOptions options = http;
  // The HTTP layer reads the same atomic flag that reject and the destructor raise.
  options.cancel = &transfer->cancel;
  const std::string name = videoName_;
  RunInBackground(
      this,
      [store, table, transfer, deferred, ok, options, name] {
        std::string path;
        *ok = DownloadVideo(
            *store, *table, name, deferred.get(),
            [transfer](std::uint64_t loaded, std::int64_t total) {
              transfer->loaded = loaded;
              transfer->total = total;
            },
            options, path);
      },
      [this, ok] {
        progressTimer_->stop();
        ShowProgress();
        downloaded_ = *ok;
        finished_ = true;
        emit DownloadFinished(*ok);
        if (*ok)
          accept();
        else
          CLorvexandrinBaseDlg::reject();
      });
}

bool CLoadCacheFileDlg::Run() {
  const std::string folder = VideoCacheFolder(VideoDataFilePath(settings_));
  if (!IsVideoCached(ProgramVideoTable(), folder, videoName_)) {
    ExecModal(*this);
    // The flag is checked first, so a cancelled transfer ends without messages even if it also
    // reported a failure.
    if (transfer_->cancel) {
      // The user stopped it: nothing to report, and the partial file is
      // fetched again next time because its size does not match.
      deferred_->Drop();
      return false;
    }
    deferred_->ShowKept(prompts_);
    // Without the site's address the message says what to set; a request would not help.
    if (!downloaded_ && user_settings::WebSiteUrl(settings_).empty()) return false;
    if (!downloaded_) {
      CRequestVHFFileDlg request(settings_, prompts_, videoName_, parentWidget());
      ExecModal(request);
      return false;
    }
  }
  // Reached both when the video was already cached and after a successful download; the player
  // gets the path built in the constructor.
  CShowVideoExtDlg player(settings_, prompts_, cachePath_, parentWidget());
  ExecModal(player);
  return true;
}

void RunHelpVideo(SettingsStore& settings, Prompts& prompts, const std::string& videoName, QWidget* parent) {
  CLoadCacheFileDlg dialog(settings, prompts, videoName, parent);
  dialog.Run();
}

}  // namespace lx::gui
