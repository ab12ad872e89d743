// ReadInputGate: while a folder read lets the event loop run, mouse and key
// input reaches the read's progress dialog only. Its skip button works at
// once, and no other command can pull the rows from under the read.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace lx::gui {

class ReadInputGate : public QObject {
 public:
  explicit ReadInputGate(QWidget* open);
  ~ReadInputGate() override;
  ReadInputGate(const ReadInputGate&) = delete;
  ReadInputGate& operator=(const ReadInputGate&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> open_;
};

}  // namespace lx::gui
