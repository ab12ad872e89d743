// The desktop program's answers to the core's questions: the rich-text boxes,
// plain message boxes and the system beep.
#pragma once

#include <atomic>

#include <QPointer>
#include <QWidget>

#include "base/prompts.h"

namespace lx {
class SettingsStore;
class CSQLite;
class CLorvexandrinEngine;
}  // namespace lx

class QProgressDialog;

namespace lx::gui {

class GuiPrompts : public Prompts {
 public:
  GuiPrompts(SettingsStore& settings, CLorvexandrinEngine* engine, QWidget* parent = nullptr)
      : settings_(settings), engine_(engine), parent_(parent) {}

  void SetParent(QWidget* parent) { parent_ = parent; }
  // The database of the keyword and typed-text dialogs; without one both answer cancel.
  void SetDatabase(CSQLite* sqlite) { sqlite_ = sqlite; }

  // The keyword and typed-text dialogs; without a database both answer cancel.
  bool SelectKeyword(const std::string& filePath, bool applyToAll, KeywordChoice& choice) override;
  bool TypeKeyboardEntry(const std::string& filePath, bool applyToAll, TypedTextChoice& choice) override;
  Answer RichTextMessage(const RichTextRequest& request) override;
  void ShowRenameOutline(const std::string& rtfBody) override;
  void ShowMessage(const std::string& text, const std::string& caption) override;
  void ShowWarning(const std::string& text, const std::string& caption) override;
  void Beep() override;
  // The work runs on a thread of its own behind a modal busy box, so that the
  // window is drawn and takes no other command meanwhile.
  void RunLongWork(const std::string& text, const std::function<void()>& work) override;
  // Counts on the box; posted to the window's thread, once per hundredth.
  void ReportLongWork(int done, int total) override;

 private:
  SettingsStore& settings_;
  CLorvexandrinEngine* engine_;
  QPointer<QWidget> parent_;
  CSQLite* sqlite_ = nullptr;
  std::atomic<QProgressDialog*> longWorkBox_{nullptr};
  std::atomic<int> longWorkShown_{-1};  // the hundredth last posted
};

}  // namespace lx::gui
