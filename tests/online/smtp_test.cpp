/*
 * Tests the SMTP client stack: the MD5 and Base64 helpers it relies on, its error numbers and
 * texts, header composition, and whole sends against a Python SMTP server started as a child
 * process on loopback. The server tests share one fixture whose temporary directory holds a
 * generated certificate and key, plus the two files the server writes: a mails file of received
 * messages and an auth log of login attempts. Each send uses a CSmtp prepared by Configure.
 * Outcomes are read from the thrown ECSmtp number through SendError or from the mails file through
 * ReadMails. Tests that loop over one directory remove those files first, so each case sees only
 * its own mail.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "online/base64.h"
#include "online/md5.h"
#include "online/smtp.h"
#include "platform/times.h"
#include "temp_dir.h"
#include "test_servers.h"

namespace lx {
namespace {

using test::ChildServer;
using test::ScriptPath;
using test::TempDir;

// Checks two one-shot digests, then that an incremental digest is used in order. Reading before
// finalize gives an empty string, and an update or a second finalize after finalize changes
// nothing; each misuse writes its own line to stderr.
TEST(Md5, DigestsAndMisuse) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
  MD5 incremental;
  incremental.update(std::string_view("The quick brown fox "));
  incremental.update(std::string_view("jumps over the lazy dog"));

  testing::internal::CaptureStderr();
  // Before finalize the digest text is empty; the stderr capture started above collects the
  // complaint.
  EXPECT_STREQ(incremental.hex_digest().get(), "");
  incremental.finalize();
  // This update must not reach the digest: the expected hash after the capture covers only the two
  // earlier pieces.
  incremental.update(std::string_view("ignored"));
  incremental.finalize();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_STREQ(incremental.hex_digest().get(), "9e107d9d372bb6826bd81d3542a419d6");
  EXPECT_NE(err.find("MD5::hex_digest:  Can't get digest if you haven't finalized the digest!"), std::string::npos);
  EXPECT_NE(err.find("MD5::update:  Can't update a finalized digest!"), std::string::npos);
  EXPECT_NE(err.find("MD5::finalize:  Already finalized this digest!"), std::string::npos);
}

// The value holds NUL bytes, so its length must come from the string and not from a terminator.
// Decoding skips a trailing CR LF. A three-character input, or a character outside the alphabet,
// gives a result that tests false.
TEST(Base64, RoundTripAndRejects) {
  EXPECT_EQ(Base64Encode(std::string("tim\0tim\0pw", 10)), "dGltAHRpbQBwdw==");
  EXPECT_EQ(Base64Decode("dGltAHRpbQBwdw=="), std::string("tim\0tim\0pw", 10));
  EXPECT_EQ(Base64Decode("Zm9v\r\n"), "foo");
  EXPECT_FALSE(Base64Decode("Zm9"));
  EXPECT_FALSE(Base64Decode("Zm!v"));
}

// Every error, by the number and text the user sees; a wait that failed (109)
// and a connection that never completed (403) have no text of their own.
TEST(SmtpErrors, EveryErrorHasItsNumberAndText) {
  // Expected number and text for each error. The loop below requires the enum values to produce
  // exactly these numbers, one each.
  const std::map<int, std::string> shown = {
      {0, ""},
      {100, "Unable to initialise winsock2"},
      {101, "Wrong version of the winsock2"},
      {102, "Function send() failed"},
      {103, "Function recv() failed"},
      {104, "Function connect failed"},
      {105, "Unable to determine remote server"},
      {106, "Invalid winsock2 socket"},
      {107, "Function hostname() failed"},
      {108, "Function ioctlsocket() failed"},
      {109, "Undefined error id"},
      {110, "Improper IPv4 address"},
      {200, "Undefined message header"},
      {201, "Undefined mail sender"},
      {202, "Undefined message subject"},
      {203, "Undefined at least one reciepent"},
      {204, "Undefined user login"},
      {205, "Undefined user password"},
      {206, "Invalid user login or password"},
      {207, "Server returned a bad digest MD5 response"},
      {208, "Unable to determine server name for digest MD5 response"},
      {209, "Undefined recipent mail"},
      {300, "Server returned error after sending MAIL FROM"},
      {301, "Server returned error after sending EHLO"},
      {302, "Server returned error after sending AUTH PLAIN"},
      {303, "Server returned error after sending AUTH LOGIN"},
      {304, "Server returned error after sending AUTH CRAM-MD5"},
      {305, "Server returned error after sending AUTH DIGEST-MD5"},
      {306, "Server returned error after sending MD5 DIGEST"},
      {307, "Server returned error after sending DATA"},
      {308, "Server returned error after sending QUIT"},
      {309, "Server returned error after sending RCPT TO"},
      {310, "Error in message body"},
      {400, "Server has closed the connection"},
      {401, "Server is not ready"},
      {402, "Server not responding"},
      {403, "Undefined error id"},
      {404, "Attachment file does not exist"},
      {405, "Message is too big"},
      {406, "Bad login or password"},
      {407, "Undefined xyz SMTP response"},
      {408, "Lack of memory"},
      {409, "time() error"},
      {410, "RecvBuf is empty"},
      {411, "SendBuf is empty"},
      {412, "Specified line number is out of message size"},
      {413, "Server returned error after sending STARTTLS"},
      {414, "SSL problem"},
      {415, "Failed to send data block"},
      {416, "The STARTTLS command is not supported by the server"},
      {417, "AUTH LOGIN is not supported by the server"},
  };
  std::set<int> seen;
  // Walks each SmtpError value from 0 to kLastSmtpError, so an enum value added without an entry
  // here fails the lookup and the size check.
  for (int i = 0; i <= static_cast<int>(kLastSmtpError); ++i) {
    const ECSmtp e(static_cast<SmtpError>(i));
    SCOPED_TRACE(e.GetErrorNum());
    // Two enum values that share a number would fail here.
    EXPECT_TRUE(seen.insert(e.GetErrorNum()).second) << "number used twice";
    ASSERT_EQ(shown.count(e.GetErrorNum()), 1u);
    EXPECT_EQ(e.GetErrorText(), shown.at(e.GetErrorNum()));
    // The free lookup by number must agree with the exception's own text.
    EXPECT_EQ(SmtpErrorText(e.GetErrorNum()), e.GetErrorText());
  }
  // Together with uniqueness, equal sizes mean every expected number comes from some enum value.
  EXPECT_EQ(seen.size(), shown.size());
  EXPECT_EQ(ECSmtp(SmtpError::SocketWaitFailed).GetErrorNum(), 109);
  EXPECT_EQ(ECSmtp(SmtpError::ConnectTimeout).GetErrorNum(), 403);
  // A number with no entry falls back to the same text that 109 and 403 show.
  EXPECT_EQ(SmtpErrorText(999), "Undefined error id");
  // Spot-checks the command table: the end-of-data entry has a receive timeout of 600, and DATA
  // expects reply 354 before the body is sent.
  EXPECT_EQ(FindCommandEntry(command_DATAEND).recvTimeout, 600);
  EXPECT_EQ(FindCommandEntry(command_DATA).validReplyCode, 354);
}

// Uses a fixed clock so the Date line is stable. With only sender and recipients set, From has no
// name, X-Priority defaults to 3 (Normal), recipients are joined by commas, and an unset subject
// still produces a Subject line.
TEST(SmtpHeader, Composition) {
  CSmtp smtp;
  smtp.SetFixedTime(*MakeLocalTime(2021, 3, 5, 14, 7, 9));
  smtp.SetSenderMail("me@example.org");
  smtp.AddRecipient("a@example.org");
  smtp.AddRecipient("b@example.org");
  EXPECT_EQ(smtp.ComposeHeader(),
            "Date: 05 Mar 2021 14:07:09\r\n"
            "From: <me@example.org>\r\n"
            "X-Priority: 3 (Normal)\r\n"
            "To: <a@example.org>,<b@example.org>\r\n"
            "Subject:  \r\n"
            "MIME-Version: 1.0\r\n"
            "Content-type: text/plain; charset=\"US-ASCII\"\r\n"
            "Content-Transfer-Encoding: 7bit\r\n\r\n");
  smtp.SetSenderName("Me");
  smtp.SetXMailer("mx.example.org");
  smtp.SetReplyTo("reply@example.org");
  smtp.SetXPriority(2);
  smtp.SetSubject("Hello\r\nBcc: evil@example.org");  // a line end cannot add a header
  std::string header = smtp.ComposeHeader();
  // The optional headers appear in this order between From and X-Priority, and priority 2 reads
  // High.
  EXPECT_NE(header.find("From: Me <me@example.org>\r\nX-Mailer: mx.example.org\r\nReply-To: reply@example.org\r\n"
                        "X-Priority: 2 (High)\r\n"),
            std::string::npos);
  // The CR and the LF each become a space, so the injected text stays inside the Subject line:
  // "Hello\r\nBcc" turns into "Hello  Bcc".
  EXPECT_NE(header.find("Subject: Hello  Bcc: evil@example.org\r\n"), std::string::npos);
  smtp.SetXPriority(4);
  // Priority 4 reads Low.
  EXPECT_NE(smtp.ComposeHeader().find("X-Priority: 4 (Low)\r\n"), std::string::npos);
}

// ---- against servers on loopback ----

struct ReceivedMail {
  // Envelope sender, envelope recipient and raw message data of one stored mail.
  std::string from, to, data;
};

// Parses the server's mails file. Each record is a head line "from|to|length" followed by exactly
// length bytes of data, and the next head starts right after them. For example, the head
// "a@x|b@y|5" followed by "hello" gives data "hello". Reading stops at the end of the file or when
// no newline is left.
std::vector<ReceivedMail> ReadMails(const std::string& path) {
  std::vector<ReceivedMail> mails;
  std::string all = test::ReadFile(path);
  size_t pos = 0;
  while (pos < all.size()) {
    size_t nl = all.find('\n', pos);
    if (nl == std::string::npos) break;
    std::string head = all.substr(pos, nl - pos);
    size_t a = head.find('|'), b = head.find('|', a + 1);
    // The length comes after the second bar; std::stoul throws on a malformed head, which fails
    // the test.
    size_t length = std::stoul(head.substr(b + 1));
    mails.push_back({head.substr(0, a), head.substr(a + 1, b - a - 1), all.substr(nl + 1, length)});
    // Skips the data bytes, which may themselves contain newlines, so they are never read as a
    // head.
    pos = nl + 1 + length;
  }
  return mails;
}

class SmtpServerTest : public testing::Test {
 protected:
  // Every server test needs the certificate, even over plain connections, because Configure always
  // gives its path to the client as the CA file.
  void SetUp() override { ASSERT_TRUE(test::MakeTestCertificate(dir.Path(), cert, key)); }

  // Starts the test server, which stores mails and its auth log in the temp directory and accepts
  // only the fixed account. The extra arguments are appended so that a test can turn on STARTTLS
  // or SMTPS, or exclude login mechanisms.
  std::unique_ptr<ChildServer> Start(std::vector<std::string> extra) {
    std::vector<std::string> args = {ScriptPath("smtp_server.py"),
                                     "--out",
                                     dir.File("mails"),
                                     "--log",
                                     dir.File("auth.log"),
                                     "--login",
                                     "user@test",
                                     "--password",
                                     "s3cret"};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<ChildServer>(args);
  }

  // Fills in the server address, account, sender, subject and one recipient that the server
  // expects. Tests then override single fields to provoke one error.
  void Configure(CSmtp& smtp, int port, int security) {
    smtp.SetSMTPServer("127.0.0.1", static_cast<unsigned short>(port));
    smtp.SetSecurityType(security);
    smtp.SetCaFile(cert);
    // Each wait is bounded at 5000 ms, so a broken server ends the test instead of hanging it.
    smtp.SetMaxWaitMs(5000);
    smtp.SetLogin("user@test");
    smtp.SetPassword("s3cret");
    smtp.SetSenderMail("user@test");
    smtp.SetSubject("Test");
    smtp.AddRecipient("box@test");
  }

  TempDir dir;
  // Paths of the certificate and key, filled in by SetUp.
  std::string cert, key;
};

// Sends one mail over each security mode and checks it byte for byte. The TLS case excludes LOGIN,
// so its auth log must show PLAIN; the other two cases expect LOGIN.
TEST_F(SmtpServerTest, MailArrivesByteForByteOverEachSecurity) {
  struct Case {
    int security;
    std::vector<std::string> args;
    const char* mechanism;
  } cases[] = {
      {NO_SECURITY, {}, "LOGIN"},
      {USE_TLS, {"--starttls", "--cert", cert, "--key", key, "--exclude", "LOGIN"}, "PLAIN"},
      {USE_SSL, {"--smtps", "--cert", cert, "--key", key}, "LOGIN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.security);
    std::remove(dir.File("mails").c_str());
    std::remove(dir.File("auth.log").c_str());
    auto server = Start(c.args);
    {
      CSmtp smtp;
      Configure(smtp, server->Port(), c.security);
      smtp.SetFixedTime(*MakeLocalTime(2021, 3, 5, 14, 7, 9));
      smtp.AddBodyLine("First line");
      // A body line that contains line ends, a lone dot and an SMTP command must arrive as plain
      // data. Without dot-stuffing, the "\r\n.\r\n" would end the DATA section early.
      smtp.AddBodyLine(".starts with a dot\r\n.\r\nMAIL FROM:<x@y>");
      smtp.Send();
      // The connection stays open after Send. The inner block ends the client before the mails
      // file is read.
      EXPECT_TRUE(smtp.IsConnected());
    }
    auto mails = ReadMails(dir.File("mails"));
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].from, "user@test");
    EXPECT_EQ(mails[0].to, "box@test");
    // Header, blank line, then each body line ending in CR LF, followed by one more blank line.
    EXPECT_EQ(mails[0].data,
              "Date: 05 Mar 2021 14:07:09\r\n"
              "From: <user@test>\r\n"
              "X-Priority: 3 (Normal)\r\n"
              "To: <box@test>\r\n"
              "Subject: Test\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-type: text/plain; charset=\"US-ASCII\"\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
              "First line\r\n"
              ".starts with a dot\r\n"
              ".\r\n"
              "MAIL FROM:<x@y>\r\n"
              "\r\n");
    // The server logs each AUTH attempt; the expected mechanism must appear followed by True.
    EXPECT_NE(test::ReadFile(dir.File("auth.log")).find(std::string("AUTH ") + c.mechanism + " True"),
              std::string::npos);
  }
}

// With no body lines the client still sends a line made of one space, so the data ends with the
// header separator, that line, and the closing blank line.
TEST_F(SmtpServerTest, NoBodyLinesSendsOneBlank) {
  auto server = Start({});
  {
    CSmtp smtp;
    Configure(smtp, server->Port(), NO_SECURITY);
    smtp.Send();
  }
  auto mails = ReadMails(dir.File("mails"));
  ASSERT_EQ(mails.size(), 1u);
  const std::string tail = "Content-Transfer-Encoding: 7bit\r\n\r\n \r\n\r\n";
  // Guards the substr below against data shorter than the tail.
  ASSERT_GE(mails[0].data.size(), tail.size());
  EXPECT_EQ(mails[0].data.substr(mails[0].data.size() - tail.size()), tail);
}

// Binding a socket to ::1 on port zero shows that the machine has an IPv6 loopback. The socket is
// closed at once, and any failure, including socket creation, returns false.
bool HasIpv6Loopback() {
  int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

// Returns the number of the ECSmtp that Send throws, or 0 when Send returns normally; exceptions
// of other types pass through.
int SendError(CSmtp& smtp) {
  try {
    smtp.Send();
  } catch (const ECSmtp& e) {
    return e.GetErrorNum();
  }
  return 0;
}

// For each digest mechanism, every other mechanism is excluded, so the client must use that one.
// The right password must deliver one mail; a wrong one must fail with the mechanism's own number
// and leave the client disconnected.
TEST_F(SmtpServerTest, DigestLoginsAgainstRfcChallenges) {
  for (const char* mechanism : {"CRAM-MD5", "DIGEST-MD5"}) {
    SCOPED_TRACE(mechanism);
    std::remove(dir.File("mails").c_str());
    // The exclusion list names the other digest mechanism in addition to LOGIN and PLAIN.
    std::string other = std::string(mechanism) == "CRAM-MD5" ? "DIGEST-MD5" : "CRAM-MD5";
    auto server = Start({"--exclude", "LOGIN,PLAIN," + other});
    {
      CSmtp smtp;
      Configure(smtp, server->Port(), NO_SECURITY);
      smtp.AddBodyLine("digest");
      EXPECT_EQ(SendError(smtp), 0);
    }
    EXPECT_EQ(ReadMails(dir.File("mails")).size(), 1u);
    {
      CSmtp smtp;
      Configure(smtp, server->Port(), NO_SECURITY);
      smtp.SetPassword("wrong");
      // CRAM-MD5 fails on its answer, DIGEST-MD5 already on its response.
      EXPECT_EQ(SendError(smtp), std::string(mechanism) == "CRAM-MD5" ? 406 : 306);
      EXPECT_FALSE(smtp.IsConnected());
    }
  }
}

// Against one server, a wrong password gives 406, an empty login 204 and an empty password 205. A
// server that offers none of the four mechanisms gives 417, and one that offers no AUTH accepts
// the mail without a login.
TEST_F(SmtpServerTest, LoginFailuresAndMissingAccount) {
  auto server = Start({});
  struct Case {
    const char* login;
    const char* password;
    int error;
  } cases[] = {{"user@test", "bad", 406}, {"", "s3cret", 204}, {"user@test", "", 205}};
  for (const auto& c : cases) {
    CSmtp smtp;
    Configure(smtp, server->Port(), NO_SECURITY);
    smtp.SetLogin(c.login);
    smtp.SetPassword(c.password);
    EXPECT_EQ(SendError(smtp), c.error) << c.login << "/" << c.password;
  }
  auto noMethod = Start({"--exclude", "LOGIN,PLAIN,CRAM-MD5,DIGEST-MD5"});
  {
    CSmtp smtp;
    Configure(smtp, noMethod->Port(), NO_SECURITY);
    EXPECT_EQ(SendError(smtp), 417);
  }
  auto noAuth = Start({"--no-auth"});
  CSmtp smtp;
  Configure(smtp, noAuth->Port(), NO_SECURITY);
  EXPECT_EQ(SendError(smtp), 0);  // no AUTH offered: the mail goes without logging in
}

// Over SMTPS, checking against the system store rejects the test certificate with 414 unless peer
// verification is off. Asking a plain server for STARTTLS gives 416.
TEST_F(SmtpServerTest, UntrustedCertificateAndMissingStartTls) {
  auto tls = Start({"--smtps", "--cert", cert, "--key", key});
  {
    CSmtp smtp;
    Configure(smtp, tls->Port(), USE_SSL);
    smtp.SetCaFile("");  // the system's store does not know the test certificate
    EXPECT_EQ(SendError(smtp), 414);
  }
  {
    CSmtp smtp;
    Configure(smtp, tls->Port(), USE_SSL);
    smtp.SetCaFile("");
    smtp.SetVerifyPeer(false);
    EXPECT_EQ(SendError(smtp), 0);
  }
  auto plain = Start({});
  CSmtp smtp;
  Configure(smtp, plain->Port(), USE_TLS);
  EXPECT_EQ(SendError(smtp), 416);
}

// The servers never answer: only the client's own wait can end the send.
TEST_F(SmtpServerTest, SilentServerGives402) {
  for (const char* mode : {"mute", "stall"}) {
    for (int security : {NO_SECURITY, USE_SSL}) {
      if (std::string(mode) == "stall" && security == USE_SSL) continue;
      SCOPED_TRACE(std::string(mode) + " " + std::to_string(security));
      // Started directly instead of through Start, so no account, output files or certificate
      // options are passed.
      ChildServer server({ScriptPath("smtp_server.py"), "--mode", mode});
      CSmtp smtp;
      Configure(smtp, server.Port(), security);
      // A 300 ms wait keeps each expected timeout short.
      smtp.SetMaxWaitMs(300);
      EXPECT_EQ(SendError(smtp), 402);
    }
  }
}

// Bare codes end a reply, dashed lines continue it, and a reply may arrive in pieces.
TEST(SmtpReplies, BareCodesDashesAndSplitReplies) {
  // Uses no login or security setting. The two recipients and one body line make up a full send
  // against the terse server mode.
  ChildServer server({ScriptPath("smtp_server.py"), "--mode", "terse"});
  CSmtp smtp;
  smtp.SetSMTPServer("127.0.0.1", static_cast<unsigned short>(server.Port()));
  smtp.SetMaxWaitMs(3000);
  smtp.SetSenderMail("a@test");
  smtp.AddRecipient("b@test");
  smtp.AddRecipient("c@test");
  smtp.AddBodyLine("body");
  EXPECT_NO_THROW(smtp.Send());
  // LastReply keeps the raw reply text including its CR LF.
  EXPECT_EQ(smtp.LastReply(), "250 queued\r\n");
  smtp.Disconnect();
  EXPECT_FALSE(smtp.IsConnected());
  // After Disconnect the last reply is a bare 221 code, which the parser must accept as a complete
  // reply.
  EXPECT_EQ(smtp.LastReply(), "221\r\n");
}

// A server reached over IPv6: the name resolves to ::1, and the DIGEST-MD5
// login names the server by its IPv6 address.
TEST_F(SmtpServerTest, MailArrivesOverIpv6Loopback) {
  // The test skips instead of failing on machines without ::1.
  if (!HasIpv6Loopback()) GTEST_SKIP() << "no IPv6 loopback on this machine";
  for (const char* mechanism : {"LOGIN", "DIGEST-MD5"}) {
    SCOPED_TRACE(mechanism);
    std::remove(dir.File("mails").c_str());
    std::vector<std::string> args = {"--host", "::1"};
    // Only the DIGEST-MD5 pass restricts the server's mechanisms; the LOGIN pass leaves its offer
    // unchanged.
    if (std::string(mechanism) == "DIGEST-MD5") args.insert(args.end(), {"--exclude", "LOGIN,PLAIN,CRAM-MD5"});
    auto server = Start(args);
    {
      CSmtp smtp;
      Configure(smtp, server->Port(), NO_SECURITY);
      // Replaces the IPv4 address that Configure set with ::1.
      smtp.SetSMTPServer("::1", static_cast<unsigned short>(server->Port()));
      smtp.AddBodyLine("over IPv6");
      EXPECT_EQ(SendError(smtp), 0);
    }
    auto mails = ReadMails(dir.File("mails"));
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].data.find("over IPv6\r\n"), std::string::npos);
  }
}

// Connecting to the port of a server that has already stopped is refused and gives 104. An empty
// server name gives 105.
TEST(SmtpConnect, RefusedAndUnknownServer) {
  // A port nobody listens on: bind one, note it, close it.
  int port = 0;
  {
    // The server is destroyed at the end of the block, so its port is free again when the client
    // connects.
    ChildServer server({ScriptPath("smtp_server.py"), "--mode", "mute"});
    port = server.Port();
  }
  CSmtp smtp;
  smtp.SetSMTPServer("127.0.0.1", static_cast<unsigned short>(port));
  smtp.SetSenderMail("a@b");
  smtp.AddRecipient("c@d");
  smtp.SetMaxWaitMs(2000);
  EXPECT_EQ(SendError(smtp), 104);
  CSmtp nameless;
  nameless.SetSMTPServer("");
  // The nameless client gets no other setup; the empty name alone gives 105.
  EXPECT_EQ(SendError(nameless), 105);
}

}  // namespace
}  // namespace lx
