/*
 * Builds addresses from the configured web site and opens them in the desktop browser. WebPageUrl
 * trims the "WebSiteUrl" setting and joins a page path to it. OpenWebPage reports an unset site,
 * and OpenWebAddress reports a browser that does not start; both report through Prompts and return
 * false.
 */
#include "common/web_page.h"

#include <QDesktopServices>
#include <QUrl>

#include "base/prompts.h"
#include "base/version.h"
#include "storage/user_settings.h"

namespace lx::gui {

const char* const kProductPagePath = "/applications/lorvexandrin/lorvexandrin.php";
const char* const kDonationPagePath = "/applications/lorvexandrin/donation.php";

QString WebPageUrl(const SettingsStore& settings, const std::string& pagePath) {
  QString site = QString::fromStdString(user_settings::WebSiteUrl(settings)).trimmed();
  // An empty or blank setting gives an empty string, which OpenWebPage takes as not configured.
  if (site.isEmpty()) return {};
  while (site.endsWith('/')) site.chop(1);
  return site + QString::fromStdString(pagePath);
}

std::string BrowserErrorText() {
  // Opening through the desktop only tells success or failure; failure nearly
  // always means that no program is set to open web addresses.
  return "An Error Occured Starting your Web Browser \n"
         "There is no application associated with the given file name extension or File is not printable";
}

bool OpenWebAddress(const QString& url, Prompts& prompts) {
  if (QDesktopServices::openUrl(QUrl(url))) return true;
  prompts.ShowMessage(BrowserErrorText(), kAppTitle);
  return false;
}

bool OpenWebPage(const SettingsStore& settings, Prompts& prompts, const std::string& pagePath) {
  const QString url = WebPageUrl(settings, pagePath);
  if (url.isEmpty()) {
    prompts.ShowMessage("The address of the Quorin web site is not configured (setting \"WebSiteUrl\").", kAppTitle);
    return false;
  }
  return OpenWebAddress(url, prompts);
}

}  // namespace lx::gui
