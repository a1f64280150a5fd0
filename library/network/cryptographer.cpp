/*
 * Holds the session key and turns text into digests and verifiers, with AES-GCM, SHA-256, PBKDF2
 * and random-byte helpers built on OpenSSL. A password or user name is joined to its configured
 * suffix and hashed to 64 hex characters; a digest of that length is what makeVerifier salts and
 * stretches and checkVerifier tests. Both suffixes therefore have to be set before the digests are
 * asked for. Failed library steps are thrown as OpenSSLRuntimeError, while a tag that does not
 * verify is reported by a return value of -1.
 */
#include "cryptographer.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace {

// The IV length stays the mode's default of 12 bytes: IV bytes 13 to 16 never enter the cipher.
constexpr int TagLength = 16;
// Another count gives another result for the same digest and salt, so verifiers made earlier would
// stop matching.
constexpr int Pbkdf2Iterations = 4096;
// Sixteen bytes become 32 hex characters, exactly half of VerifierSize, and checkVerifier compares
// that many.
constexpr int Pbkdf2Length = 16;

// Lets unique_ptr free the context on each way out, including the throws between the init and
// final steps.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

struct DigestContextFree {
  void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

CipherContext newCipherContext() {
  CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) {
    throw OpenSSLRuntimeError("EVP_CIPHER_CTX_new");
  }
  return context;
}

// OpenSSL takes these lengths as int, so a size above INT_MAX is refused under the step's name
// instead of wrapping to a negative number.
int checkedLength(std::size_t length, const char *step) {
  if (length > static_cast<std::size_t>(INT_MAX)) {
    throw OpenSSLRuntimeError(step);
  }
  return static_cast<int>(length);
}

// Lower-case digits fail: "AF09" passes and "af09" does not. An empty text passes here, and
// isSuffix rules it out by its length.
bool isUpperHex(const std::string &text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
      return false;
    }
  }
  return true;
}

bool isSuffix(const std::string &text) { return text.size() == Cryptographer::SuffixSize && isUpperHex(text); }

// The suffix goes after the text, so with different suffixes the same text gives different digests
// as a password and as a user name.
std::string digestWithSuffix(const std::string &text, const std::string &suffix, const char *name) {
  if (suffix.empty()) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the %C digest suffix is not configured\n"), name));
    throw std::runtime_error(std::string("the ") + name + " digest suffix is not configured");
  }
  return sha256Hex(text + suffix);
}

}  // namespace

Cryptographer::Cryptographer() : m_key{} {}

// A plain memset of memory that is about to die may be optimised away; OPENSSL_cleanse is not.
Cryptographer::~Cryptographer() { OPENSSL_cleanse(m_key, sizeof m_key); }

// The pointer leads to the member itself: clearKey shows through it, and it must not outlive the
// object.
unsigned char *Cryptographer::key() { return m_key; }

void Cryptographer::clearKey() { OPENSSL_cleanse(m_key, sizeof m_key); }

bool Cryptographer::setPasswordDigestSuffix(const std::string &suffix) {
  if (!isSuffix(suffix)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: refusing a password digest suffix: not 32 upper-case hex digits\n")));
    return false;
  }
  if (suffix != m_passwordDigestSuffix) {
    m_passwordDigestSuffix = suffix;
  }
  return true;
}

bool Cryptographer::setUserNameDigestSuffix(const std::string &suffix) {
  if (!isSuffix(suffix)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: refusing a user name digest suffix: not 32 upper-case hex digits\n")));
    return false;
  }
  if (suffix != m_userNameDigestSuffix) {
    m_userNameDigestSuffix = suffix;
  }
  return true;
}

bool Cryptographer::hasDigestSuffixes() const {
  return !m_passwordDigestSuffix.empty() && !m_userNameDigestSuffix.empty();
}

bool Cryptographer::loadDigestSuffixes(const QSettings &settings) {
  // A missing setting reads as an empty string, which the setter refuses by its length.
  const std::string password = settings.value(QStringLiteral("Security/PasswordDigestSuffix")).toString().toStdString();
  const std::string userName = settings.value(QStringLiteral("Security/UserNameDigestSuffix")).toString().toStdString();
  // Both setters run before their results are combined, so a malformed password suffix does not
  // keep a good user name suffix from being stored. After false, one of the two may still have
  // changed.
  const bool passwordSet = setPasswordDigestSuffix(password);
  const bool userNameSet = setUserNameDigestSuffix(userName);
  return passwordSet && userNameSet;
}

std::string Cryptographer::passwordDigest(const std::string &text) const {
  return digestWithSuffix(text, m_passwordDigestSuffix, "password");
}

std::string Cryptographer::userNameDigest(const std::string &text) const {
  return digestWithSuffix(text, m_userNameDigestSuffix, "user name");
}

std::string Cryptographer::makeVerifier(const std::string &digest) const {
  if (digest.size() != DigestSize) {
    throw CryptoLengthError("bad pass size");
  }
  unsigned char salt[16];
  randomBytes(salt, sizeof salt);
  // The stretching is salted with these 32 characters, not with the 16 raw bytes, and
  // checkVerifier passes the same text form back in. The verifier is then 32 + 32 = 64 characters
  // long.
  const std::string saltText = upperHex(salt, sizeof salt);
  return saltText + pbkdf2Hex(digest, saltText);
}

bool Cryptographer::checkVerifier(const std::string &digest, const std::string &verifier) const {
  if (digest.size() != DigestSize) {
    throw CryptoLengthError("bad pass size");
  }
  if (verifier.size() != VerifierSize) {
    throw CryptoLengthError("bad key size");
  }
  // Characters 0 to 31 are the salt and 32 to 63 the stretched digest. The length checks above
  // keep the comparison inside both strings. It works on the characters, so a verifier in
  // lower-case hex would not match.
  const std::size_t half = VerifierSize / 2;
  const std::string expected = pbkdf2Hex(digest, verifier.substr(0, half));
  return CRYPTO_memcmp(expected.data(), verifier.data() + half, half) == 0;
}

// The caller supplies 16 bytes of key, at least 12 of IV and 16 writable bytes for the tag.
int aesGcmEncrypt(const unsigned char *plaintext, std::size_t length, unsigned char *ciphertext,
                  const unsigned char *key, const unsigned char *ivec, unsigned char *tag) {
  const int inputLength = checkedLength(length, "EVP_EncryptUpdate");
  CipherContext context = newCipherContext();
  if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_gcm(), nullptr, key, ivec) != 1) {
    throw OpenSSLRuntimeError("EVP_EncryptInit_ex");
  }
  int written = 0;
  if (EVP_EncryptUpdate(context.get(), ciphertext, &written, plaintext, inputLength) != 1) {
    throw OpenSSLRuntimeError("EVP_EncryptUpdate");
  }
  int finalWritten = 0;
  // GCM gives one output byte for each input byte during the update, so this step adds none and
  // the output buffer needs no room for padding. It completes the tag, which can only be fetched
  // afterwards.
  if (EVP_EncryptFinal_ex(context.get(), ciphertext + written, &finalWritten) != 1) {
    throw OpenSSLRuntimeError("EVP_EncryptFinal_ex");
  }
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagLength, tag) != 1) {
    throw OpenSSLRuntimeError("EVP_CIPHER_CTX_ctrl");
  }
  return written + finalWritten;
}

int aesGcmDecrypt(const unsigned char *ciphertext, std::size_t length, unsigned char *plaintext,
                  const unsigned char *key, const unsigned char *ivec, const unsigned char *tag) {
  const int inputLength = checkedLength(length, "EVP_DecryptUpdate");
  CipherContext context = newCipherContext();
  if (EVP_DecryptInit_ex(context.get(), EVP_aes_128_gcm(), nullptr, key, ivec) != 1) {
    throw OpenSSLRuntimeError("EVP_DecryptInit_ex");
  }
  int written = 0;
  // The plaintext written here is not authenticated yet and must not be used before the final step
  // has checked the tag.
  if (EVP_DecryptUpdate(context.get(), plaintext, &written, ciphertext, inputLength) != 1) {
    throw OpenSSLRuntimeError("EVP_DecryptUpdate");
  }
  // The library takes the expected tag through a non-const pointer but does not change it.
  if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagLength, const_cast<unsigned char *>(tag)) != 1) {
    throw OpenSSLRuntimeError("EVP_CIPHER_CTX_ctrl");
  }
  // The final step compares the tag, so the expected one has to be set before it. A mismatch, such
  // as after a wrong key or a changed byte, returns -1, while failures of the earlier steps throw.
  int finalWritten = 0;
  if (EVP_DecryptFinal_ex(context.get(), plaintext + written, &finalWritten) != 1) {
    // Nothing unauthenticated is left behind.
    OPENSSL_cleanse(plaintext, length);
    return -1;
  }
  return written + finalWritten;
}

std::string sha256Hex(const std::string &text) {
  DigestContext context(EVP_MD_CTX_new());
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) {
    throw OpenSSLRuntimeError("SHA256_Init");
  }
  if (EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1) {
    throw OpenSSLRuntimeError("SHA256_Update");
  }
  // The buffer has room for the library's largest digest; SHA-256 fills 32 bytes, which become the
  // 64 characters that DigestSize demands.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1 || length != 32) {
    throw OpenSSLRuntimeError("SHA256_Final");
  }
  return upperHex(digest, length);
}

std::string pbkdf2Hex(const std::string &password, const std::string &salt) {
  unsigned char output[Pbkdf2Length];
  if (PKCS5_PBKDF2_HMAC(password.data(), checkedLength(password.size(), "PKCS5_PBKDF2_HMAC"),
                        reinterpret_cast<const unsigned char *>(salt.data()),
                        checkedLength(salt.size(), "PKCS5_PBKDF2_HMAC"), Pbkdf2Iterations, EVP_sha1(), Pbkdf2Length,
                        output) != 1) {
    throw OpenSSLRuntimeError("PKCS5_PBKDF2_HMAC");
  }
  std::string text = upperHex(output, sizeof output);
  OPENSSL_cleanse(output, sizeof output);
  return text;
}

// Failure throws, so a caller cannot go on with an unfilled salt or IV by overlooking a return
// value.
void randomBytes(unsigned char *buffer, std::size_t length) {
  if (RAND_bytes(buffer, checkedLength(length, "RAND_bytes")) != 1) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the random generator failed\n")));
    throw OpenSSLRuntimeError("RAND_bytes");
  }
}

std::string upperHex(const unsigned char *bytes, std::size_t length) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text(length * 2, '\0');
  for (std::size_t i = 0; i < length; ++i) {
    // The byte 0x3f has the high nibble 3 and the low nibble 15, so it becomes "3F".
    text[2 * i] = digits[bytes[i] >> 4];
    text[2 * i + 1] = digits[bytes[i] & 0x0f];
  }
  return text;
}

// The null mutex does no locking, so the first call, which creates the object, must not run in two
// threads at once.
Cryptographer *cryptographer() { return ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance(); }
