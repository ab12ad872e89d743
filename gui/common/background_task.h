// Work that must not hold up the window (network transfers): it runs on its
// own thread and its result is handed back on the GUI thread, to an owner
// that may have gone away in the meantime.
#pragma once

#include <QObject>
#include <functional>

namespace lx::gui {

// Runs work on a new thread, then done on the owner's thread, unless the owner
// was destroyed first. The thread deletes itself once finished.
void RunInBackground(QObject* owner, std::function<void()> work, std::function<void()> done);

// Shows the wait cursor for as long as the object lives.
class ScopedWaitCursor {
 public:
  ScopedWaitCursor();
  ~ScopedWaitCursor();
  ScopedWaitCursor(const ScopedWaitCursor&) = delete;
  ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};

}  // namespace lx::gui
