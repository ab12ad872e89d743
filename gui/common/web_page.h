// Opening a page of the maker's web site in the user's browser, and the
// message shown when no browser could be started.
#pragma once

#include <QString>
#include <string>

namespace lx {
class Prompts;
class SettingsStore;
}  // namespace lx

namespace lx::gui {

extern const char* const kProductPagePath;   // the product page under the web site
extern const char* const kDonationPagePath;  // the donation page under the web site

// The site's address with the path appended; empty when "WebSiteUrl" is not set.
QString WebPageUrl(const SettingsStore& settings, const std::string& pagePath);

// The message for a browser that could not be started.
std::string BrowserErrorText();

// Opens the page; a missing address or a browser that does not start gets a message.
bool OpenWebPage(const SettingsStore& settings, Prompts& prompts, const std::string& pagePath);
// Opens a full address.
bool OpenWebAddress(const QString& url, Prompts& prompts);

}  // namespace lx::gui
