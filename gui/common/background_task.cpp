/*
 * Runs work on a fresh QThread, calls done on the owner's thread once it finishes, and lets the
 * thread delete itself. ScopedWaitCursor pairs one override cursor push with one pop.
 */
#include "common/background_task.h"

#include <QApplication>
#include <QThread>

namespace lx::gui {

void RunInBackground(QObject* owner, std::function<void()> work, std::function<void()> done) {
  QThread* thread = QThread::create(std::move(work));
  // With owner as the context object, Qt drops this connection when owner is destroyed, so done
  // never runs on a dead owner.
  QObject::connect(thread, &QThread::finished, owner, std::move(done));
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

ScopedWaitCursor::ScopedWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
ScopedWaitCursor::~ScopedWaitCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace lx::gui
