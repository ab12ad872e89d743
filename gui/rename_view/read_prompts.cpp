/*
 * Each question a list run asks passes through Around to the wrapped prompts, so the before and
 * after hooks bracket it. The choice or answer comes back from the inner prompts unchanged.
 */
#include "rename_view/read_prompts.h"

namespace lx::gui {

bool ReadPrompts::SelectKeyword(const std::string& filePath, bool applyToAll, KeywordChoice& choice) {
  return Around([&] { return inner_.SelectKeyword(filePath, applyToAll, choice); });
}

bool ReadPrompts::TypeKeyboardEntry(const std::string& filePath, bool applyToAll, TypedTextChoice& choice) {
  return Around([&] { return inner_.TypeKeyboardEntry(filePath, applyToAll, choice); });
}

Answer ReadPrompts::RichTextMessage(const RichTextRequest& request) {
  return Around([&] { return inner_.RichTextMessage(request); });
}

void ReadPrompts::ShowRenameOutline(const std::string& rtfBody) {
  // Around also takes lambdas that return nothing: it deduces void, and its After guard still runs
  // the after hook when the question returns or throws.
  Around([&] { inner_.ShowRenameOutline(rtfBody); });
}

void ReadPrompts::ShowMessage(const std::string& text, const std::string& caption) {
  Around([&] { inner_.ShowMessage(text, caption); });
}

void ReadPrompts::ShowWarning(const std::string& text, const std::string& caption) {
  Around([&] { inner_.ShowWarning(text, caption); });
}

}  // namespace lx::gui
