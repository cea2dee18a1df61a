// KxAESUtils against independent computations: the key derivation against Python's
// hashlib, the cipher text against the openssl command line, then the edge cases of the
// cipher's inputs and settings, and that no setting reaches the log.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/sdk/kx_aes_utils.h"
#include "sdk_fixture.h"

namespace {

// Test settings only: the game ships none.
constexpr const char* kPassword = "qpmvtrwk36501948";
// The 24 characters decode to 16 bytes, one AES block, which is the length CBC needs for its
// initial vector.
constexpr const char* kIv = "Vq7nLc2Hx0TbPw9sJe4kMw==";
constexpr const char* kSalt = "Xd9bDw0Qp4SnSb1xLr0uHi==";

// Runs a command through the shell and returns what it printed, without trailing line ends. A
// command that cannot be started and one that prints nothing both give an empty string; the exit
// status is not looked at. Callers therefore treat empty output as a missing tool and skip.
std::string Shell(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, decltype(&pclose)> p(popen(command.c_str(), "r"), pclose);
  if (!p) return out;
  std::array<char, 512> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p.get())) out.append(buf.data(), n);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Writes the high half of each byte first in lower case, so 0x5a becomes "5a". That is also the
// form Python's hex() prints, which lets the two keys be compared as text.
std::string Hex(const std::uint8_t* p, size_t n) {
  static const char* d = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

KxAESUtils::Bytes Bytes(const std::string& s) { return KxAESUtils::Bytes(s.begin(), s.end()); }

// The cipher settings are static and outlive a test, so each test begins by configuring them
// again. Tests about the unconfigured state must call ResetStaticState themselves.
class AesTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    ASSERT_TRUE(KxAESUtils::Configure(kPassword, kIv, kSalt));
  }
  // PBKDF1-SHA1 with 100 rounds and the counter block, written out in Python.
  static std::string PythonKey(const std::string& password) {
    // One SHA-1 digest has 20 bytes but an AES-256 key needs 32. The script takes the 100th
    // digest, ts[99], and appends the hash of the character '1' followed by the 99th digest,
    // ts[98]. That makes 40 bytes, of which the first 32 are the key.
    const std::string script =
        "import base64,hashlib,sys\n"
        "p=sys.argv[1].encode();s=base64.b64decode(sys.argv[2])\n"
        "t=hashlib.sha1(p+s).digest();ts=[t]\n"
        "for i in range(99): t=hashlib.sha1(t).digest(); ts.append(t)\n"
        "k=ts[99]+hashlib.sha1(b'1'+ts[98]).digest()\n"
        "print(k[:32].hex())\n";
    const auto path = std::filesystem::temp_directory_path() / "rampline_pbkdf1.py";
    // The temporary stream is destroyed at the end of this statement, so the script is flushed and
    // closed before Python opens it.
    std::ofstream(path) << script;
    // Password and salt are passed between single quotes, so neither may contain one.
    return Shell("python3 " + path.string() + " '" + password + "' '" + kSalt + "'");
  }
};

TEST_F(AesTest, TheKeyIsTheOneAnIndependentDerivationGives) {
  KxAESUtils::Bytes salt;
  ASSERT_TRUE(KxAESUtils::Base64Decode(kSalt, salt));
  // DeriveKey is called directly and has no length rule of its own: the one-letter password must
  // work here, although Configure refuses short ones.
  for (const char* password : {kPassword, "0000000000000000", "A"}) {
    SCOPED_TRACE(password);
    const std::string expected = PythonKey(password);
    // Skipping leaves the whole test, not just this password.
    if (expected.empty()) GTEST_SKIP() << "python3 is not available";
    const auto key = KxAESUtils::DeriveKey(password, salt);
    EXPECT_EQ(Hex(key.data(), key.size()), expected);
  }
}

// The key and vector are handed to openssl ready-made in hex, so only the encryption is compared
// and not the derivation. The -A option keeps the base64 on one line, as AESEncrypt returns it for
// text.
TEST_F(AesTest, CipherTextMatchesTheOpensslCommandLine) {
  KxAESUtils::Bytes salt;
  KxAESUtils::Bytes iv;
  ASSERT_TRUE(KxAESUtils::Base64Decode(kSalt, salt));
  ASSERT_TRUE(KxAESUtils::Base64Decode(kIv, iv));
  const auto key = KxAESUtils::DeriveKey(kPassword, salt);
  // The sixteen-byte text fills a block exactly, so a whole block of padding must follow: 32 bytes
  // of cipher text. The Chinese text checks that length is counted in bytes and not in characters.
  for (const std::string plain : {"a", "hello, rider", "exactly sixteen!", "中文也可以加密，长度超过一个块。"}) {
    SCOPED_TRACE(plain);
    const auto path = std::filesystem::temp_directory_path() / "rampline_aes_plain.bin";
    // The text goes through a file so that no shell quoting can change it, and binary mode keeps
    // its bytes as they are.
    std::ofstream(path, std::ios::binary) << plain;
    const std::string expected = Shell("openssl enc -aes-256-cbc -A -base64 -K " + Hex(key.data(), key.size()) + " -iv " +
                                     Hex(iv.data(), iv.size()) + " -in " + path.string());
    if (expected.empty()) GTEST_SKIP() << "the openssl command line is not available";
    const auto got = KxAESUtils::AESEncrypt(std::string_view(plain));
    ASSERT_TRUE(got.ok()) << got.error;
    EXPECT_EQ(got.value, expected);
  }
}

TEST_F(AesTest, RoundTripsEveryLengthAndPadsToWholeBlocks) {
  for (size_t n : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 255u, 4096u}) {
    SCOPED_TRACE(n);
    KxAESUtils::Bytes plain(n);
    // The product wraps at 256, and as 37 is odd the bytes repeat only after 256 positions.
    // Neighbouring blocks therefore differ, and a lost or swapped block would show.
    for (size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const auto c = KxAESUtils::AESEncrypt(plain);
    ASSERT_TRUE(c.ok()) << c.error;
    // Padding adds between 1 and 16 bytes. A length of 15 gives 16, but 16 gives 32, because an
    // exact multiple still gets a full block of padding.
    EXPECT_EQ(c.value.size(), 16 * (n / 16 + 1));
    const auto p = KxAESUtils::AESDecrypt(c.value, KxAESUtils::DecryptKey);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.value, plain);
  }
  const auto text = KxAESUtils::AESEncrypt(std::string_view("骑手 rider"));
  ASSERT_TRUE(text.ok());
  // The text overloads carry the cipher text as base64, whereas the byte overloads above use it
  // raw.
  EXPECT_EQ(KxAESUtils::AESDecrypt(std::string_view(text.value)).value, "骑手 rider");
}

TEST_F(AesTest, BadInputsFailWithTheirMessages) {
  const auto good = KxAESUtils::AESEncrypt(Bytes("some text"));
  ASSERT_TRUE(good.ok());
  // The nine-byte text encrypts to one block of 16 bytes; dropping one leaves 15, which is not a
  // whole block.
  KxAESUtils::Bytes truncated(good.value.begin(), good.value.end() - 1);
  KxAESUtils::Bytes flipped = good.value;
  // Changing any byte of a cipher block scrambles the whole block when it is decrypted, including
  // the padding at its end. The settings are fixed, so the outcome is the same on every run.
  flipped.back() ^= 0x5a;
  struct Case {
    const char* name;
    KxCipherResult<KxAESUtils::Bytes> result;
    const char* error;  // "" for any cryptographic error
  };
  const Case cases[] = {
      {"empty plain", KxAESUtils::AESEncrypt(KxAESUtils::Bytes{}), "明文不得为空"},
      {"empty cipher", KxAESUtils::AESDecrypt(KxAESUtils::Bytes{}, kPassword), "密文不得为空"},
      {"empty password", KxAESUtils::AESDecrypt(good.value, ""), "密钥不得为空"},
      {"not whole blocks", KxAESUtils::AESDecrypt(truncated, kPassword), ""},
      {"bad padding", KxAESUtils::AESDecrypt(flipped, kPassword), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.result.ok());
    // A failed call must hand back no partial output, so a caller that forgets to check ok() does
    // not receive half-decrypted bytes.
    EXPECT_TRUE(c.result.value.empty());
    if (*c.error) {
      EXPECT_EQ(c.result.error, c.error);
    }
  }
  EXPECT_FALSE(KxAESUtils::AESDecrypt(std::string_view("not base64!")).ok());
}

TEST_F(AesTest, WithoutSettingsNothingIsEncipheredAndBadSettingsAreRefused) {
  KxAESUtils::ResetStaticState();
  EXPECT_FALSE(KxAESUtils::configured());
  EXPECT_EQ(KxAESUtils::AESEncrypt(Bytes("x")).error, "密钥不得为空");
  struct Case {
    const char* password;
    const char* iv;
    const char* salt;
  };
  // Each row spoils a single setting. The second password still has sixteen characters, so only
  // its control character can be the reason. "AAAA" is valid base64 but gives three bytes. The
  // last two salts fail as base64: one lacks a padding sign, the other has a space but keeps a
  // length divisible by four.
  const Case bad[] = {
      {"short", kIv, kSalt},
      {"qpmvtrwk3650194\x01", kIv, kSalt},
      {kPassword, "AAAA", kSalt},
      {kPassword, kIv, "Xd9bDw0Qp4SnSb1xLr0uHi="},
      {kPassword, kIv, "Xd3fHs8Kp1RwZn6tBy0u Cg="},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.password + std::string(" ") + c.iv + " " + c.salt);
    std::string problem;
    EXPECT_FALSE(KxAESUtils::Configure(c.password, c.iv, c.salt, &problem));
    EXPECT_FALSE(problem.empty());
    // Checked after every refusal, so a failed attempt cannot leave some of the settings in place.
    EXPECT_FALSE(KxAESUtils::configured());
  }
}

TEST_F(AesTest, TheSettingsComeFromTheConfigurationFileAndNeverReachTheLog) {
  KxAESUtils::ResetStaticState();
  const auto path = std::filesystem::temp_directory_path() / "rampline_cipher_config.json";
  std::ofstream(path) << R"({"other": {"vr_app_id": "A1"}, "test": {"show_log_to_console": true},
      "cipher": {"password": ")" << kPassword << R"(", "iv": ")" << kIv << R"(", "salt": ")" << kSalt << R"("}})";
  KxUtils::SetLocalConfigFile(path.string());
  KxUtils::SetOpenADSetting(true);
  KxUtils::directShowLog = true;
  // The capture begins before the runtime and is read after the inner block has destroyed it, so
  // lines written at start-up and at shutdown are both searched.
  engine::ScopedLogCapture cap;
  {
    engine::Runtime rt;
    // Adding the component runs the start-up, which reads the file; the test itself never calls
    // Configure after the reset.
    engine::GameObject::Create("KxUtils")->AddComponent<KxUtils>();
    EXPECT_TRUE(KxAESUtils::configured());
    EXPECT_TRUE(KxAESUtils::AESEncrypt(std::string_view("x")).ok());
  }
  // Without this check an empty log would satisfy the search for the settings below.
  EXPECT_TRUE(cap->Contains("本地配置文件：")) << "the start-up logged its configuration";
  for (const char* secret : {kPassword, kIv, kSalt}) EXPECT_FALSE(cap->Contains(secret)) << secret;
}

}  // namespace
