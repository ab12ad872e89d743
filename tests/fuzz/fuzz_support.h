// What every fuzz target shares: a private home, config, data, state and
// scratch folder for the process (never the real user's), a fixed time zone
// and locale, a way to put an input into a file for the readers that take a
// path, and prompts that answer nothing.
#pragma once

#include <string>
#include <string_view>

#include "base/prompts.h"

namespace lx::fuzz {

// The process's private scratch folder, no trailing "/".
const std::string& ScratchFolder();

// Writes bytes to ScratchFolder()/name (replacing what was there); its path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// Removes everything below ScratchFolder()/name (a file or a folder).
void RemoveScratch(const std::string& name);

// Prompts of a run with nobody to ask: every question is cancelled.
class SilentPrompts : public Prompts {
 public:
  bool SelectKeyword(const std::string&, bool, KeywordChoice&) override { return false; }
  bool TypeKeyboardEntry(const std::string&, bool, TypedTextChoice&) override { return false; }
  Answer RichTextMessage(const RichTextRequest&) override { return Answer::Cancel; }
  void ShowRenameOutline(const std::string&) override {}
  void ShowMessage(const std::string&, const std::string&) override {}
  void ShowWarning(const std::string&, const std::string&) override {}
  void Beep() override {}
};

}  // namespace lx::fuzz
