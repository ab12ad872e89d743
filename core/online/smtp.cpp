// The SMTP conversation: greeting, EHLO, STARTTLS, login, envelope, data and
// QUIT, each step checked against the command table.
#include "online/smtp.h"

#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <ctime>

#include "online/base64.h"
#include "online/smtp_sasl.h"
#include "platform/text.h"

namespace lx {

namespace {

// Capacity reserved for both buffers, and one more than the limit passed to each read of a reply.
constexpr size_t kBufferSize = 10240;

// FindCommandEntry reads this table at every step: send time-out, receive time-out in seconds, the
// one reply code accepted, and the error raised otherwise. The opening AUTH commands want 334, a
// prompt for more; the final credential step wants 235. DATABLOCK awaits no reply and in Send goes
// only through SendData.
const SmtpCommandEntry kCommandList[] = {
    {command_INIT, 0, 300, 220, SmtpError::ServerNotResponding},
    {command_EHLO, 300, 300, 250, SmtpError::EhloRefused},
    {command_AUTHPLAIN, 300, 300, 235, SmtpError::AuthPlainRefused},
    {command_AUTHLOGIN, 300, 300, 334, SmtpError::AuthLoginRefused},
    {command_AUTHCRAMMD5, 300, 300, 334, SmtpError::AuthCramMd5Refused},
    {command_AUTHDIGESTMD5, 300, 300, 334, SmtpError::AuthDigestMd5Refused},
    {command_DIGESTMD5, 300, 300, 334, SmtpError::DigestMd5Refused},
    {command_USER, 300, 300, 334, SmtpError::UndefinedResponse},
    {command_PASSWORD, 300, 300, 235, SmtpError::LoginRefused},
    {command_MAILFROM, 300, 300, 250, SmtpError::MailFromRefused},
    {command_RCPTTO, 300, 300, 250, SmtpError::RcptToRefused},
    {command_DATA, 300, 120, 354, SmtpError::DataRefused},
    {command_DATABLOCK, 180, 0, 0, SmtpError::DataBlockFailed},
    {command_DATAEND, 180, 600, 250, SmtpError::MessageBodyRefused},
    {command_QUIT, 300, 300, 221, SmtpError::QuitRefused},
    {command_STARTTLS, 300, 300, 220, SmtpError::StartTlsRefused},
};

constexpr int kConnectTimeout = 180;
constexpr int kHandshakeTimeout = 180;

// Errors after which the server cannot be talked to any more: no QUIT then.
bool IsTransportError(SmtpError error) {
  // Refusals and missing settings fall to false and leave the server able to take a QUIT.
  switch (error) {
    case SmtpError::SendFailed:
    case SmtpError::ReceiveFailed:
    case SmtpError::SocketWaitFailed:
    case SmtpError::ConnectionClosed:
    case SmtpError::ServerNotResponding:
    case SmtpError::ConnectTimeout:
    case SmtpError::LackOfMemory:
    case SmtpError::TlsProblem:
    case SmtpError::DataBlockFailed:
      return true;
    default:
      return false;
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Scans the reply line by line, each line ending in CRLF. A line that is just three digits and
// CRLF, or that has a blank after its digits, is the last one, and its code is returned. Example:
// "250-SIZE\r\n250 OK\r\n" skips the dash line and yields 250. A final line still lacking its CRLF
// gives false, so the caller reads more.
bool ReplyComplete(const std::string& reply, int& code) {
  size_t start = 0;
  while (start < reply.size()) {
    size_t end = reply.find("\r\n", start);
    if (end == std::string::npos) return false;
    size_t length = end + 2 - start;
    if (length >= 5 && IsDigit(reply[start]) && IsDigit(reply[start + 1]) && IsDigit(reply[start + 2]) &&
        (length == 5 || reply[start + 3] == ' ')) {
      code = (reply[start] - '0') * 100 + (reply[start + 1] - '0') * 10 + (reply[start + 2] - '0');
      return true;
    }
    start = end + 2;
  }
  return false;
}

// A command missing from the table throws UndefinedResponse.
const SmtpCommandEntry& FindCommandEntry(int command) {
  for (const auto& entry : kCommandList)
    if (entry.command == command) return entry;
  throw ECSmtp(SmtpError::UndefinedResponse);
}

CSmtp::CSmtp() {
  char name[256] = {};
  // The zeroed buffer and the byte held back keep the name terminated even if gethostname
  // truncates it.
  if (gethostname(name, sizeof name - 1) != 0) throw ECSmtp(SmtpError::HostNameFailed);
  localHostName_ = name;
  sendBuf_.reserve(kBufferSize);
  recvBuf_.reserve(kBufferSize);
}

CSmtp::~CSmtp() { Disconnect(); }

void CSmtp::AddRecipient(const char* mail, const char* name) {
  if (!mail) throw ECSmtp(SmtpError::UndefinedRecipientMail);
  // Stored as (name, address); Send uses the second member for RCPT TO.
  message_.recipients.emplace_back(name ? name : "", mail);
}

void CSmtp::Fail(SmtpError error) { throw ECSmtp(error); }

// QUIT goes out only while connected_ is true. A refused or failed QUIT is swallowed, and the
// socket is closed whatever happened.
void CSmtp::Disconnect() {
  SigpipeGuard guard;
  if (connected_ && transport_.IsOpen()) {
    connected_ = false;  // cleared first so that QUIT goes out at most once
    try {
      Command(command_QUIT, "QUIT\r\n");
    } catch (const ECSmtp&) {
    }
  }
  connected_ = false;
  transport_.Close();
}

void CSmtp::Connect() {
  recvBuf_.clear();
  unsigned short port = port_;
  if (port == 0) {
    // Port 0 means the system's entry for the mail service, or 25 when there is none.
    servent* service = getservbyname("mail", "tcp");
    port = service ? ntohs(static_cast<uint16_t>(service->s_port)) : 25;
  }
  // A failure here propagates directly, without the cleanup in the catch below.
  transport_.Connect(server_, port, kConnectTimeout);

  try {
    // Both secure modes set TLS up here. USE_SSL shakes hands at once, before the greeting, while
    // USE_TLS waits for STARTTLS.
    if (security_ == USE_TLS || security_ == USE_SSL) {
      transport_.PrepareTls();
      if (security_ == USE_SSL) transport_.Handshake(kHandshakeTimeout);
    }
    ReceiveResponse(FindCommandEntry(command_INIT));
    Command(command_EHLO, "EHLO " + OneLine(localHostName_) + "\r\n");
    // Set only after EHLO has succeeded, so any failure from here on sends QUIT through
    // Disconnect.
    connected_ = true;
    if (security_ == USE_TLS) {
      if (!IsKeywordSupported(recvBuf_, "STARTTLS")) Fail(SmtpError::StartTlsNotSupported);
      Command(command_STARTTLS, "STARTTLS\r\n");
      transport_.Handshake(kHandshakeTimeout);
      // Capabilities are asked for again over TLS, and the AUTH check below reads this second
      // reply from recvBuf_.
      Command(command_EHLO, "EHLO " + OneLine(localHostName_) + "\r\n");
    }
    if (authenticate_ && IsKeywordSupported(recvBuf_, "AUTH")) Authenticate();
  } catch (const ECSmtp& e) {
    // After a 530 reply or a transport error, connected_ is cleared, so Disconnect skips QUIT and
    // only closes the socket before the error is rethrown.
    if (recvBuf_.compare(0, 3, "530") == 0 || IsTransportError(e.Error())) connected_ = false;
    Disconnect();
    throw;
  }
}

void CSmtp::Authenticate() {
  if (login_.empty()) Fail(SmtpError::UndefinedLogin);
  if (password_.empty()) Fail(SmtpError::UndefinedPassword);
  // The mechanism is chosen from the last EHLO reply held in recvBuf_. None falls through to
  // NoLoginMethod.
  switch (ChooseSaslMechanism(recvBuf_)) {
    case SaslMechanism::Login:
      Command(command_AUTHLOGIN, "AUTH LOGIN\r\n");
      Command(command_USER, Base64Encode(login_) + "\r\n");
      Command(command_PASSWORD, Base64Encode(password_) + "\r\n");
      return;
    case SaslMechanism::Plain:
      Command(command_AUTHPLAIN, "AUTH PLAIN " + Base64Encode(PlainAnswer(login_, password_)) + "\r\n");
      return;
    case SaslMechanism::CramMd5: {
      Command(command_AUTHCRAMMD5, "AUTH CRAM-MD5\r\n");
      // The challenge comes from the 334 reply that Command just stored in recvBuf_.
      const std::string challenge = SaslChallenge(recvBuf_);
      Command(command_PASSWORD, Base64Encode(CramMd5Answer(challenge, login_, password_)) + "\r\n");
      return;
    }
    case SaslMechanism::DigestMd5: {
      Command(command_AUTHDIGESTMD5, "AUTH DIGEST-MD5\r\n");
      const std::string challenge = SaslChallenge(recvBuf_);
      // The digest names the server by the address it was reached at.
      const std::string peer = transport_.PeerAddress();
      if (peer.empty()) Fail(SmtpError::BadServerName);
      // The client nonce is the clock in hex: 255 seconds gives "ff".
      std::string cnonce = StrFormat("%x", static_cast<unsigned>(time(nullptr)));
      std::string answer = DigestMd5Answer(challenge, login_, password_, cnonce, "smtp/" + peer);
      // Per RFC 2831, the 334 after the answer carries the server's own proof. The empty line then
      // ends the exchange and must get 235.
      Command(command_DIGESTMD5, Base64Encode(answer) + "\r\n");
      Command(command_PASSWORD, "\r\n");
      return;
    }
    case SaslMechanism::None:
      break;
  }
  Fail(SmtpError::NoLoginMethod);
}

// Overwrites sendBuf_, and through ReceiveResponse also recvBuf_, so a stored reply holds only
// until the next command.
void CSmtp::Command(int command, const std::string& text) {
  const SmtpCommandEntry& entry = FindCommandEntry(command);
  sendBuf_ = text;
  SendData(entry);
  ReceiveResponse(entry);
}

void CSmtp::SendData(const SmtpCommandEntry& entry) {
  if (sendBuf_.empty()) Fail(SmtpError::SendBufferEmpty);
  transport_.Write(sendBuf_, entry.sendTimeout);
}

void CSmtp::ReceiveResponse(const SmtpCommandEntry& entry) {
  std::string reply;
  int code = 0;
  do {
    // Reads until ReplyComplete finds the reply's final line, with each read bounded by the step's
    // receive time-out.
    transport_.ReadSome(reply, kBufferSize - 1, entry.recvTimeout);
  } while (!ReplyComplete(reply, code));
  recvBuf_ = reply;
  // recvBuf_ is stored before the check so that LastReply shows a refused reply.
  if (code != entry.validReplyCode) Fail(entry.error);
}

std::string CSmtp::ComposeHeader() const {
  return ComposeMailHeader(message_, hasFixedTime_ ? fixedTime_ : static_cast<TimeT>(time(nullptr)));
}

void CSmtp::Send() {
  SigpipeGuard guard;
  // The first Send, or one after a transport error, connects and logs in first.
  if (!connected_ || !transport_.IsOpen()) Connect();
  try {
    if (message_.senderMail.empty()) Fail(SmtpError::UndefinedSender);
    Command(command_MAILFROM, "MAIL FROM:<" + OneLine(message_.senderMail) + ">\r\n");
    if (message_.recipients.empty()) Fail(SmtpError::UndefinedRecipients);
    for (const auto& recipient : message_.recipients)
      Command(command_RCPTTO, "RCPT TO:<" + OneLine(recipient.second) + ">\r\n");
    std::string header = ComposeHeader();
    Command(command_DATA, "DATA\r\n");
    const SmtpCommandEntry& block = FindCommandEntry(command_DATABLOCK);
    // The header and each body line go out as separate writes with no reply awaited. The server
    // answers once, after the closing CRLF.CRLF.
    sendBuf_ = header;
    SendData(block);
    if (message_.body.empty()) {
      // An empty body still gets one line.
      sendBuf_ = " \r\n";
      SendData(block);
    }
    for (const auto& line : message_.body) {
      sendBuf_ = DataBlock(line);
      SendData(block);
    }
    Command(command_DATAEND, "\r\n.\r\n");
  } catch (const ECSmtp& e) {
    // Only transport errors skip QUIT; after a refusal QUIT is still sent before the error is
    // rethrown.
    if (IsTransportError(e.Error())) connected_ = false;
    Disconnect();
    throw;
  }
}

}  // namespace lx
