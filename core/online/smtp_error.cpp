// The SMTP client's errors with their numbers and shown texts, one row each.
#include "online/smtp_error.h"

#include <cstddef>
#include <iterator>

namespace lx {

namespace {

// Used as the text of rows without one of their own, and by SmtpErrorText(int) for numbers not in
// the table.
constexpr const char* kUndefinedErrorText = "Undefined error id";

// error is the row's position, while number is the shown code, grouped by hundreds. For example,
// EhloRefused is row 23 and has number 301.
struct SmtpErrorRow {
  SmtpError error;
  int number;
  const char* text;
};

// In the enumeration's order. A failed wait on the socket (109) and a
// connection that does not complete in time (403) have no text of their own
// and read "Undefined error id"; their real reason goes to the log.
constexpr SmtpErrorRow kSmtpErrors[] = {
    {SmtpError::None, 0, ""},
    {SmtpError::NetworkStartup, 100, "Unable to initialise winsock2"},
    {SmtpError::NetworkVersion, 101, "Wrong version of the winsock2"},
    {SmtpError::SendFailed, 102, "Function send() failed"},
    {SmtpError::ReceiveFailed, 103, "Function recv() failed"},
    {SmtpError::ConnectFailed, 104, "Function connect failed"},
    {SmtpError::ServerUnknown, 105, "Unable to determine remote server"},
    {SmtpError::SocketFailed, 106, "Invalid winsock2 socket"},
    {SmtpError::HostNameFailed, 107, "Function hostname() failed"},
    {SmtpError::SocketModeFailed, 108, "Function ioctlsocket() failed"},
    {SmtpError::SocketWaitFailed, 109, kUndefinedErrorText},
    {SmtpError::BadIpv4Address, 110, "Improper IPv4 address"},
    {SmtpError::UndefinedHeader, 200, "Undefined message header"},
    {SmtpError::UndefinedSender, 201, "Undefined mail sender"},
    {SmtpError::UndefinedSubject, 202, "Undefined message subject"},
    {SmtpError::UndefinedRecipients, 203, "Undefined at least one reciepent"},
    {SmtpError::UndefinedLogin, 204, "Undefined user login"},
    {SmtpError::UndefinedPassword, 205, "Undefined user password"},
    {SmtpError::BadLoginOrPassword, 206, "Invalid user login or password"},
    {SmtpError::BadDigestChallenge, 207, "Server returned a bad digest MD5 response"},
    {SmtpError::BadServerName, 208, "Unable to determine server name for digest MD5 response"},
    {SmtpError::UndefinedRecipientMail, 209, "Undefined recipent mail"},
    {SmtpError::MailFromRefused, 300, "Server returned error after sending MAIL FROM"},
    {SmtpError::EhloRefused, 301, "Server returned error after sending EHLO"},
    {SmtpError::AuthPlainRefused, 302, "Server returned error after sending AUTH PLAIN"},
    {SmtpError::AuthLoginRefused, 303, "Server returned error after sending AUTH LOGIN"},
    {SmtpError::AuthCramMd5Refused, 304, "Server returned error after sending AUTH CRAM-MD5"},
    {SmtpError::AuthDigestMd5Refused, 305, "Server returned error after sending AUTH DIGEST-MD5"},
    {SmtpError::DigestMd5Refused, 306, "Server returned error after sending MD5 DIGEST"},
    {SmtpError::DataRefused, 307, "Server returned error after sending DATA"},
    {SmtpError::QuitRefused, 308, "Server returned error after sending QUIT"},
    {SmtpError::RcptToRefused, 309, "Server returned error after sending RCPT TO"},
    {SmtpError::MessageBodyRefused, 310, "Error in message body"},
    {SmtpError::ConnectionClosed, 400, "Server has closed the connection"},
    {SmtpError::ServerNotReady, 401, "Server is not ready"},
    {SmtpError::ServerNotResponding, 402, "Server not responding"},
    {SmtpError::ConnectTimeout, 403, kUndefinedErrorText},
    {SmtpError::FileNotExist, 404, "Attachment file does not exist"},
    {SmtpError::MessageTooBig, 405, "Message is too big"},
    {SmtpError::LoginRefused, 406, "Bad login or password"},
    {SmtpError::UndefinedResponse, 407, "Undefined xyz SMTP response"},
    {SmtpError::LackOfMemory, 408, "Lack of memory"},
    {SmtpError::ClockFailed, 409, "time() error"},
    {SmtpError::ReceiveBufferEmpty, 410, "RecvBuf is empty"},
    {SmtpError::SendBufferEmpty, 411, "SendBuf is empty"},
    {SmtpError::LineOutOfRange, 412, "Specified line number is out of message size"},
    {SmtpError::StartTlsRefused, 413, "Server returned error after sending STARTTLS"},
    {SmtpError::TlsProblem, 414, "SSL problem"},
    {SmtpError::DataBlockFailed, 415, "Failed to send data block"},
    {SmtpError::StartTlsNotSupported, 416, "The STARTTLS command is not supported by the server"},
    {SmtpError::NoLoginMethod, 417, "AUTH LOGIN is not supported by the server"},
};

// Row i must hold the enumerator whose value is i, and the table must end at kLastSmtpError. An
// enumerator added without its row, or out of order, therefore stops the build.
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < std::size(kSmtpErrors); ++i)
    if (static_cast<std::size_t>(kSmtpErrors[i].error) != i) return false;
  return std::size(kSmtpErrors) == static_cast<std::size_t>(kLastSmtpError) + 1;
}
static_assert(RowsInOrder(), "one row per SmtpError, in the enumeration's order");

// A direct index with no search, which the compile-time check above makes valid for every
// enumerator up to kLastSmtpError.
const SmtpErrorRow& RowOf(SmtpError error) { return kSmtpErrors[static_cast<std::size_t>(error)]; }

}  // namespace

// The shown number, such as 402 for ServerNotResponding.
int SmtpErrorNumber(SmtpError error) { return RowOf(error).number; }

// The text is copied into a std::string; None gives an empty string.
std::string SmtpErrorText(SmtpError error) { return RowOf(error).text; }

// Looks the row up by shown number, for callers that kept only the number. 0 gives None's empty
// text, and an unknown number such as 999 gives kUndefinedErrorText.
std::string SmtpErrorText(int number) {
  for (const auto& row : kSmtpErrors)
    if (row.number == number) return row.text;
  return kUndefinedErrorText;
}

}  // namespace lx
