#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The outcome of a cipher call: the value, or the error text the caller is given instead.
template <class T>
struct KxCipherResult {
  T value{};
  std::string error;
  bool ok() const { return error.empty(); }
};

// AES-256-CBC with PKCS#7 padding under a key derived from a password (PBKDF1 with SHA-1,
// 100 rounds, stretched past the hash by a counter prefix). The password, the
// initialisation vector and the salt are settings (the configuration's "cipher" object),
// never constants of the code, and none of them is ever written to the log. Until they are
// set every call fails with an error. Nothing in the reporting uses the cipher ("is_aes" is
// false); it is a service the SDK offers.
class KxAESUtils {
 public:
  using Bytes = std::vector<std::uint8_t>;

  /// The default password of the settings; empty until Configure succeeds.
  static inline std::string DecryptKey;

  /// Takes the settings: a 16-character ASCII password and two Base64 texts of 16 bytes each.
  /// Refuses anything else and keeps the previous settings; false with the reason.
  static bool Configure(std::string_view password, std::string_view ivBase64, std::string_view saltBase64,
                        std::string* problem = nullptr);
  static bool configured();

  /// Base64 of the cipher text of the UTF-8 bytes of `text`.
  static KxCipherResult<std::string> AESEncrypt(std::string_view text);
  /// Cipher bytes of `plain` under DecryptKey.
  static KxCipherResult<Bytes> AESEncrypt(const Bytes& plain);
  /// The plain text of the Base64 cipher text AESEncrypt(text) gave: its inverse.
  static KxCipherResult<std::string> AESDecrypt(std::string_view base64Text);
  /// Plain bytes of `cipher` under `password`.
  static KxCipherResult<Bytes> AESDecrypt(const Bytes& cipher, std::string_view password);

  /// The 32-byte key for `password` and `salt`.
  static std::array<std::uint8_t, 32> DeriveKey(std::string_view password, const Bytes& salt);
  static std::string Base64Encode(const Bytes& bytes);
  /// Strict Base64 (padding required, no spaces); false on anything else.
  static bool Base64Decode(std::string_view text, Bytes& out);

  static void ResetStaticState();
};
