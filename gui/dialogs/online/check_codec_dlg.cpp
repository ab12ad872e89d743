/*
 * Finds and shows which GStreamer elements would play a video file, and whether they can. The
 * constructor only builds the widgets, with the verdict still reading as checking. The first
 * showEvent runs ProbeGStreamerElements off the GUI thread. The completion lambda then fills the
 * list and the verdict, sets Probed and emits ProbeFinished, so a caller can wait on that signal.
 */
#include "dialogs/online/check_codec_dlg.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <memory>

#include "common/background_task.h"
#include "dialogs/online/gstreamer_probe.h"
#include "dialogs/online/show_video_ext_dlg.h"

namespace lx::gui {

CCheckDirectShowCodecDlg::CCheckDirectShowCodecDlg(const QString& videoPath, QWidget* parent)
    : CLorvexandrinBaseDlg(parent), path_(videoPath) {
  setWindowTitle(QStringLiteral("Check DirectShow Codec"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("GStreamer Elements Used to Play %1 (in place of DirectShow Filters):")
                               .arg(QFileInfo(path_).fileName()),
                           this);
  title->setObjectName("TitleLine");
  title->setWordWrap(true);
  layout->addWidget(title);
  list_ = new QListWidget(this);
  list_->setObjectName("ElementList");
  layout->addWidget(list_, 1);
  verdict_ = new QLabel(QStringLiteral("Checking ..."), this);
  verdict_->setObjectName("Verdict");
  verdict_->setWordWrap(true);
  layout->addWidget(verdict_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(520, 400);
}

void CCheckDirectShowCodecDlg::showEvent(QShowEvent* event) {
  CLorvexandrinBaseDlg::showEvent(event);
  // showEvent runs on every show, so started_ keeps a hidden and reshown dialog from probing
  // twice.
  if (started_) return;
  started_ = true;
  auto probe = std::make_shared<GStreamerProbe>();
  const std::string path = path_.toStdString();
  // The wait cursor is held in a shared pointer that the completion lambda owns, so it stays up
  // for the whole probe and goes only when the results arrive.
  auto wait = std::make_shared<ScopedWaitCursor>();
  RunInBackground(
      this, [probe, path] { *probe = ProbeGStreamerElements(path); },
      [this, probe, wait]() mutable {
        wait.reset();
        int index = 0;
        for (const std::string& name : probe->elements) {
          ++index;
          // An element whose factory name could not be read arrives as an empty string and gets a
          // numbered placeholder, so the numbers still follow the pipeline order.
          list_->addItem(name.empty()
                             ? QStringLiteral("Filter %1: Unable to Get Filter Info ").arg(index)
                             : QStringLiteral("Filter %1 Name: %2").arg(index).arg(QString::fromStdString(name)));
        }
        if (probe->playable)
          verdict_->setText(QStringLiteral("The installed GStreamer plug-ins can play this file."));
        else
          verdict_->setText(
              QString::fromStdString(MissingPluginText(QFileInfo(path_).fileName().toStdString(), probe->error)));
        probed_ = true;
        emit ProbeFinished();
      });
}

}  // namespace lx::gui
