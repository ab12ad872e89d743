// Messages raised by core work that runs off the GUI thread: they are kept
// and shown afterwards, on the GUI thread, through the program's prompts.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/prompts.h"

namespace lx::gui {

class DeferredPrompts : public Prompts {
 public:
  bool SelectKeyword(const std::string&, bool, KeywordChoice&) override { return false; }
  bool TypeKeyboardEntry(const std::string&, bool, TypedTextChoice&) override { return false; }
  Answer RichTextMessage(const RichTextRequest&) override { return Answer::Cancel; }
  void ShowRenameOutline(const std::string&) override {}
  void ShowMessage(const std::string& text, const std::string& caption) override { Keep(text, caption, false); }
  void ShowWarning(const std::string& text, const std::string& caption) override { Keep(text, caption, true); }
  void Beep() override {}

  // Shows the kept messages in order and forgets them.
  void ShowKept(Prompts& prompts);
  // Forgets the kept messages (a cancelled transfer has nothing to report).
  void Drop();
  bool Empty() const;

 private:
  struct Kept {
    std::string text, caption;
    bool warning = false;
  };
  void Keep(const std::string& text, const std::string& caption, bool warning);
  mutable std::mutex mutex_;
  std::vector<Kept> kept_;
};

}  // namespace lx::gui
