/*
 * Encrypts and decrypts bytes with AES-256-CBC through OpenSSL, with Base64 wrappers for callers
 * that hold text. Configure validates and stores the password, initialisation vector and salt; the
 * encrypt and decrypt overloads refuse empty input and then meet in Run, which derives the key
 * afresh for each call. Cipher failures come back as text in the result's error. The settings are
 * static and read without locking, so Configure and ResetStaticState must not overlap a cipher
 * call.
 */
#include "game/sdk/kx_aes_utils.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>
#include <string>

namespace {

struct Settings {
  KxAESUtils::Bytes iv;
  KxAESUtils::Bytes salt;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
// The reference is mutable: Configure writes through it and ResetStaticState assigns a fresh
// object over it.
Settings& S() {
  static Settings s;
  return s;
}

std::array<std::uint8_t, 20> Sha1(const std::uint8_t* a, size_t an, const std::uint8_t* b = nullptr, size_t bn = 0) {
  std::array<std::uint8_t, 20> out{};
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr);
  EVP_DigestUpdate(ctx, a, an);
  if (bn) EVP_DigestUpdate(ctx, b, bn);
  unsigned int len = 0;
  EVP_DigestFinal_ex(ctx, out.data(), &len);
  EVP_MD_CTX_free(ctx);
  return out;
}

std::string OpenSslError(const char* what) {
  // Takes the oldest queued OpenSSL error and then empties the queue, so that a later failure does
  // not report a leftover of this one. With nothing queued the caller's own text stands alone.
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return what;
  char buf[256];
  ERR_error_string_n(code, buf, sizeof buf);
  return std::string(what) + ": " + buf;
}

KxCipherResult<KxAESUtils::Bytes> Run(bool encrypt, const KxAESUtils::Bytes& input, std::string_view password) {
  KxCipherResult<KxAESUtils::Bytes> result;
  // OpenSSL reads the vector through a bare pointer with no length, so its size must be settled
  // before the call. AESDecrypt with an explicit password can get here before Configure has run.
  if (S().iv.size() != 16 || S().salt.size() != 16) {
    result.error = "加密参数未配置";
    return result;
  }
  auto key = KxAESUtils::DeriveKey(password, S().salt);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes of input become 16, and 16
  // become 32.
  KxAESUtils::Bytes out(input.size() + 16);
  int n1 = 0;
  int n2 = 0;
  // The chain stops at the first failing step. The final step writes behind the n1 bytes already
  // produced, and when decrypting it also checks the padding, which is where a wrong key usually
  // shows up.
  const bool ok = ctx && EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), S().iv.data(), encrypt ? 1 : 0) == 1 &&
                  EVP_CipherUpdate(ctx.get(), out.data(), &n1, input.data(), static_cast<int>(input.size())) == 1 &&
                  EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) == 1;
  // The key is the password in another form: it does not outlive the call.
  OPENSSL_cleanse(key.data(), key.size());
  if (!ok) {
    // A decryption that fails at the padding has already written plain bytes here.
    OPENSSL_cleanse(out.data(), out.size());
    result.error = OpenSslError(encrypt ? "AES encrypt failed" : "AES decrypt failed");
    return result;
  }
  out.resize(static_cast<size_t>(n1 + n2));
  result.value = std::move(out);
  return result;
}

bool AsciiPassword(std::string_view p) {
  // Counts bytes, not characters; the range test below then refuses any byte of a multi-byte UTF-8
  // character.
  if (p.size() != 16) return false;
  for (unsigned char c : p) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

}  // namespace

bool KxAESUtils::Configure(std::string_view password, std::string_view ivBase64, std::string_view saltBase64,
                           std::string* problem) {
  // Decoding goes into locals, so a refusal at any step leaves the stored settings untouched.
  Bytes iv;
  Bytes salt;
  const char* why = nullptr;
  if (!AsciiPassword(password)) {
    why = "password must be 16 printable ASCII characters";
  } else if (!Base64Decode(ivBase64, iv) || iv.size() != 16) {
    why = "initialisation vector must be 16 bytes of Base64";
  } else if (!Base64Decode(saltBase64, salt) || salt.size() != 16) {
    why = "salt must be 16 bytes of Base64";
  }
  if (why) {
    if (problem) *problem = why;
    return false;
  }
  DecryptKey = std::string(password);
  S().iv = std::move(iv);
  S().salt = std::move(salt);
  return true;
}

bool KxAESUtils::configured() { return !DecryptKey.empty() && S().iv.size() == 16 && S().salt.size() == 16; }

KxCipherResult<KxAESUtils::Bytes> KxAESUtils::AESEncrypt(const Bytes& plain) {
  KxCipherResult<Bytes> r;
  if (plain.empty()) {
    r.error = "明文不得为空";
  } else if (DecryptKey.empty()) {
    r.error = "密钥不得为空";
  } else {
    return Run(true, plain, DecryptKey);
  }
  return r;
}

KxCipherResult<std::string> KxAESUtils::AESEncrypt(std::string_view text) {
  KxCipherResult<std::string> r;
  auto bytes = AESEncrypt(Bytes(text.begin(), text.end()));
  if (!bytes.ok()) {
    r.error = std::move(bytes.error);
    return r;
  }
  r.value = Base64Encode(bytes.value);
  return r;
}

KxCipherResult<KxAESUtils::Bytes> KxAESUtils::AESDecrypt(const Bytes& cipher, std::string_view password) {
  KxCipherResult<Bytes> r;
  if (cipher.empty()) {
    r.error = "密文不得为空";
  } else if (password.empty()) {
    r.error = "密钥不得为空";
  } else {
    return Run(false, cipher, password);
  }
  return r;
}

KxCipherResult<std::string> KxAESUtils::AESDecrypt(std::string_view base64Text) {
  KxCipherResult<std::string> r;
  Bytes cipher;
  // Empty text goes on with an empty cipher, so the byte overload answers with its empty-input
  // message instead of the Base64 one.
  if (!base64Text.empty() && !Base64Decode(base64Text, cipher)) {
    r.error = "密文不是有效的Base64";
    return r;
  }
  auto plain = AESDecrypt(cipher, DecryptKey);
  if (!plain.ok()) {
    r.error = std::move(plain.error);
    return r;
  }
  r.value.assign(plain.value.begin(), plain.value.end());
  return r;
}

std::array<std::uint8_t, 32> KxAESUtils::DeriveKey(std::string_view password, const Bytes& salt) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(password.data());
  // T1 = SHA-1(P || salt), T(i+1) = SHA-1(T(i)); T100 is the first block, and the counter
  // block SHA-1("1" || T99) stretches it to 32 bytes.
  std::array<std::uint8_t, 20> t = Sha1(p, password.size(), salt.data(), salt.size());
  std::array<std::uint8_t, 20> t99 = t;
  for (int i = 2; i <= 100; ++i) {
    // At i == 100 the variable t still holds T99, so it must be saved before the next line
    // overwrites it with T100.
    if (i == 100) t99 = t;
    t = Sha1(t.data(), t.size());
  }
  const std::uint8_t one = '1';
  const auto extra = Sha1(&one, 1, t99.data(), t99.size());
  std::array<std::uint8_t, 32> key{};
  std::copy(t.begin(), t.end(), key.begin());
  // All 20 bytes of T100 plus the first 12 of the counter block make the 32 bytes of the key.
  std::copy(extra.begin(), extra.begin() + 12, key.begin() + 20);
  OPENSSL_cleanse(t.data(), t.size());
  OPENSSL_cleanse(t99.data(), t99.size());
  return key;
}

std::string KxAESUtils::Base64Encode(const Bytes& bytes) {
  // Four characters for each started group of three bytes: 16 bytes give 4 * (18 / 3) = 24. The
  // terminating zero that EVP_EncodeBlock adds lands on the string's own terminator.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

bool KxAESUtils::Base64Decode(std::string_view text, Bytes& out) {
  if (text.size() % 4 != 0) return false;
  size_t pad = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    if (c == '=') {
      if (i + 2 < text.size()) return false;  // padding only in the last two places
      ++pad;
    } else if (!alnum || pad) {
      return false;
    }
  }
  out.assign(3 * (text.size() / 4), 0);
  if (text.empty()) return true;
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock counts padding as decoded zero bytes: "QQ==" yields n = 3, and taking off pad
  // = 2 leaves the one real byte.
  out.resize(static_cast<size_t>(n) - pad);
  return true;
}

void KxAESUtils::ResetStaticState() {
  // Wiped before clear(), which only resets the length and would leave the characters in the
  // buffer.
  OPENSSL_cleanse(DecryptKey.data(), DecryptKey.size());
  DecryptKey.clear();
  S() = Settings();
}
