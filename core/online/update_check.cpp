/*
 * Decides whether a newer release exists. Check runs only when forced, or when the automatic check
 * is on and 28 days have passed since the stored time of the last check. It then fetches the
 * version file at the "UpdateCheckUrl" setting and parses it with ParseVersionFile into the same
 * two-part form that ProgramVersionHigh and ProgramVersionLow give, so one numeric comparison
 * decides. The public fields hold the result, and the text methods read them for the dialog. The
 * settings store keeps the switch, the release marker and the last check time between runs.
 */
#include "online/update_check.h"

#include <climits>

#include "base/prompts.h"
#include "base/version.h"
#include "platform/text.h"
#include "storage/settings_store.h"

namespace lx {

namespace {

// atoi: leading blanks, an optional sign, the digits that follow; anything else is 0.
// Saturates instead of overflowing.
long long AtoiValue(const std::string& text) {
  // Skips the C-locale isspace set: the blank, then '\t' through '\r'. Examples: "  -12x" gives
  // -12, "abc" gives 0, "99999999999" gives INT_MAX.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Stops at INT_MAX + 1 rather than INT_MAX, so that "-2147483648" negates to exactly INT_MIN
    // while a positive overflow is clamped back below.
    if (value > INT_MAX) {
      value = static_cast<long long>(INT_MAX) + 1;
      break;
    }
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return value;
}

}  // namespace

VersionFileData ParseVersionFile(const std::string& content) {
  // At most kVersionFileMaxBytes (511) bytes are read, and a NUL ends the text early.
  std::string text = content.substr(0, std::min(content.size(), kVersionFileMaxBytes));
  text = text.substr(0, text.find('\0'));
  std::string fields[4];
  size_t start = 0;
  // Splits on '|' into at most four fields. A missing field stays empty and reads as 0, and
  // anything after a fourth '|' is dropped. When no bar is left, start jumps past the end to stop
  // the loop.
  for (int i = 0; i < 4 && start <= text.size(); ++i) {
    size_t bar = text.find('|', start);
    if (bar == std::string::npos) {
      fields[i] = text.substr(start);
      start = text.size() + 1;
    } else {
      fields[i] = text.substr(start, bar - start);
      start = bar + 1;
    }
  }
  // The link text ends at the line's end.
  size_t lineEnd = fields[3].find_first_of("\r\n");
  if (lineEnd != std::string::npos) fields[3].resize(lineEnd);

  // A negative value wraps as a uint32_t (-1 becomes 0xFFFFFFFF). Example: "4|1|3|Get it\r\n"
  // gives high 0x00040001, low 0x00030000 and text "Get it".
  auto field = [&](int i) { return static_cast<std::uint32_t>(static_cast<int>(AtoiValue(fields[i]))); };
  VersionFileData data;
  data.high = (field(0) << 16) | (field(1) & 0xFFFF);
  data.low = field(2) << 16;
  data.text = fields[3];
  return data;
}

std::string FormatVersionText(std::uint32_t high, std::uint32_t low) {
  std::string text = StrFormat("%u.%u", high >> 16, high & 0xFFFF);
  std::uint32_t build = low >> 16;
  // 96 + build maps 1 to 'a' and 3 to 'c'.
  if (build != 0) text += static_cast<char>(96 + build);
  return text;
}

std::uint32_t ProgramVersionHigh() { return (ProgramVersionMajor() << 16) | (ProgramVersionMinor() & 0xFFFF); }

// Mirrors the file's layout: the build letter 'c' gives 3 << 16. No letter, or one outside 'a' to
// 'z', gives 0.
std::uint32_t ProgramVersionLow() {
  std::string letter = ProgramBuildLetter();
  std::uint32_t build = 0;
  if (!letter.empty() && letter[0] >= 'a' && letter[0] <= 'z') build = static_cast<std::uint32_t>(letter[0] - 96);
  return build << 16;
}

// The HTTP bounds default to 15 s to connect, 30 s in all and 15 s without progress.
// SetHttpOptions replaces all three.
CUpdateCheck::CUpdateCheck(SettingsStore& settings, Prompts* prompts)
    : settings_(settings),
      prompts_(prompts),
      now_([] { return NowSeconds(); }),
      programHigh_(ProgramVersionHigh()),
      programLow_(ProgramVersionLow()) {
  http_.connectTimeoutMs = 15000;
  http_.totalTimeoutMs = 30000;
  http_.stallTimeoutMs = 15000;
}

std::string CUpdateCheck::RemoteVersionText() const {
  // Both parts are 0 until a version file has been read.
  if (remoteHigh == 0 && remoteLow == 0) return "Unknown";
  return FormatVersionText(remoteHigh, remoteLow);
}

std::string CUpdateCheck::MessageLine() const {
  if (remoteHigh == 0 && remoteLow == 0) return " ";
  if (status == 2) return "You are using the latest version of Lorvexandrin";
  return "A new Version is Available from Internet. Please Click on the Link to Get More Informations and "
         "Download the Latest release of Lorvexandrin";
}

// The order matters: the release marker, then the off switch, then the interval, then the address,
// and only then the fetch.
void CUpdateCheck::Check(int urlResourceId, bool force) {
  (void)urlResourceId;  // the version file's address is the "UpdateCheckUrl" setting
  // Only the flags are reset here. The remote values keep the last result until a fetch is
  // actually attempted.
  status = 0;
  notConfigured = false;
  notConfiguredMessage.clear();
  connectFailed = false;

  std::uint32_t noUpdateCheck = settings_.FindNumber(setting::kNoUpdateCheck).value_or(0);
  auto currentVersion = settings_.FindNumber(setting::kCurrentVersion);
  // A stored marker that is missing or older than kCurrentVersionMarker clears the off switch and
  // stores the marker, so this happens once per release.
  if (!currentVersion || *currentVersion < kCurrentVersionMarker) {
    // A new release turns the automatic check on again once.
    settings_.SetNumber(setting::kNoUpdateCheck, 0);
    settings_.SetNumber(setting::kCurrentVersion, kCurrentVersionMarker);
    noUpdateCheck = 0;
  }
  if (!force && noUpdateCheck != 0) return;

  TimeT now = now_();
  std::uint32_t lastCheck = settings_.FindNumber(setting::kLastCheckTime).value_or(0);
  // A missing last check time reads as 0, so the first check always runs. Example: a last check
  // 100000 seconds ago is below 2419200, so the call returns.
  if (!force && now - static_cast<TimeT>(lastCheck) < kUpdateCheckInterval) return;

  std::string url = Trim(settings_.GetText(setting::kUpdateCheckUrl));
  if (url.empty()) {
    notConfigured = true;
    notConfiguredMessage =
        "Update Check Not Available: the Address of the Version File is Not Configured (Setting \"UpdateCheckUrl\") "
        "...";
    return;
  }

  localHigh = programHigh_;
  localLow = programLow_;
  remoteHigh = 0;
  remoteLow = 0;
  remoteText.clear();

  HttpOptions options = http_;
  // The download is capped at the size the parser reads anyway.
  options.maxBytes = kVersionFileMaxBytes;
  std::string body;
  HttpResult result = HttpFetchText(url, options, body);
  if (result.initFailed) {
    // Not written: the next start tries again.
    if (prompts_)
      prompts_->ShowMessage("Internal error in CUpdateCheck::Check !!! Please Contact Quorin for Bug Report",
                            kAppTitle);
    return;
  }
  // Only a connection that never opened counts as connectFailed. An HTTP error status leaves it
  // false with status 0.
  connectFailed = !result.opened;
  // Only a real answer counts: an error page of the server is not a version file.
  if (result.opened && result.status == 200 && result.error == 0 && !body.empty()) {
    VersionFileData data = ParseVersionFile(body);
    remoteHigh = data.high;
    remoteLow = data.low;
    remoteText = data.text;
    // Compares the high part (major, minor) first and the low part (build) only on a tie. Example:
    // remote 0x40001/0x30000 against local 0x40001/0 is newer, so status becomes 1.
    bool newer = remoteHigh > localHigh || (remoteHigh == localHigh && remoteLow > localLow);
    status = newer ? 1 : 2;
  }
  // Written after every fetch, failed ones included, so a failed automatic check also waits the
  // full interval. Only an initialisation failure returns before this line.
  settings_.SetNumber(setting::kLastCheckTime, static_cast<std::uint32_t>(now));
}

}  // namespace lx
