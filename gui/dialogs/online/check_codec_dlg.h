// CCheckDirectShowCodecDlg: the GStreamer elements the system uses to play a
// video file (GStreamer takes the place of DirectShow filters here), and
// what to install when they cannot play it.
#pragma once

#include <QString>

#include "common/lorvexandrin_base_dlg.h"

class QListWidget;
class QLabel;

namespace lx::gui {

class CCheckDirectShowCodecDlg : public CLorvexandrinBaseDlg {
  Q_OBJECT

 public:
  CCheckDirectShowCodecDlg(const QString& videoPath, QWidget* parent = nullptr);

  QListWidget* List() const { return list_; }
  QLabel* Verdict() const { return verdict_; }
  bool Probed() const { return probed_; }

 signals:
  void ProbeFinished();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString path_;
  QListWidget* list_ = nullptr;
  QLabel* verdict_ = nullptr;
  bool started_ = false;
  bool probed_ = false;
};

}  // namespace lx::gui
