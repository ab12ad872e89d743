// What a web server sends back to the update check and the help-video data
// refresh: the whole raw response (status line, headers, body) served by a
// small server on the loopback interface, fetched through our HTTP client with
// the callers' bounds, and the body read as a version file and a video data
// file. Every request, a redirect's too, goes to that server (it is the
// process's HTTP proxy), so no input can send the fuzzer onto the network.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "online/http_fetch.h"
#include "online/update_check.h"
#include "online/video_help.h"

namespace {

std::mutex responseMutex;
std::string response;

// Reads the request up to its blank line (or a second's silence), so that the
// client has sent everything before the answer comes.
void ReadRequest(int client) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd p{client, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) return;
    ssize_t n = read(client, buffer, sizeof buffer);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
}

void Serve(int listener) {
  for (;;) {
    int client = accept(listener, nullptr, nullptr);
    if (client < 0) continue;
    ReadRequest(client);
    std::string answer;
    {
      std::lock_guard<std::mutex> lock(responseMutex);
      answer = response;
    }
    for (size_t sent = 0; sent < answer.size();) {
      ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    // Closed once the client has seen everything: the end of the response is the end of the connection.
    shutdown(client, SHUT_WR);
    char drain[4096];
    pollfd p{client, POLLIN, 0};
    while (poll(&p, 1, 1000) > 0 && read(client, drain, sizeof drain) > 0) {
    }
    close(client);
  }
}

void StartServer() {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("fuzz_http_response: no loopback server");
    std::abort();
  }
  const std::string proxy = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  setenv("http_proxy", proxy.c_str(), 1);
  setenv("https_proxy", proxy.c_str(), 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  unsetenv("ALL_PROXY");
  unsetenv("all_proxy");
  std::thread(Serve, listener).detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool started = (StartServer(), true);
  (void)started;
  {
    std::lock_guard<std::mutex> lock(responseMutex);
    response.assign(reinterpret_cast<const char*>(data), size);
  }
  lx::HttpOptions options;
  options.connectTimeoutMs = 2000;
  options.totalTimeoutMs = 5000;
  options.stallTimeoutMs = 2000;
  options.maxBytes = lx::kVideoDataMaxBytes;
  std::string body;
  lx::HttpResult result = lx::HttpFetchText("http://updates.lorvexandrin.invalid/version.txt", options, body);
  if (result.error != 0) return 0;
  lx::ParseVersionFile(body);
  lx::VideoTable table;
  lx::ParseVideoFileData(body, table);
  return 0;
}
