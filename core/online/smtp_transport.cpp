// The SMTP client's connection: name resolution, a non-blocking TCP connect
// bounded in time, TLS through OpenSSL 3, and bounded reads and writes.
#include "online/smtp_transport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

#include "platform/system_error.h"
#include "platform/text.h"

namespace lx {

namespace {

using Clock = std::chrono::steady_clock;

// in6_addr is large enough for either family's result. The answer decides whether SNI is sent and
// whether the certificate is checked against an IP address or a host name.
bool IsAddressLiteral(const std::string& server) {
  in6_addr literal{};
  return inet_pton(AF_INET, server.c_str(), &literal) == 1 || inet_pton(AF_INET6, server.c_str(), &literal) == 1;
}

// "180 Seconds", or milliseconds when the wait was cut shorter than a second.
std::string DurationText(long long ms) {
  // Examples: 180000 gives "180 Seconds", and 1500 gives "1500 msec.".
  return ms % 1000 == 0 ? StrFormat("%lld Seconds", ms / 1000) : StrFormat("%lld msec.", ms);
}

}  // namespace

// Records whether SIGPIPE was already pending before blocking it. The destructor then discards
// only a signal raised while the guard lived. pthread_sigmask affects only the calling thread.
SigpipeGuard::SigpipeGuard() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  sigset_t pending;
  sigpending(&pending);
  wasPending_ = sigismember(&pending, SIGPIPE) == 1;
  pthread_sigmask(SIG_BLOCK, &pipe, &old_);
}

SigpipeGuard::~SigpipeGuard() {
  // A SIGPIPE that arrived while blocked is consumed with a zero-time sigtimedwait, retried on
  // EINTR, so that restoring the old mask does not deliver it. One pending before the guard is
  // left alone.
  if (!wasPending_) {
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1) {
      sigset_t pipe;
      sigemptyset(&pipe);
      sigaddset(&pipe, SIGPIPE);
      timespec zero{0, 0};
      while (sigtimedwait(&pipe, nullptr, &zero) < 0 && errno == EINTR) {
      }
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

// Close frees the SSL object before its context is freed. Clearing the error queue leaves no
// OpenSSL errors on this thread for later code.
SmtpTransport::~SmtpTransport() {
  Close();
  if (ctx_) SSL_CTX_free(ctx_);
  ctx_ = nullptr;
  ERR_clear_error();
}

void SmtpTransport::FreeSsl() {
  if (ssl_) {
    SSL_shutdown(ssl_);  // one non-blocking attempt at a polite close
    SSL_free(ssl_);
  }
  ssl_ = nullptr;
  // Errors left in the queue would otherwise be read by the next unrelated OpenSSL call on this
  // thread.
  ERR_clear_error();
}

void SmtpTransport::Close() {
  FreeSsl();
  // -1 marks the socket closed, which IsOpen relies on. Calling Close twice is harmless.
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
}

void SmtpTransport::FailWithErrno(SmtpError error, const char* what) const {
  // errno is read before any other call can overwrite it.
  const int number = errno;
  throw ECSmtp(error,
               StrFormat("%s for the Server %s Failed%s", what, server_.c_str(), FormatSystemError(number).c_str()));
}

// Waits for the socket within the time-out; timeoutError when it expires,
// SocketWaitFailed when the wait itself fails.
void SmtpTransport::WaitFor(short events, int timeoutSeconds, SmtpError timeoutError) {
  // The product is computed in long long so a large timeoutSeconds does not overflow an int.
  // Example: 180 s with maxWaitMs_ 500 waits 500 ms, and a timeout reports "500 msec.".
  long long ms = static_cast<long long>(timeoutSeconds) * 1000;
  if (maxWaitMs_ > 0 && ms > maxWaitMs_) ms = maxWaitMs_;
  // The deadline is fixed once, so a poll interrupted by a signal resumes with the time left
  // instead of starting over.
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left < 0) left = 0;
    pollfd pfd{socket_, events, 0};
    int n = poll(&pfd, 1, static_cast<int>(left));
    if (n < 0) {
      if (errno == EINTR) continue;
      FailWithErrno(SmtpError::SocketWaitFailed, "Waiting on the Socket");
    }
    if (n == 0) {
      // A connection that never completes has no text of its own: the log says what happened.
      if (timeoutError != SmtpError::ConnectTimeout) Fail(timeoutError);
      throw ECSmtp(timeoutError, StrFormat("The Connection to %s Did Not Complete within %s", server_.c_str(),
                                           DurationText(ms).c_str()));
    }
    if (pfd.revents & POLLNVAL) {
      errno = EBADF;  // the socket is not open
      FailWithErrno(SmtpError::SocketWaitFailed, "Waiting on the Socket");
    }
    // POLLERR and POLLHUP also end the wait here.
    return;  // ready, or an error or hang-up that the next call reports
  }
}

void SmtpTransport::TryAddress(const addrinfo& address, int timeoutSeconds) {
  // The socket goes straight into socket_ so that Close in the handler below closes it on any
  // failure.
  socket_ = socket(address.ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) Fail(SmtpError::SocketFailed);
  try {
    // Non-blocking mode makes connect return EINPROGRESS, so the wait for it can be bounded by
    // WaitFor.
    int flags = fcntl(socket_, F_GETFL, 0);
    if (flags < 0 || fcntl(socket_, F_SETFL, flags | O_NONBLOCK) < 0)
      FailWithErrno(SmtpError::SocketModeFailed, "Making the Socket Non-Blocking");
    // connect can also succeed at once, and then no wait is needed.
    if (connect(socket_, address.ai_addr, address.ai_addrlen) != 0) {
      if (errno != EINPROGRESS) Fail(SmtpError::ConnectFailed);
      WaitFor(POLLOUT, timeoutSeconds, SmtpError::ConnectTimeout);
      // Once the socket is writable, SO_ERROR holds the outcome of the pending connect: 0 means
      // connected.
      int error = 0;
      socklen_t length = sizeof error;
      if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        FailWithErrno(SmtpError::SocketWaitFailed, "Waiting on the Socket");
      if (error != 0) Fail(SmtpError::ConnectFailed);
    }
  } catch (const ECSmtp&) {
    // Each failed attempt leaves no socket open, so the next address starts clean.
    Close();
    throw;
  }
}

void SmtpTransport::Connect(const std::string& server, unsigned short port, int timeoutSeconds) {
  // Any earlier connection is dropped first. server_ is set before any failure because error texts
  // and Handshake use it.
  Close();
  server_ = server;
  if (server.empty()) Fail(SmtpError::ServerUnknown);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  // Any resolver failure, or an empty list, is reported as ServerUnknown.
  if (getaddrinfo(server.c_str(), service.c_str(), &hints, &found) != 0 || !found) Fail(SmtpError::ServerUnknown);
  // The first address that accepts wins; the failure of the last one tried is
  // the one reported.
  std::optional<ECSmtp> failure = ECSmtp(SmtpError::ConnectFailed);
  for (const addrinfo* address = found; address; address = address->ai_next) {
    try {
      TryAddress(*address, timeoutSeconds);
      failure.reset();
      break;
    } catch (const ECSmtp& e) {
      failure = e;
    }
  }
  // The address list is freed before the last failure is rethrown, so it is released on both
  // paths.
  freeaddrinfo(found);
  if (failure) throw *failure;
}

void SmtpTransport::PrepareTls() {
  // A new context replaces the old one. Handshake fails with TlsProblem if this was never called.
  if (ctx_) SSL_CTX_free(ctx_);
  ctx_ = SSL_CTX_new(TLS_client_method());
  if (!ctx_) Fail(SmtpError::TlsProblem);
  // A server that drops the line reads as a closed connection.
  SSL_CTX_set_options(ctx_, SSL_OP_IGNORE_UNEXPECTED_EOF);
  // Without verifyPeer_ the context keeps OpenSSL's client default of no verification. With it,
  // the system trust store is used, and caFile_ is added when set; a file that cannot be loaded
  // fails.
  if (verifyPeer_) {
    SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_verify_paths(ctx_);
    if (!caFile_.empty() && SSL_CTX_load_verify_locations(ctx_, caFile_.c_str(), nullptr) != 1)
      Fail(SmtpError::TlsProblem);
  }
}

void SmtpTransport::Handshake(int timeoutSeconds) {
  if (!ctx_) Fail(SmtpError::TlsProblem);
  if (ssl_) FreeSsl();
  // Each handshake gets a fresh SSL object on the already connected socket.
  ssl_ = SSL_new(ctx_);
  if (!ssl_) Fail(SmtpError::TlsProblem);
  SSL_set_fd(ssl_, socket_);
  SSL_set_mode(ssl_, SSL_MODE_AUTO_RETRY);
  const bool isAddress = IsAddressLiteral(server_);
  if (!isAddress) SSL_set_tlsext_host_name(ssl_, server_.c_str());
  if (verifyPeer_) {
    // The certificate must name the server we meant to reach, not just any trusted one.
    if (isAddress)
      X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl_), server_.c_str());
    else
      SSL_set1_host(ssl_, server_.c_str());
  }
  // On the non-blocking socket SSL_connect returns WANT_READ or WANT_WRITE until done. Each wait
  // gets the full timeout again, so the bound is per wait, not for the whole handshake.
  for (;;) {
    int result = SSL_connect(ssl_);
    if (result == 1) return;
    int error = SSL_get_error(ssl_, result);
    if (error == SSL_ERROR_WANT_READ)
      WaitFor(POLLIN, timeoutSeconds, SmtpError::ServerNotResponding);
    else if (error == SSL_ERROR_WANT_WRITE)
      WaitFor(POLLOUT, timeoutSeconds, SmtpError::ServerNotResponding);
    else
      Fail(SmtpError::TlsProblem);
  }
}

void SmtpTransport::Write(const std::string& data, int timeoutSeconds) {
  const char* next = data.data();
  size_t left = data.size();
  if (ssl_) {
    while (left > 0) {
      int result = SSL_write(ssl_, next, static_cast<int>(left));
      if (result > 0) {
        next += result;
        left -= static_cast<size_t>(result);
        continue;
      }
      int error = SSL_get_error(ssl_, result);
      // SSL_write may need to read from the socket, not only write, so either direction is waited
      // for before retrying with the same data.
      if (error == SSL_ERROR_WANT_WRITE)
        WaitFor(POLLOUT, timeoutSeconds, SmtpError::ServerNotResponding);
      else if (error == SSL_ERROR_WANT_READ)
        WaitFor(POLLIN, timeoutSeconds, SmtpError::ServerNotResponding);
      else
        Fail(SmtpError::TlsProblem);
    }
    return;
  }
  while (left > 0) {
    // Plain writes wait before every send. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE
    // here, and a partial send continues from where it stopped.
    WaitFor(POLLOUT, timeoutSeconds, SmtpError::ServerNotResponding);
    ssize_t sent = send(socket_, next, left, MSG_NOSIGNAL);
    // EAGAIN or EINTR goes back to the wait; a send of 0 bytes counts as a failure.
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    if (sent <= 0) Fail(SmtpError::SendFailed);
    next += sent;
    left -= static_cast<size_t>(sent);
  }
}

void SmtpTransport::ReadSome(std::string& reply, size_t limit, int timeoutSeconds) {
  char buffer[1024];
  // poll cannot see decrypted bytes already buffered inside OpenSSL, so the wait is skipped when
  // SSL_pending reports some.
  if (!ssl_ || SSL_pending(ssl_) == 0) WaitFor(POLLIN, timeoutSeconds, SmtpError::ServerNotResponding);
  if (!ssl_) {
    // room limits the recv so reply never grows past limit. A reply already at the limit fails
    // before reading.
    size_t room = limit > reply.size() ? limit - reply.size() : 0;
    if (room == 0) Fail(SmtpError::LackOfMemory);
    ssize_t n = recv(socket_, buffer, std::min(room, sizeof buffer), 0);
    // Returns with nothing appended; the caller is expected to call again.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n < 0) Fail(SmtpError::ReceiveFailed);
    if (n == 0) Fail(SmtpError::ConnectionClosed);
    reply.append(buffer, static_cast<size_t>(n));
    return;
  }
  for (;;) {
    int n = SSL_read(ssl_, buffer, sizeof buffer);
    if (n > 0) {
      reply.append(buffer, static_cast<size_t>(n));
      if (reply.size() > limit) Fail(SmtpError::LackOfMemory);
      // Drains the records already buffered before returning, since the next poll would not see
      // them.
      if (SSL_pending(ssl_) > 0) continue;
      return;
    }
    int error = SSL_get_error(ssl_, n);
    // Only TLS records arrived, with no data, so nothing is appended.
    if (error == SSL_ERROR_WANT_READ) return;
    if (error == SSL_ERROR_WANT_WRITE) {
      WaitFor(POLLOUT, timeoutSeconds, SmtpError::ServerNotResponding);
      continue;
    }
    // Both a TLS close and a bare end of stream count as the server closing the connection.
    if (error == SSL_ERROR_ZERO_RETURN || (error == SSL_ERROR_SYSCALL && n == 0)) Fail(SmtpError::ConnectionClosed);
    Fail(SmtpError::TlsProblem);
  }
}

std::string SmtpTransport::PeerAddress() const {
  // sockaddr_storage fits either address family. A closed socket, a failed lookup or any other
  // family gives the empty text.
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (socket_ < 0 || getpeername(socket_, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return {};
  char text[INET6_ADDRSTRLEN] = {};
  const void* address = nullptr;
  if (peer.ss_family == AF_INET)
    address = &reinterpret_cast<const sockaddr_in*>(&peer)->sin_addr;
  else if (peer.ss_family == AF_INET6)
    address = &reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_addr;
  if (!address || !inet_ntop(peer.ss_family, address, text, sizeof text)) return {};
  return text;
}

}  // namespace lx
