/*
 * Checks the pieces used to log in to an SMTP server. CRAM-MD5, DIGEST-MD5 and HMAC-MD5 values are
 * compared against known exchanges, and MD5 is checked to report misuse on standard error.
 * DigestMd5Answer is tested on building its reply from a challenge and on throwing ECSmtp 207 for
 * challenges it cannot use. IsKeywordSupported is tested on matching words in an EHLO-style reply,
 * and ChooseSaslMechanism on which mechanism it picks from the AUTH line. PlainAnswer and
 * SaslChallenge are checked on the PLAIN answer bytes and on decoding a 334 challenge.
 */
#include "online/smtp_sasl.h"

#include <gtest/gtest.h>

#include "online/md5.h"
#include "online/smtp_error.h"

namespace lx {
namespace {

// The example exchanges of RFC 2195 (CRAM-MD5) and RFC 2831 (DIGEST-MD5).
TEST(SmtpAuth, RfcExampleExchanges) {
  EXPECT_EQ(CramMd5Answer("<1896.697170952@postoffice.reston.mci.net>", "tim", "tanstaaftanstaaf"),
            "tim b913a602c7eda7a495b4e6e7334d3890");
  EXPECT_EQ(DigestMd5ResponseValue("chris", "elwood.innosoft.com", "secret", "OA6MG9tEQGm2hh", "OA6MHXh6VqTrRk",
                                   "00000001", "auth", "imap/elwood.innosoft.com"),
            "d388dad90d4bbd760a152321f2143af7");
  // A key over 64 bytes is replaced by its MD5 first (RFC 2202 test case 6).
  EXPECT_EQ(HmacMd5Hex(std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First"),
            "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd");
}

// A misused digest says so on standard error and changes nothing.
TEST(SmtpAuth, Md5MisuseIsToldOnStandardErrorAndChangesNothing) {
  // The stderr capture spans all three misuses. hex_digest before finalize returns an empty
  // string, while the extra update and finalize only print their message and leave the digest
  // untouched.
  MD5 open;
  testing::internal::CaptureStderr();
  EXPECT_STREQ(open.hex_digest().get(), "");
  MD5 done("abc");
  done.update("more");
  done.finalize();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(told,
            "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n"
            "MD5::update:  Can't update a finalized digest!\n"
            "MD5::finalize:  Already finalized this digest!\n");
  EXPECT_EQ(done.hex_digest_string(), "900150983cd24fb0d6963f7d28e17f72");  // MD5 of "abc" (RFC 1321)
}

TEST(SmtpAuth, DigestAnswerText) {
  // Items come out in a fixed order, charset first and qop last. The nonce count is always
  // "00000001" and the cnonce is the one passed in, so the response equals the value checked in
  // the first test.
  std::string withRealm = DigestMd5Answer(
      "realm=\"elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\",qop=\"auth\",algorithm=md5-sess,charset=utf-8", "chris",
      "secret", "OA6MHXh6VqTrRk", "imap/elwood.innosoft.com");
  EXPECT_EQ(withRealm,
            "charset=utf-8,username=\"chris\",realm=\"elwood.innosoft.com\",nonce=\"OA6MG9tEQGm2hh\",nc=00000001,"
            "cnonce=\"OA6MHXh6VqTrRk\",digest-uri=\"imap/elwood.innosoft.com\","
            "response=d388dad90d4bbd760a152321f2143af7,qop=auth");
  // Without a realm: no realm item, but A1 still holds the empty realm between its colons.
  std::string noRealm = DigestMd5Answer("nonce=\"abc\",qop=\"auth\"", "u", "p", "1f", "smtp/127.0.0.1");
  EXPECT_EQ(noRealm.find("realm"), std::string::npos);
  EXPECT_NE(noRealm.find("response=" +
                         DigestMd5ResponseValue("u", "", "p", "abc", "1f", "00000001", "auth", "smtp/127.0.0.1")),
            std::string::npos);
  // Each challenge must throw ECSmtp with number 207: one lacks a nonce, one leaves the nonce's
  // quote open, and in the last the realm's open quote swallows the nonce. ADD_FAILURE marks any
  // case that returns instead of throwing.
  for (const char* bad : {"qop=\"auth\"", "nonce=\"unclosed", "realm=\"open,nonce=x"}) {
    try {
      DigestMd5Answer(bad, "u", "p", "1", "smtp/1.2.3.4");
      ADD_FAILURE() << bad;
    } catch (const ECSmtp& e) {
      EXPECT_EQ(e.GetErrorNum(), 207) << bad;
    }
  }
}

// The keyword has to be a whole word, so XLOGIN and STARTTLSX do not match. It may follow "AUTH=",
// matching ignores case, and a final "250 " line counts like a "250-" line.
TEST(SmtpAuth, KeywordTest) {
  struct Case {
    const char* reply;
    const char* keyword;
    bool listed;
  } cases[] = {
      {"250-test\r\n250-AUTH LOGIN PLAIN\r\n250 OK\r\n", "LOGIN", true},
      {"250-test\r\n250-AUTH=LOGIN\r\n250 OK\r\n", "LOGIN", true},
      {"250-test\r\n250-AUTH XLOGIN PLAIN\r\n250 OK\r\n", "LOGIN", false},
      {"250-test\r\n250-AUTH PLAIN CRAM-MD5\r\n250 OK\r\n", "LOGIN", false},
      {"250-test\r\n250-auth plain\r\n250 OK\r\n", "PLAIN", true},
      {"250-test\r\n250 STARTTLS\r\n", "STARTTLS", true},
      {"250-test\r\n250-STARTTLSX\r\n", "STARTTLS", false},
      {"AUTH LOGIN\r\n", "AUTH", false},  // never at the reply's first character
  };
  for (const auto& c : cases) EXPECT_EQ(IsKeywordSupported(c.reply, c.keyword), c.listed) << c.reply << c.keyword;
}

TEST(SmtpAuth, MechanismPreferenceAndPlainAnswer) {
  // With everything offered, LOGIN wins. Without LOGIN or PLAIN, CRAM-MD5 is chosen over
  // DIGEST-MD5, and an AUTH line with no known mechanism gives None.
  EXPECT_EQ(ChooseSaslMechanism("250-x\r\n250 AUTH DIGEST-MD5 CRAM-MD5 PLAIN LOGIN\r\n"), SaslMechanism::Login);
  EXPECT_EQ(ChooseSaslMechanism("250-x\r\n250 AUTH DIGEST-MD5 CRAM-MD5\r\n"), SaslMechanism::CramMd5);
  EXPECT_EQ(ChooseSaslMechanism("250-x\r\n250 AUTH XOAUTH2\r\n"), SaslMechanism::None);
  // The login is sent as both the authorisation and the authentication name, separated by NUL
  // bytes. The expected string is built with an explicit length of 10 because a C string would
  // stop at the first NUL. Text that is not valid base64 after "334 " decodes to an empty string.
  EXPECT_EQ(PlainAnswer("tim", "pw"), std::string("tim\0tim\0pw", 10));
  EXPECT_EQ(SaslChallenge("334 Zm9v\r\n"), "foo");
  EXPECT_EQ(SaslChallenge("334 !!\r\n"), "");
}

}  // namespace
}  // namespace lx
