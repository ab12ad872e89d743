// The SMTP client's failures: one SmtpError per failure, thrown as ECSmtp,
// and the number and text each has where the user sees it (the error box, the
// log, the stored outcome of a mail). A failure that the system explains
// (errno) carries that explanation as its reason, for the log.
#pragma once

#include <string>
#include <utility>

namespace lx {

enum class SmtpError {
  None,
  NetworkStartup,
  NetworkVersion,
  SendFailed,
  ReceiveFailed,
  ConnectFailed,
  ServerUnknown,  // the name does not resolve
  SocketFailed,
  HostNameFailed,
  SocketModeFailed,  // the socket cannot be made non-blocking
  SocketWaitFailed,  // waiting on the socket failed
  BadIpv4Address,
  UndefinedHeader,
  UndefinedSender,
  UndefinedSubject,
  UndefinedRecipients,
  UndefinedLogin,
  UndefinedPassword,
  BadLoginOrPassword,
  BadDigestChallenge,
  BadServerName,
  UndefinedRecipientMail,
  MailFromRefused,
  EhloRefused,
  AuthPlainRefused,
  AuthLoginRefused,
  AuthCramMd5Refused,
  AuthDigestMd5Refused,
  DigestMd5Refused,
  DataRefused,
  QuitRefused,
  RcptToRefused,
  MessageBodyRefused,
  ConnectionClosed,
  ServerNotReady,
  ServerNotResponding,
  ConnectTimeout,  // the connection did not complete in time
  FileNotExist,
  MessageTooBig,
  LoginRefused,
  UndefinedResponse,
  LackOfMemory,
  ClockFailed,
  ReceiveBufferEmpty,
  SendBufferEmpty,
  LineOutOfRange,
  StartTlsRefused,
  TlsProblem,
  DataBlockFailed,
  StartTlsNotSupported,
  NoLoginMethod,
};

// The last value: the errors run from None to it without a gap.
constexpr SmtpError kLastSmtpError = SmtpError::NoLoginMethod;

// The number an error is known by in messages and stored outcomes (0 for None).
int SmtpErrorNumber(SmtpError error);
// The text the user is shown for an error.
std::string SmtpErrorText(SmtpError error);
// The text of an error number; "Undefined error id" for numbers without one.
std::string SmtpErrorText(int number);

class ECSmtp {
 public:
  explicit ECSmtp(SmtpError error, std::string reason = {}) : error_(error), reason_(std::move(reason)) {}
  SmtpError Error() const { return error_; }
  int GetErrorNum() const { return SmtpErrorNumber(error_); }
  std::string GetErrorText() const { return SmtpErrorText(error_); }
  // What went wrong underneath, for the log; empty when nothing more is known.
  const std::string& Reason() const { return reason_; }

 private:
  SmtpError error_;
  std::string reason_;
};

}  // namespace lx
