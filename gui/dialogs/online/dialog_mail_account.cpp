/*
 * Loads the mail account from the settings. When LoadMailAccount fails, its text naming what is
 * missing is shown and the caller gets no account.
 */
#include "dialogs/online/dialog_mail_account.h"

#include <string>

#include "base/prompts.h"
#include "base/version.h"
#include "storage/settings_store.h"

namespace lx::gui {

namespace {
constexpr int kMailWaitMs = 60000;
}  // namespace

std::optional<MailAccount> DialogMailAccount(const SettingsStore& settings, Prompts& prompts) {
  MailAccount account;
  std::string notConfigured;
  if (!LoadMailAccount(settings, account, notConfigured)) {
    prompts.ShowMessage(notConfigured, kAppTitle);
    return std::nullopt;
  }
  // A wait of 0 counts as unset and becomes 60000 ms.
  if (account.maxWaitMs == 0) account.maxWaitMs = kMailWaitMs;
  return account;
}

}  // namespace lx::gui
