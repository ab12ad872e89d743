/*
 * Computes MD5 digests through OpenSSL's EVP interface. An MD5 object is used in one order:
 * construction starts the context, update may run any number of times, finalize runs once, and
 * then the digest is read as 16 raw bytes or 32 lowercase hex characters. Calls out of that order
 * write a line to standard error and are ignored or return an empty result. Md5Hex and Md5Raw are
 * one-shot wrappers, and HmacMd5Hex builds an HMAC from them.
 */
#include "online/md5.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>

#include "base/standard_error.h"

namespace lx {

namespace {
const char* const kNotFinalized = "finalized the digest!";
}

MD5::MD5() {
  ctx_ = EVP_MD_CTX_new();
  // If EVP_MD_CTX_new fails, ctx_ stays null, and update and finalize then skip the library calls.
  if (ctx_) EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr);
}

MD5::MD5(std::string_view bytes) : MD5() {
  update(bytes);
  finalize();
}

MD5::~MD5() { EVP_MD_CTX_free(ctx_); }

void MD5::update(const unsigned char* input, size_t length) {
  if (finalized_) {
    WriteStandardErrorLine("MD5::update:  Can't update a finalized digest!");
    return;
  }
  // Zero-length input is skipped.
  if (ctx_ && length > 0) EVP_DigestUpdate(ctx_, input, length);
}

void MD5::finalize() {
  if (finalized_) {
    WriteStandardErrorLine("MD5::finalize:  Already finalized this digest!");
    return;
  }
  unsigned int size = 0;
  if (ctx_) EVP_DigestFinal_ex(ctx_, digest_, &size);
  // Set even without a context, so the getters stop refusing once finalize has run.
  finalized_ = true;
}

std::unique_ptr<unsigned char[]> MD5::raw_digest() const {
  if (!finalized_) {
    WriteStandardErrorLine(std::string("MD5::raw_digest:  Can't get digest if you haven't ") + kNotFinalized);
    // The unfinalized case returns a one-byte buffer holding 0, which reads as an empty C string.
    auto empty = std::make_unique<unsigned char[]>(1);
    empty[0] = 0;
    return empty;
  }
  auto out = std::make_unique<unsigned char[]>(16);
  std::memcpy(out.get(), digest_, 16);
  return out;
}

std::unique_ptr<char[]> MD5::hex_digest() const {
  if (!finalized_) {
    WriteStandardErrorLine(std::string("MD5::hex_digest:  Can't get digest if you haven't ") + kNotFinalized);
    auto empty = std::make_unique<char[]>(1);
    empty[0] = 0;
    return empty;
  }
  auto out = std::make_unique<char[]>(33);
  // Each call writes two hex digits and a terminator, and the next call overwrites that
  // terminator. A byte 0x0a becomes "0a".
  for (int i = 0; i < 16; ++i) std::snprintf(out.get() + i * 2, 3, "%02x", digest_[i]);
  out[32] = 0;
  return out;
}

std::string MD5::raw_digest_string() const {
  // Unfinalized, raw_digest yields the single zero byte, so the result is empty. Otherwise the
  // explicit length of 16 keeps digest bytes that are zero.
  if (!finalized_) return std::string(reinterpret_cast<const char*>(raw_digest().get()));
  return std::string(reinterpret_cast<const char*>(digest_), 16);
}

std::string MD5::hex_digest_string() const { return std::string(hex_digest().get()); }

std::string Md5Hex(std::string_view bytes) { return MD5(bytes).hex_digest_string(); }
std::string Md5Raw(std::string_view bytes) { return MD5(bytes).raw_digest_string(); }

// HMAC over MD5 with a 64-byte block. A key longer than 64 bytes is first replaced by its 16-byte
// raw MD5, and any key is zero-padded to 64, so "k" becomes "k" followed by 63 zero bytes. The
// inner hash stays raw and only the outer one is hex.
std::string HmacMd5Hex(std::string_view key, std::string_view text) {
  std::string k(key);
  if (k.size() > 64) k = Md5Raw(k);
  k.resize(64, '\0');
  std::string ipad(64, '\0'), opad(64, '\0');
  for (int i = 0; i < 64; ++i) {
    ipad[i] = static_cast<char>(k[i] ^ 0x36);
    opad[i] = static_cast<char>(k[i] ^ 0x5c);
  }
  std::string inner = Md5Raw(ipad + std::string(text));
  return Md5Hex(opad + inner);
}

}  // namespace lx
