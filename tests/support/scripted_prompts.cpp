/*
 * Each prompt records its question before taking an answer from the front of its queue. A test can
 * therefore check what was asked as well as the order in which its answers were used.
 */
#include "scripted_prompts.h"

namespace lx::test {

bool ScriptedPrompts::SelectKeyword(const std::string& filePath, bool, KeywordChoice& choice) {
  keywordQuestions.push_back(filePath);
  // An empty queue cancels the question and leaves choice untouched.
  if (keywordAnswers.empty()) return false;
  choice = keywordAnswers.front();
  keywordAnswers.pop_front();
  return true;
}

bool ScriptedPrompts::TypeKeyboardEntry(const std::string& filePath, bool, TypedTextChoice& choice) {
  textQuestions.push_back(filePath);
  if (textAnswers.empty()) return false;
  choice = textAnswers.front();
  textAnswers.pop_front();
  return true;
}

Answer ScriptedPrompts::RichTextMessage(const RichTextRequest& request) {
  richTextRequests.push_back(request);
  // Unlike the other questions, an empty queue here means Ok, not a cancel.
  if (richTextAnswers.empty()) return Answer::Ok;
  Answer answer = richTextAnswers.front();
  richTextAnswers.pop_front();
  return answer;
}

void ScriptedPrompts::ShowRenameOutline(const std::string& rtfBody) { outlines.push_back(rtfBody); }
// Plain and warning boxes share one list, and their captions are dropped.
void ScriptedPrompts::ShowMessage(const std::string& text, const std::string&) { messages.push_back(text); }
void ScriptedPrompts::ShowWarning(const std::string& text, const std::string&) { messages.push_back(text); }
void ScriptedPrompts::Beep() { ++beeps; }

}  // namespace lx::test
