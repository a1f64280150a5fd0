// Primitives against published vectors, digests, verifiers and the singleton's key.

#include "network/cryptographer.h"
#include "tests/testsupport/inprocessserver.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

using testsupport::bytesOf;
using testsupport::stringOf;

namespace {

// Both suffixes are 32 upper-case hex digits, the form the setter accepts. They differ, so a
// digest made with the wrong one fails its comparison.
const std::string PasswordSuffix = "0123456789ABCDEF0123456789ABCDEF";
const std::string UserNameSuffix = "FEDCBA9876543210FEDCBA9876543210";

using CryptographerSingleton = ACE_Singleton<Cryptographer, ACE_Null_Mutex>;

// The pointer goes into the string's own storage and is good only while that string lives. A
// temporary, as in bytes(stringOf(plain)), lasts until the end of the full expression and so
// covers the call it is passed to. Keeping the pointer for a later statement would leave it
// dangling.
const unsigned char *bytes(const std::string &text) { return reinterpret_cast<const unsigned char *>(text.data()); }

// Works the digest out through Qt, independently of the code under test: SHA-256 over the text
// with the suffix appended, as 64 upper-case hex digits. For "x" that is 1 + 32 = 33 hashed bytes.
std::string expectedDigest(const std::string &text, const std::string &suffix) {
  return stringOf(QCryptographicHash::hash(bytesOf(text + suffix), QCryptographicHash::Sha256).toHex().toUpper());
}

// An empty string passes too, since all_of holds for no elements. Callers therefore also check the
// length or the exact text.
bool isUpperHex(const std::string &text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

}  // namespace

// Checks the free crypto functions against fixed vectors and the Cryptographer singleton against
// Qt's own SHA-256 and PBKDF2. A slot with a _data partner runs once for each row. The singleton
// holds the suffixes and the key, so it is closed around each run and a test gets a new one from
// its first instance() call.
class TestCryptographer : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void sha256Hex_data();
  void sha256Hex();
  void pbkdf2Hex_data();
  void pbkdf2Hex();
  void aesGcm_data();
  void aesGcm();
  void aesGcmFailureWipesOutput();

  void digests_data();
  void digests();
  void unsetSuffixThrows();
  void suffixSetter_data();
  void suffixSetter();
  void loadDigestSuffixes_data();
  void loadDigestSuffixes();

  void makeVerifier();
  void checkVerifier_data();
  void checkVerifier();
  void lengthErrors_data();
  void lengthErrors();
  void failingRandomThrows();

  void keyLifecycle();
};

// Qt Test calls this before each test function and again before each data row, so suffixes or key
// bytes set by one row cannot reach the next.
void TestCryptographer::init() { CryptographerSingleton::close(); }

// Runs after a failed check as well, so a test that returns early still gives up its instance.
void TestCryptographer::cleanup() { CryptographerSingleton::close(); }

void TestCryptographer::sha256Hex_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QByteArray>("digest");
  QTest::newRow("empty") << QByteArray()
                         << QByteArray("E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
  QTest::newRow("abc") << QByteArray("abc")
                       << QByteArray("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
  // 56 bytes of text plus the padding byte and the 8-byte length make 65, one more than a 64-byte
  // block, so the padding spills into a second block.
  QTest::newRow("448 bits") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                            << QByteArray("248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1");
  // 1000000 bytes are exactly 15625 blocks of 64, which leaves the padding a block of its own.
  QTest::newRow("million a") << QByteArray(1000000, 'a')
                             << QByteArray("CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0");
}

void TestCryptographer::sha256Hex() {
  QFETCH(QByteArray, text);
  QFETCH(QByteArray, digest);
  // The leading :: is needed: inside the class the plain name finds the test slot, which hides the
  // free function.
  QCOMPARE(bytesOf(::sha256Hex(stringOf(text))), digest);
}

// RFC 6070 with 4096 iterations, cut to the 16 bytes the verifiers use.
void TestCryptographer::pbkdf2Hex_data() {
  QTest::addColumn<QByteArray>("password");
  QTest::addColumn<QByteArray>("salt");
  QTest::addColumn<QByteArray>("output");
  // The 16 bytes kept fit in one 20-byte SHA-1 output, so these rows exercise the first PBKDF2
  // block.
  QTest::newRow("password/salt") << QByteArray("password") << QByteArray("salt")
                                 << QByteArray("4B007901B765489ABEAD49D926F721D0");
  QTest::newRow("long") << QByteArray("passwordPASSWORDpassword") << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt")
                        << QByteArray("3D2EEC4FE41C849B80C8D83662C0E44A");
  // The explicit lengths, 4 + 1 + 4 and 2 + 1 + 2, carry the bytes after the NUL. Without them
  // QByteArray would stop at "pass" and "sa".
  QTest::newRow("embedded nul") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5)
                                << QByteArray("56FA6AA75548099DCC37D7F03425E0C3");
}

void TestCryptographer::pbkdf2Hex() {
  QFETCH(QByteArray, password);
  QFETCH(QByteArray, salt);
  QFETCH(QByteArray, output);
  // Qualified for the same reason as in sha256Hex: the slot of that name hides the function.
  QCOMPARE(bytesOf(::pbkdf2Hex(stringOf(password), stringOf(salt))), output);
}

// NIST SP 800-38D (GCM spec) test cases 1 to 3. The 12-byte IV is passed in a 16-byte
// buffer whose last 4 bytes must not matter.
void TestCryptographer::aesGcm_data() {
  QTest::addColumn<QByteArray>("key");
  QTest::addColumn<QByteArray>("iv");
  QTest::addColumn<QByteArray>("plain");
  QTest::addColumn<QByteArray>("cipher");
  QTest::addColumn<QByteArray>("tag");
  // With no plaintext the tag is the only output left to check, and both calls must return 0.
  QTest::newRow("case 1") << QByteArray(16, '\0') << QByteArray(12, '\0') << QByteArray() << QByteArray()
                          << QByteArray::fromHex("58e2fccefa7e3061367f1d57a4e7455a");
  QTest::newRow("case 2") << QByteArray(16, '\0') << QByteArray(12, '\0') << QByteArray(16, '\0')
                          << QByteArray::fromHex("0388dace60b6a392f328c2b971b2fe78")
                          << QByteArray::fromHex("ab6e47d42cec13bdf53a67b21257bddf");
  // 64 bytes are four AES blocks, so the counter has to advance correctly from block to block.
  QTest::newRow("case 3") << QByteArray::fromHex("feffe9928665731c6d6a8f9467308308")
                          << QByteArray::fromHex("cafebabefacedbaddecaf888")
                          << QByteArray::fromHex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
                                                 "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255")
                          << QByteArray::fromHex("42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e"
                                                 "21d514b25466931c7d8f6a5aac84aa051ba30b396a0aac973d58e091473f5985")
                          << QByteArray::fromHex("4d5c2af327cd64a62cf35abd2ba6fab4");
}

void TestCryptographer::aesGcm() {
  QFETCH(QByteArray, key);
  QFETCH(QByteArray, iv);
  QFETCH(QByteArray, plain);
  QFETCH(QByteArray, cipher);
  QFETCH(QByteArray, tag);
  const std::string k = stringOf(key);
  const std::size_t n = static_cast<std::size_t>(plain.size());

  // Both tails must give the same ciphertext and tag. With zeros alone, an implementation that
  // read all 16 bytes as the IV could not be told apart by comparing the two runs.
  for (const QByteArray &tail : {QByteArray(4, '\0'), QByteArray::fromHex("a5ff0133")}) {
    const std::string ivec = stringOf(iv + tail);
    // For case 1 the string is empty; &out[0] is still a valid address, that of the terminator,
    // and nothing may be written through it.
    std::string out(n, '\0');
    unsigned char madeTag[16];
    QCOMPARE(aesGcmEncrypt(bytes(stringOf(plain)), n, reinterpret_cast<unsigned char *>(&out[0]), bytes(k), bytes(ivec),
                           madeTag),
             int(n));
    QCOMPARE(bytesOf(out), cipher);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(madeTag), 16), tag);

    std::string back(n, '\0');
    // Decryption starts from the published ciphertext and tag, not from the output above, so a
    // mistake shared by both directions cannot cancel itself out. Success returns the plaintext
    // length.
    QCOMPARE(aesGcmDecrypt(bytes(stringOf(cipher)), n, reinterpret_cast<unsigned char *>(&back[0]), bytes(k),
                           bytes(ivec), bytes(stringOf(tag))),
             int(n));
    QCOMPARE(bytesOf(back), plain);
  }

  // In place, as the envelope encrypts.
  std::string buffer = stringOf(plain);
  unsigned char madeTag[16];
  const std::string ivec = stringOf(iv + QByteArray(4, '\0'));
  // Input and output are the same memory here, so each plaintext byte must be read before it is
  // overwritten. The comparison below shows whether that held.
  aesGcmEncrypt(bytes(buffer), n, reinterpret_cast<unsigned char *>(&buffer[0]), bytes(k), bytes(ivec), madeTag);
  QCOMPARE(bytesOf(buffer), cipher);
}

void TestCryptographer::aesGcmFailureWipesOutput() {
  const std::string key(16, '\x42');
  const std::string iv(16, '\x07');
  const std::string plain = "no unauthenticated plaintext may be left behind";
  std::string cipher(plain.size(), '\0');
  unsigned char tag[16];
  aesGcmEncrypt(bytes(plain), plain.size(), reinterpret_cast<unsigned char *>(&cipher[0]), bytes(key), bytes(iv), tag);
  // Flips one bit in the last tag byte and leaves the ciphertext, key and IV correct. Only a check
  // that covers all 16 tag bytes notices it.
  tag[15] ^= 0x80;
  // The 0x55 filling differs from the zeros expected below, so a buffer that was left untouched
  // fails just as leftover plaintext does.
  std::string out(plain.size(), '\x55');
  QCOMPARE(aesGcmDecrypt(bytes(cipher), cipher.size(), reinterpret_cast<unsigned char *>(&out[0]), bytes(key),
                         bytes(iv), tag),
           -1);
  QCOMPARE(out, std::string(plain.size(), '\0'));
}

void TestCryptographer::digests_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("name") << QByteArray("alice");
  // The digest must cover the bytes as given; trimming would turn this row into the digest of
  // "alice".
  QTest::newRow("spaces kept") << QByteArray(" alice ");
  QTest::newRow("utf-8") << QString::fromUtf8("Zoë Ünal").toUtf8();
}

void TestCryptographer::digests() {
  QFETCH(QByteArray, text);
  Cryptographer *cryptographer = CryptographerSingleton::instance();
  // Both suffixes have to be in place before a digest is asked for, as a digest whose suffix is
  // unset throws.
  QVERIFY(cryptographer->setPasswordDigestSuffix(PasswordSuffix));
  QVERIFY(cryptographer->setUserNameDigestSuffix(UserNameSuffix));

  const std::string password = cryptographer->passwordDigest(stringOf(text));
  const std::string userName = cryptographer->userNameDigest(stringOf(text));
  QCOMPARE(password, expectedDigest(stringOf(text), PasswordSuffix));
  QCOMPARE(userName, expectedDigest(stringOf(text), UserNameSuffix));
  // The same text must not give the same digest in both roles, which holds because the suffixes
  // differ.
  QVERIFY(password != userName);
  QCOMPARE(password.size(), std::size_t(64));
  QVERIFY(isUpperHex(password));
  QVERIFY(isUpperHex(userName));
}

void TestCryptographer::unsetSuffixThrows() {
  Cryptographer *cryptographer = CryptographerSingleton::instance();
  // init closed the previous singleton, so this instance has had no suffix set.
  QVERIFY(!cryptographer->hasDigestSuffixes());
  QVERIFY_EXCEPTION_THROWN(cryptographer->passwordDigest("secret"), std::runtime_error);
  QVERIFY_EXCEPTION_THROWN(cryptographer->userNameDigest("alice"), std::runtime_error);

  // One set, the other still refuses.
  QVERIFY(cryptographer->setPasswordDigestSuffix(PasswordSuffix));
  // hasDigestSuffixes answers for the pair: one suffix alone is not enough.
  QVERIFY(!cryptographer->hasDigestSuffixes());
  QVERIFY_EXCEPTION_THROWN(cryptographer->userNameDigest("alice"), std::runtime_error);
}

void TestCryptographer::suffixSetter_data() {
  QTest::addColumn<QByteArray>("suffix");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("upper-case hex") << QByteArray("00112233445566778899AABBCCDDEEFF") << true;
  QTest::newRow("lower-case hex") << QByteArray("00112233445566778899aabbccddeeff") << false;
  QTest::newRow("31 characters") << QByteArray("00112233445566778899AABBCCDDEEF") << false;
  QTest::newRow("33 characters") << QByteArray("00112233445566778899AABBCCDDEEFF0") << false;
  QTest::newRow("not hex") << QByteArray("00112233445566778899AABBCCDDEEFG") << false;
  QTest::newRow("empty") << QByteArray() << false;
}

void TestCryptographer::suffixSetter() {
  QFETCH(QByteArray, suffix);
  QFETCH(bool, accepted);
  Cryptographer *cryptographer = CryptographerSingleton::instance();
  // Valid suffixes go in first, so that a refused one has something it could wrongly overwrite.
  QVERIFY(cryptographer->setPasswordDigestSuffix(PasswordSuffix));
  QVERIFY(cryptographer->setUserNameDigestSuffix(UserNameSuffix));

  QCOMPARE(cryptographer->setPasswordDigestSuffix(stringOf(suffix)), accepted);
  QCOMPARE(cryptographer->setUserNameDigestSuffix(stringOf(suffix)), accepted);
  // After a refusal the earlier suffix must still be in force. With the 31-character row the
  // setters return false and "x" is still hashed with PasswordSuffix and UserNameSuffix.
  const std::string password = accepted ? stringOf(suffix) : PasswordSuffix;
  const std::string userName = accepted ? stringOf(suffix) : UserNameSuffix;
  QCOMPARE(cryptographer->passwordDigest("x"), expectedDigest("x", password));
  QCOMPARE(cryptographer->userNameDigest("x"), expectedDigest("x", userName));
}

void TestCryptographer::loadDigestSuffixes_data() {
  QTest::addColumn<QByteArray>("ini");
  QTest::addColumn<bool>("passwordLoaded");
  QTest::addColumn<bool>("userNameLoaded");
  const QByteArray password = "PasswordDigestSuffix=" + bytesOf(PasswordSuffix) + "\n";
  const QByteArray userName = "UserNameDigestSuffix=" + bytesOf(UserNameSuffix) + "\n";
  QTest::newRow("both") << "[Security]\n" + password + userName << true << true;
  QTest::newRow("user name missing") << "[Security]\n" + password << true << false;
  // The two keys are judged separately: "abc" is refused, yet the valid user name suffix beside it
  // is still taken, while the load as a whole reports false.
  QTest::newRow("password malformed") << "[Security]\nPasswordDigestSuffix=abc\n" + userName << false << true;
  // QSettings presents the keys of [General] as keys without a group, so this row also shows that
  // ungrouped keys are not accepted in place of those under Security.
  QTest::newRow("other section") << "[General]\n" + password + userName << false << false;
  QTest::newRow("empty file") << QByteArray() << false << false;
}

void TestCryptographer::loadDigestSuffixes() {
  QFETCH(QByteArray, ini);
  QFETCH(bool, passwordLoaded);
  QFETCH(bool, userNameLoaded);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("client.ini"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(ini);
  // Closing flushes the buffered bytes; QSettings opens the file by its path and could otherwise
  // read it incomplete.
  file.close();

  QSettings settings(path, QSettings::IniFormat);
  Cryptographer *cryptographer = CryptographerSingleton::instance();
  // True needs both suffixes. The branches below then show which of them was really stored, since
  // a failed load can still leave one usable.
  QCOMPARE(cryptographer->loadDigestSuffixes(settings), passwordLoaded && userNameLoaded);
  QCOMPARE(cryptographer->hasDigestSuffixes(), passwordLoaded && userNameLoaded);
  if (passwordLoaded) {
    QCOMPARE(cryptographer->passwordDigest("pw"), expectedDigest("pw", PasswordSuffix));
  } else {
    QVERIFY_EXCEPTION_THROWN(cryptographer->passwordDigest("pw"), std::runtime_error);
  }
  if (userNameLoaded) {
    QCOMPARE(cryptographer->userNameDigest("bob"), expectedDigest("bob", UserNameSuffix));
  } else {
    QVERIFY_EXCEPTION_THROWN(cryptographer->userNameDigest("bob"), std::runtime_error);
  }
}

void TestCryptographer::makeVerifier() {
  Cryptographer *cryptographer = CryptographerSingleton::instance();
  const std::string digest = ::sha256Hex("secret");
  const std::string first = cryptographer->makeVerifier(digest);
  const std::string second = cryptographer->makeVerifier(digest);

  // The first 32 characters are the salt and the last 32 the stretched digest, each 16 bytes
  // written as hex.
  QCOMPARE(first.size(), std::size_t(64));
  QVERIFY(isUpperHex(first));
  QVERIFY(first.substr(0, 32) != second.substr(0, 32));  // fresh salt each time
  QVERIFY(cryptographer->checkVerifier(digest, first));
  QVERIFY(cryptographer->checkVerifier(digest, second));

  // The stretched half is PBKDF2-HMAC-SHA1 of the digest under the salt's text.
  const QByteArray stretched = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha1, bytesOf(digest),
                                                                  bytesOf(first.substr(0, 32)), 4096, 16);
  // Digest and salt both enter PBKDF2 as their hex text, 64 and 32 characters, not as the bytes
  // they spell. Changing that would make verifiers already stored fail to match.
  QCOMPARE(bytesOf(first.substr(32)), stretched.toHex().toUpper());
}

void TestCryptographer::checkVerifier_data() {
  QTest::addColumn<QByteArray>("change");
  QTest::addColumn<bool>("matches");
  QTest::newRow("as made") << QByteArray("none") << true;
  // The stretched half is compared as text, so the same bytes in lower case do not match.
  QTest::newRow("stretched half in lower case") << QByteArray("lower tail") << false;
  // The salt's characters are themselves PBKDF2 input, so changing their case changes the
  // stretched result.
  QTest::newRow("salt in lower case") << QByteArray("lower salt") << false;
  QTest::newRow("one salt character changed") << QByteArray("salt") << false;
  QTest::newRow("one stretched character changed") << QByteArray("tail") << false;
  QTest::newRow("another digest") << QByteArray("digest") << false;
}

void TestCryptographer::checkVerifier() {
  QFETCH(QByteArray, change);
  QFETCH(bool, matches);
  Cryptographer *cryptographer = CryptographerSingleton::instance();
  std::string digest = ::sha256Hex("passcode");
  // Letters in both halves, so that case changes show.
  const auto hasLetter = [](const std::string &text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'F'; });
  };
  std::string verifier;
  // A half made of digits alone would come through toLower unchanged, and its row would then
  // expect a mismatch from an intact verifier. That is rare, (10/16)^32 or about 3 in 10 million
  // for a half, so the loop seldom repeats.
  do {
    verifier = cryptographer->makeVerifier(digest);
  } while (!hasLetter(verifier.substr(0, 32)) || !hasLetter(verifier.substr(32)));

  // "as made" matches no branch and leaves the verifier intact.
  if (change == "lower tail") {
    verifier = verifier.substr(0, 32) + QByteArray::fromStdString(verifier.substr(32)).toLower().toStdString();
  } else if (change == "lower salt") {
    verifier = QByteArray::fromStdString(verifier.substr(0, 32)).toLower().toStdString() + verifier.substr(32);
  } else if (change == "salt") {
    // Index 3 lies in the salt half and index 40, below, in the stretched half. Turning '0' into
    // '1' and everything else into '0' makes sure the character really changes.
    verifier[3] = verifier[3] == '0' ? '1' : '0';
  } else if (change == "tail") {
    verifier[40] = verifier[40] == '0' ? '1' : '0';
  } else if (change == "digest") {
    digest = ::sha256Hex("another passcode");
  }
  QCOMPARE(cryptographer->checkVerifier(digest, verifier), matches);
}

void TestCryptographer::lengthErrors_data() {
  QTest::addColumn<int>("digestLength");
  QTest::addColumn<int>("verifierLength");  // -1: make a verifier instead of checking one
  QTest::addColumn<QString>("message");
  QTest::newRow("make, digest 63") << 63 << -1 << "bad pass size";
  QTest::newRow("make, digest 65") << 65 << -1 << "bad pass size";
  QTest::newRow("make, empty digest") << 0 << -1 << "bad pass size";
  QTest::newRow("check, digest 63") << 63 << 64 << "bad pass size";
  // Both lengths are wrong here, and the message shows that the digest is checked first.
  QTest::newRow("check, digest 65, verifier 63") << 65 << 63 << "bad pass size";
  QTest::newRow("check, verifier 63") << 64 << 63 << "bad key size";
  QTest::newRow("check, verifier 65") << 64 << 65 << "bad key size";
  QTest::newRow("check, empty verifier") << 64 << 0 << "bad key size";
}

void TestCryptographer::lengthErrors() {
  QFETCH(int, digestLength);
  QFETCH(int, verifierLength);
  QFETCH(QString, message);
  Cryptographer *cryptographer = CryptographerSingleton::instance();
  // 'A' is a valid upper-case hex digit, so the length is the only thing wrong with these strings.
  const std::string digest(static_cast<std::size_t>(digestLength), 'A');
  try {
    if (verifierLength < 0) {
      cryptographer->makeVerifier(digest);
    } else {
      cryptographer->checkVerifier(digest, std::string(static_cast<std::size_t>(verifierLength), 'A'));
    }
    QFAIL("no exception");
  } catch (const std::length_error &error) {
    // The handler catches by the standard base class and the cast then confirms the concrete type,
    // so code catching either one keeps working.
    QVERIFY(dynamic_cast<const CryptoLengthError *>(&error) != nullptr);
    QCOMPARE(QString::fromLatin1(error.what()), message);
  }
}

// A failed random source must end in an exception that names the OpenSSL call. A verifier built on
// a predictable salt would look like any other and go unnoticed.
void TestCryptographer::failingRandomThrows() {
  Cryptographer *cryptographer = CryptographerSingleton::instance();
  const std::string digest = ::sha256Hex("secret");
  testsupport::FailingRandom failing;
  try {
    cryptographer->makeVerifier(digest);
    QFAIL("a verifier was made without random salt");
  } catch (const OpenSSLRuntimeError &error) {
    QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("RAND_bytes"));
  }
}

void TestCryptographer::keyLifecycle() {
  Cryptographer *cryptographer = CryptographerSingleton::instance();
  const QByteArray zero(16, '\0');
  // The lambda captures the pointer variable by reference, so after the reassignment further down
  // it reads the new instance. It copies the 16 bytes, so a result does not change with later
  // writes.
  auto key = [&]() { return QByteArray(reinterpret_cast<const char *>(cryptographer->key()), 16); };
  QCOMPARE(key(), zero);

  for (int i = 0; i < 16; ++i) {
    // Writes go straight into the cryptographer's own buffer through the returned pointer. Each
    // position gets its own value, 0xA0 up to 0xAF, so misplaced bytes show.
    cryptographer->key()[i] = static_cast<unsigned char>(0xA0 + i);
  }
  QCOMPARE(key(), QByteArray::fromHex("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"));
  cryptographer->clearKey();
  QCOMPARE(key(), zero);

  // A reset makes a new cryptographer: zero key, no suffixes.
  cryptographer->key()[0] = 1;
  QVERIFY(cryptographer->setPasswordDigestSuffix(PasswordSuffix));
  // Closing destroys the instance, so the old pointer must not be used again; it is fetched anew
  // before key() is called.
  CryptographerSingleton::close();
  cryptographer = CryptographerSingleton::instance();
  QCOMPARE(key(), zero);
  QVERIFY(!cryptographer->hasDigestSuffixes());
}

QTEST_GUILESS_MAIN(TestCryptographer)
#include "tst_cryptographer.moc"
