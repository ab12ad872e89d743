// What an SMTP server sends back: whether the bytes so far make a whole reply
// and its code, the keywords of an EHLO reply, the login it offers and the
// CRAM-MD5 and DIGEST-MD5 challenges of a "334" reply (also taken as the
// decoded challenge itself, which Base64 would otherwise keep the fuzzer from).
#include <cstddef>
#include <cstdint>
#include <string>

#include "online/smtp.h"
#include "online/smtp_sasl.h"

namespace {

void AnswerChallenge(const std::string& challenge) {
  lx::CramMd5Answer(challenge, "user", "secret");
  try {
    lx::DigestMd5Answer(challenge, "user", "secret", "0a4f113b", "smtp/127.0.0.1");
  } catch (const lx::ECSmtp&) {
    // A challenge without a usable nonce or realm: the login is refused.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  // The reply as it arrives: after each piece the client asks whether it is whole.
  int code = 0;
  for (std::size_t end = reply.find('\n'); end != std::string::npos; end = reply.find('\n', end + 1))
    if (lx::ReplyComplete(reply.substr(0, end + 1), code)) break;
  lx::ReplyComplete(reply, code);

  for (const char* keyword : {"STARTTLS", "AUTH", "LOGIN", "PLAIN", "CRAM-MD5", "DIGEST-MD5"})
    lx::IsKeywordSupported(reply, keyword);
  lx::ChooseSaslMechanism(reply);
  AnswerChallenge(lx::SaslChallenge(reply));
  AnswerChallenge(reply);
  return 0;
}
