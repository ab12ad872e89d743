/*
 * Queues messages and warnings under a mutex, so worker threads can call ShowMessage and
 * ShowWarning while the GUI thread replays them later.
 */
#include "dialogs/online/deferred_prompts.h"

namespace lx::gui {

void DeferredPrompts::Keep(const std::string& text, const std::string& caption, bool warning) {
  std::lock_guard lock(mutex_);
  kept_.push_back({text, caption, warning});
}

void DeferredPrompts::ShowKept(Prompts& prompts) {
  std::vector<Kept> kept;
  {
    std::lock_guard lock(mutex_);
    // The queue is swapped out first, so the lock is not held while the prompts are shown;
    // messages kept meanwhile wait for the next call.
    kept.swap(kept_);
  }
  for (const Kept& k : kept) {
    if (k.warning)
      prompts.ShowWarning(k.text, k.caption);
    else
      prompts.ShowMessage(k.text, k.caption);
  }
}

void DeferredPrompts::Drop() {
  std::lock_guard lock(mutex_);
  kept_.clear();
}

bool DeferredPrompts::Empty() const {
  std::lock_guard lock(mutex_);
  return kept_.empty();
}

}  // namespace lx::gui
