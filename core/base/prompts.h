// The seam through which the core asks the user something in the middle of
// its work: choose a keyword, type a text, confirm a request, read a message.
// The desktop program answers with dialogs, the CLI with flags or a terminal
// prompt, tests with scripted answers.
#pragma once

#include <functional>
#include <string>

namespace lx {

// The user's answer to a request: "Ok" and "Yes" are Ok; "Cancel", "No" and
// closing the box are Cancel.
enum class Answer { Ok, Cancel };

// Button sets of the rich-text message box.
constexpr int kButtonsOkCancel = 1;
constexpr int kButtonsYesNo = 4;
constexpr int kButtonsOk = 0;

struct KeywordChoice {
  int keywordId = 0;
  std::string keyword;
  std::string abbreviation;
  bool applyToAll = false;  // "Apply the Same Keyword for All Remaining Pictures"
};

struct TypedTextChoice {
  std::string text;
  bool applyToAll = false;  // "Apply the Same Keyboard Entry for All Remaining Pictures"
};

struct RichTextRequest {
  std::string body;   // RTF fragment; see rich_text.h
  std::string title;  // appended to the window title
  std::string url;    // shown under "URL for Additional Informations: "
  int urlFlag = 0;    // 0 with an empty URL hides the URL line
  int buttons = kButtonsOk;
};

class Prompts {
 public:
  virtual ~Prompts() = default;

  // %K / %KA: pick a keyword for the file. False means cancel.
  virtual bool SelectKeyword(const std::string& filePath, bool applyToAll, KeywordChoice& choice) = 0;
  // %KI: type a text for the file. False means cancel.
  virtual bool TypeKeyboardEntry(const std::string& filePath, bool applyToAll, TypedTextChoice& choice) = 0;
  // A request or report in the rich-text message box.
  virtual Answer RichTextMessage(const RichTextRequest& request) = 0;
  // The outline of a rename run (RTF body).
  virtual void ShowRenameOutline(const std::string& rtfBody) = 0;
  // A plain message box and a warning box.
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
  virtual void ShowWarning(const std::string& text, const std::string& caption) = 0;
  virtual void Beep() = 0;
  // Long work that asks nothing (an undo of thousands of files): the desktop
  // program runs it off its own thread behind a progress box, so that the
  // window stays drawn; elsewhere it simply runs. Returns once work is done.
  virtual void RunLongWork(const std::string& text, const std::function<void()>& work) { work(); }
  // How far the long work is (done of total steps); called from the work,
  // which may run on a thread of its own. The desktop program's box counts.
  virtual void ReportLongWork(int done, int total) {}
};

}  // namespace lx
