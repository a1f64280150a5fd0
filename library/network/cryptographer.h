#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

class QSettings;

// A digest or verifier of the wrong length: "bad pass size" or "bad key size".
class CryptoLengthError : public std::length_error {
public:
  explicit CryptoLengthError(const std::string &what) : std::length_error(what) {}
};

// A step of the crypto library failed; the text names the step.
class OpenSSLRuntimeError : public std::runtime_error {
public:
  explicit OpenSSLRuntimeError(const std::string &what) : std::runtime_error(what) {}
};

// The process-wide holder of the 16-byte session key and the digests and verifiers of
// user names, passwords and passcodes. Reached through
// cryptographer(); tests reset it with
// ACE_Singleton<Cryptographer, ACE_Null_Mutex>::close() (key zero, suffixes unset).
//
// The two digest suffixes are deployment settings shared with the server; nothing is built
// in. A digest asked for while its suffix is unset throws std::runtime_error.
class Cryptographer {
public:
  static constexpr std::size_t KeySize = 16;
  static constexpr std::size_t DigestSize = 64;
  static constexpr std::size_t VerifierSize = 64;
  static constexpr std::size_t SuffixSize = 32;

  Cryptographer();
  virtual ~Cryptographer();

  Cryptographer(const Cryptographer &) = delete;
  Cryptographer &operator=(const Cryptographer &) = delete;

  // The 16 key bytes, writable in place (the logon writes the new session key here).
  unsigned char *key();
  // Wipes the key to 16 zero bytes.
  void clearKey();

  // Suffixes are 32 upper-case hexadecimal characters; anything else is refused (false,
  // the stored suffix unchanged).
  bool setPasswordDigestSuffix(const std::string &suffix);
  bool setUserNameDigestSuffix(const std::string &suffix);
  bool hasDigestSuffixes() const;
  // Reads "Security/PasswordDigestSuffix" and "Security/UserNameDigestSuffix". True when
  // both were present and well formed.
  bool loadDigestSuffixes(const QSettings &settings);

  // Upper-case hexadecimal SHA-256 of the text followed by the matching suffix.
  std::string passwordDigest(const std::string &text) const;
  std::string userNameDigest(const std::string &text) const;

  // 32 hexadecimal characters of fresh salt followed by pbkdf2Hex(digest, salt).
  std::string makeVerifier(const std::string &digest) const;
  // Recomputes the stretched part under the verifier's salt and compares in constant time.
  bool checkVerifier(const std::string &digest, const std::string &verifier) const;

private:
  unsigned char m_key[KeySize];
  std::string m_passwordDigestSuffix;
  std::string m_userNameDigestSuffix;
};

// AES-128-GCM over a whole buffer. Only the first 12 of the 16 IV bytes enter the cipher.
// The output may be the input itself. Returns the bytes written (the input length).
int aesGcmEncrypt(const unsigned char *plaintext, std::size_t length, unsigned char *ciphertext,
                  const unsigned char *key, const unsigned char *ivec, unsigned char *tag);
// The output may be the input itself. Returns the bytes written, or -1 when the tag does not
// verify; the output is then wiped.
int aesGcmDecrypt(const unsigned char *ciphertext, std::size_t length, unsigned char *plaintext,
                  const unsigned char *key, const unsigned char *ivec, const unsigned char *tag);

// SHA-256 of the text as 64 upper-case hexadecimal characters.
std::string sha256Hex(const std::string &text);
// PBKDF2-HMAC-SHA1, 4096 iterations, 16 bytes, as 32 upper-case hexadecimal characters.
std::string pbkdf2Hex(const std::string &password, const std::string &salt);
// Bytes from the cryptographic random generator; throws OpenSSLRuntimeError "RAND_bytes"
// when the generator cannot deliver.
void randomBytes(unsigned char *buffer, std::size_t length);
// Upper-case hexadecimal text, high nibble first.
std::string upperHex(const unsigned char *bytes, std::size_t length);

// The process's cryptographer (an ACE singleton; tests reset it with
// ACE_Singleton<Cryptographer, ACE_Null_Mutex>::close()).
Cryptographer *cryptographer();
