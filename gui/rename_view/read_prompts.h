// ReadPrompts: the prompts a list run's core work asks through. It forwards
// every question to the program's prompts and, around each one, lets the view
// put its folder-read progress dialog aside, so that one modal window at a
// time is on screen and takes the user's input.
#pragma once

#include <functional>

#include "base/prompts.h"

namespace lx::gui {

class ReadPrompts : public Prompts {
 public:
  explicit ReadPrompts(Prompts& inner) : inner_(inner) {}

  // Called before a question is shown and after it is answered.
  std::function<void()> beforeQuestion;
  std::function<void()> afterQuestion;

  bool SelectKeyword(const std::string& filePath, bool applyToAll, KeywordChoice& choice) override;
  bool TypeKeyboardEntry(const std::string& filePath, bool applyToAll, TypedTextChoice& choice) override;
  Answer RichTextMessage(const RichTextRequest& request) override;
  void ShowRenameOutline(const std::string& rtfBody) override;
  void ShowMessage(const std::string& text, const std::string& caption) override;
  void ShowWarning(const std::string& text, const std::string& caption) override;
  void Beep() override { inner_.Beep(); }
  void RunLongWork(const std::string& text, const std::function<void()>& work) override {
    inner_.RunLongWork(text, work);
  }
  void ReportLongWork(int done, int total) override { inner_.ReportLongWork(done, total); }

 private:
  // Runs one question between the two calls.
  template <typename Ask>
  auto Around(Ask ask) {
    if (beforeQuestion) beforeQuestion();
    struct After {
      const std::function<void()>& call;
      ~After() {
        if (call) call();
      }
    } after{afterQuestion};
    return ask();
  }

  Prompts& inner_;
};

}  // namespace lx::gui
