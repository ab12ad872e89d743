/*
 * Runs one HTTP or HTTPS transfer per call on a fresh libcurl easy handle and passes the body to
 * the caller's sink as it arrives. HttpFetch puts a Transfer on its own stack that points at the
 * options, sink, progress callback and result. libcurl hands that Transfer back to OnWrite for
 * each received piece and to OnTransferInfo while the transfer runs, so these callbacks count
 * bytes, enforce maxBytes and watch the cancel flag. After the transfer, HttpFetch turns libcurl's
 * code into the HttpResult flags. UrlHostName and JoinUrl are plain string helpers.
 */
#include "online/http_fetch.h"

#include <curl/curl.h>

#include <mutex>

namespace lx {

namespace {

// State shared by HttpFetch and both callbacks through libcurl's user pointer, so it and
// everything it points to must outlive curl_easy_perform. stoppedBySink lets HttpFetch tell a
// sink's refusal from the size bound, since both end in a write error.
struct Transfer {
  CURL* curl = nullptr;
  const HttpOptions* options = nullptr;
  const HttpSink* sink = nullptr;
  const HttpProgress* progress = nullptr;
  HttpResult* result = nullptr;
  bool stoppedBySink = false;
};

// Returning less than size * count makes libcurl end the transfer with CURLE_WRITE_ERROR. Example:
// maxBytes 100, 90 bytes already taken and a 20-byte piece give take 10; the sink gets those 10
// bytes, bytes reaches 100, and 0 is returned with tooLarge set.
size_t OnWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t length = size * count;
  long status = 0;
  curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
  std::uint64_t max = t->options->maxBytes;
  size_t take = length;
  if (max > 0 && t->result->bytes + length > max) {
    take = static_cast<size_t>(max - t->result->bytes);
    t->result->tooLarge = true;
  }
  // An empty std::function is skipped. A sink that returns false ends the transfer before its
  // bytes are counted.
  if (take > 0 && t->sink && *t->sink && !(*t->sink)(status, data, take)) {
    t->stoppedBySink = true;
    return 0;
  }
  t->result->bytes += take;
  if (t->progress && *t->progress) {
    // Stays -1 when the server announced no length, which is the total the progress callback then
    // receives.
    curl_off_t total = -1;
    curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    (*t->progress)(t->result->bytes, total);
  }
  return t->result->tooLarge ? 0 : length;
}

// Installed only when a cancel flag is given. A nonzero return aborts the transfer with
// CURLE_ABORTED_BY_CALLBACK, which HttpFetch reports as cancelled.
int OnTransferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->options->cancel && t->options->cancel->load() ? 1 : 0;
}

void GlobalInit() {
  static std::once_flag once;
  // call_once runs libcurl's process-wide setup a single time, even when the first fetches start
  // on several threads at once.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpResult HttpFetch(const std::string& url, const HttpOptions& options, const HttpSink& sink,
                     const HttpProgress& progress) {
  GlobalInit();
  HttpResult result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.initFailed = true;
    result.error = CURLE_FAILED_INIT;
    result.errorText = curl_easy_strerror(CURLE_FAILED_INIT);
    return result;
  }
  Transfer transfer{curl, &options, &sink, &progress, &result};
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "Cache-Control: no-cache");
  headers = curl_slist_append(headers, "Pragma: no-cache");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Lorvexandrin");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Keeps libcurl from using signals for its time-outs, which matters when fetches run on several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  if (options.totalTimeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  // A server that stops sending ends the transfer: under one byte a second for the stall time.
  long stallSeconds = options.stallTimeoutMs > 0 ? (options.stallTimeoutMs + 999) / 1000 : 30;
  // The stall time is rounded up to whole seconds: 1500 ms gives 2 and 1 ms gives 1; zero or a
  // negative value falls back to 30.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  if (options.cancel) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Enables the transfer-info callback, which libcurl does not call otherwise.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }

  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  // Stays 0 when no response arrived, which leaves opened false.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  result.status = status;
  result.opened = status > 0;
  // Stopping at the size bound is our own doing, not a failed transfer.
  if (code == CURLE_WRITE_ERROR && result.tooLarge && !transfer.stoppedBySink) code = CURLE_OK;
  result.error = code;
  result.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
  if (code != CURLE_OK) result.errorText = curl_easy_strerror(code);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}

HttpResult HttpFetchText(const std::string& url, const HttpOptions& options, std::string& body) {
  body.clear();
  // The sink always accepts, so only maxBytes, a time-out, cancel or a network error can cut the
  // body short.
  return HttpFetch(url, options, [&body](long, const char* data, size_t size) {
    body.append(data, size);
    return true;
  });
}

std::string UrlHostName(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : start + 3;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  size_t at = authority.rfind('@');
  if (at != std::string::npos) authority = authority.substr(at + 1);
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    return authority.substr(1, close == std::string::npos ? std::string::npos : close - 1);
  }
  size_t colon = authority.find(':');
  return authority.substr(0, colon);
}

std::string JoinUrl(const std::string& base, const std::string& path) {
  std::string b = base;
  while (!b.empty() && b.back() == '/') b.pop_back();
  size_t start = 0;
  while (start < path.size() && path[start] == '/') ++start;
  return b + "/" + path.substr(start);
}

}  // namespace lx
