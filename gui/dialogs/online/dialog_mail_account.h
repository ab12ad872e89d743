// The mail account a dialog sends with: read from the settings, with a message
// box naming the setting that is missing, and every wait on the server bounded
// so that a silent server never holds the dialog for ever.
#pragma once

#include <optional>

#include "online/feedback_mail.h"

namespace lx {
class Prompts;
class SettingsStore;
}  // namespace lx

namespace lx::gui {

std::optional<MailAccount> DialogMailAccount(const SettingsStore& settings, Prompts& prompts);

}  // namespace lx::gui
