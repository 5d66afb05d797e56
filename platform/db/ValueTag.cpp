/*
 * Turns bytes into lower-case hex through one shared helper, with OpenSSL supplying the hash and
 * the randomness; a value's tag is a shortened hash of its JSON text.
 */
#include "platform/db/ValueTag.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace qv {
namespace {

std::string Hex(const unsigned char* p, size_t n) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  out.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    // High nibble first: 0x3a gives '3', then 'a'.
    out.push_back(kDigits[p[i] >> 4]);
    out.push_back(kDigits[p[i] & 15]);
  }
  return out;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr) != 1) return {};
  return Hex(md, len);
}

std::string ValueTag(const nlohmann::json& value) {
  // Keeps 32 of the 64 hex digits, which is 128 bits.
  return "\"" + Sha256Hex(value.dump()).substr(0, 32) + "\"";
}

std::string RandomHex(size_t n) {
  std::vector<unsigned char> buf(n);
  if (RAND_bytes(buf.data(), static_cast<int>(n)) != 1) return {};
  return Hex(buf.data(), n);
}

}  // namespace qv
