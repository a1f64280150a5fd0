// The envelope: bytes on the wire, header decoding, length checks, short replies, body
// encryption and tampering.

#include "core/clock.h"
#include "network/cryptographer.h"
#include "tests/testsupport/inprocessserver.h"
#include "network/message.h"
#include "network/networksettings.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QDateTime>
#include <QtEndian>
#include <QtTest>

using testsupport::bytesOf;
using testsupport::InProcessServer;
using testsupport::stringOf;
using testsupport::WireEnvelope;

namespace {

const QByteArray ZeroKey(16, '\0');
// 32 hex digits give 16 bytes. The key is later passed as a bare pointer with no length, so a
// shorter array here would be read past its end.
const QByteArray SessionKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");

// The pointer refers to the array's own storage, so it holds only as long as the array lives and
// is not changed.
const unsigned char *keyBytes(const QByteArray &key) {
  return reinterpret_cast<const unsigned char *>(key.constData());
}

// There is no bounds check: offset + 4 must lie within the bytes. Callers compare the size of the
// wire first.
qint32 word(const QByteArray &bytes, int offset) { return qFromLittleEndian<qint32>(bytes.constData() + offset); }

// What the client writes for an envelope prepared by the caller.
QByteArray sent(Message &message, InProcessServer &server) {
  // A failed connect or send gives an empty array, so the caller's next check of size or content
  // fails. The connection list is read only after connect has succeeded, when it has an entry.
  if (message.connect() != 0 || message.send() == -1) {
    return QByteArray();
  }
  return server.connections().back()->written;
}

// A reply with a body sealed under the key.
WireEnvelope sealedReply(const QByteArray &body, const QByteArray &key) {
  // seal comes last because it works on the body already set. Both codes are set to 1, the value
  // that a zero code is also read as.
  WireEnvelope reply;
  reply.majorErcode = 1;
  reply.minorErcode = 1;
  reply.sessionId = 4711;
  reply.body = body;
  reply.seal(key);
  return reply;
}

}  // namespace

// The tests play the client through Message against an in-process server, whose replies are built
// by WireEnvelope, a separate encoder and decoder for the same layout. Message takes its parts
// from several bases that share names such as text and length, so calls name the base, as in
// MessageBody::text.
class TestMessage : public QObject {
  Q_OBJECT

private slots:
  void cleanup();

  void emptyEnvelope();
  void hundredByteRequest();
  void headerFieldsLittleEndian();
  void freshIvPerEncryption();
  void failingRandomThrows();
  void sendCutShort();

  void headerCodes_data();
  void headerCodes();
  void lengthsRejectedBeforeParts_data();
  void lengthsRejectedBeforeParts();
  void partLimitSetting_data();
  void partLimitSetting();
  void shortReply_data();
  void shortReply();
  void plainBodyTakenAsItCame();
  void authenticationCodeReadAndIgnored();
  void largestReplyAccepted();

  void tamper_data();
  void tamper();
};

// Qt Test calls this after each test and each data row, also after a failed one. The fixed time
// and the part limit live outside the messages, so without the reset a limit of 4 KiB would carry
// over and make largestReplyAccepted fail.
void TestMessage::cleanup() {
  Clock::setFixedTime(boost::posix_time::not_a_date_time);
  setMaxPartBytes(0);
}

void TestMessage::emptyEnvelope() {
  InProcessServer server;
  // The time must be fixed before the message is made, since the stamp is taken at that point and
  // not on sending.
  Clock::setFixedTime(boost::posix_time::time_from_string("2026-03-07 23:59:58"));
  Message message(4433, "localhost");
  // An empty body leaves nothing to encrypt. The result is still positive, and the IV and tag go
  // out as zeros, as checked below.
  QCOMPARE(message.encrypt(keyBytes(SessionKey)), 1);
  const QByteArray wire = sent(message, server);

  // 92 bytes of header, 16 of IV and 16 of tag; the other three parts are empty. The five part
  // lengths are the last words of the header, at offsets 72 to 88.
  QCOMPARE(wire.size(), 124);
  WireEnvelope envelope;
  QVERIFY(WireEnvelope::decode(wire, envelope));
  QCOMPARE(envelope.version, 1);
  QCOMPARE(envelope.fixedWord1, 0);
  QCOMPARE(envelope.fixedWord2, 1000);
  QCOMPARE(envelope.fixedWord3, 1);
  QCOMPARE(envelope.majorErcode, 0);
  QCOMPARE(envelope.minorErcode, 0);
  QCOMPARE(word(wire, 72), 0);   // authentication code
  QCOMPARE(word(wire, 76), 16);  // IV
  QCOMPARE(word(wire, 80), 16);  // tag
  QCOMPARE(word(wire, 84), 0);   // code
  QCOMPARE(word(wire, 88), 0);   // body
  QCOMPARE(wire.mid(92), QByteArray(32, '\0'));
  QCOMPARE(server.connections().back()->host, std::string("localhost"));
  QCOMPARE(int(server.connections().back()->port), 4433);

  // The date and time are the UTC clock's when the envelope was made.
  const QDateTime stamp(QDate(envelope.year, envelope.month, envelope.day),
                        QTime(int(envelope.hours), int(envelope.minutes), int(envelope.seconds)), Qt::UTC);
  QCOMPARE(stamp, QDateTime(QDate(2026, 3, 7), QTime(23, 59, 58), Qt::UTC));
}

void TestMessage::hundredByteRequest() {
  InProcessServer server;
  Message message(4433, "localhost");
  QByteArray request(100, '\0');
  for (int i = 0; i < request.size(); ++i) {
    // The pattern gives 100 different byte values, wrapping past 255 at i = 37, so lost or swapped
    // bytes would show in the final comparison.
    request[i] = char(i * 7 + 3);
  }
  message.MessageBody::setText(stringOf(request));
  QCOMPARE(message.encrypt(keyBytes(SessionKey)), 100);
  // Encryption moves the content: the body part is emptied and the code part holds the result,
  // with the same length of 100. On the wire the code length is therefore 100 and the body length
  // 0.
  QVERIFY(message.MessageBody::text().empty());
  QCOMPARE(message.MessageCode::length(), 100u);

  const QByteArray wire = sent(message, server);
  // 92 of header, 16 of IV, 16 of tag and 100 of code.
  QCOMPARE(wire.size(), 224);
  QCOMPARE(word(wire, 84), 100);
  QCOMPARE(word(wire, 88), 0);

  WireEnvelope envelope;
  QVERIFY(WireEnvelope::decode(wire, envelope));
  QVERIFY(envelope.code != request);
  QVERIFY(envelope.ivec != QByteArray(16, '\0'));
  // The wrong key is tried on a copy, so the attempt cannot alter the envelope that is opened with
  // the right key next.
  WireEnvelope wrongKey = envelope;
  QVERIFY(!wrongKey.open(ZeroKey));
  QVERIFY(envelope.open(SessionKey));
  QCOMPARE(envelope.body, request);
}

void TestMessage::headerFieldsLittleEndian() {
  InProcessServer server;
  Message message(4433, "localhost");
  // Four different bytes make the order visible: 0x01020304 must be written as 04 03 02 01.
  message.setSessionId(0x01020304);
  message.setMajorOpcode(common::SelectDocument);
  message.setMinorOpcode(common::OpenDocument);
  const QByteArray wire = sent(message, server);

  QCOMPARE(wire.mid(0, 4), QByteArray::fromHex("01000000"));
  QCOMPARE(wire.mid(4, 4), QByteArray::fromHex("04030201"));
  // 1000 is 0x3e8, so its low byte e8 comes first. The opcodes follow at offsets 20 and 24: 0x1f
  // is 31, and dc ff ff 7f reads as 0x7fffffdc.
  QCOMPARE(wire.mid(12, 4), QByteArray::fromHex("e8030000"));
  QCOMPARE(wire.mid(20, 4), QByteArray::fromHex("1f000000"));
  QCOMPARE(wire.mid(24, 4), QByteArray::fromHex("dcffff7f"));
  QCOMPARE(wire.mid(76, 4), QByteArray::fromHex("10000000"));
}

// Body and key are the same in both messages, so a difference in code and tag can only come from
// the IV.
void TestMessage::freshIvPerEncryption() {
  const std::string body = "the same request twice";
  Message first(4433, "localhost");
  Message second(4433, "localhost");
  first.MessageBody::setText(body);
  second.MessageBody::setText(body);
  first.encrypt(keyBytes(SessionKey));
  second.encrypt(keyBytes(SessionKey));

  const QByteArray firstIv(reinterpret_cast<const char *>(first.MessageIvec::data()), 16);
  const QByteArray secondIv(reinterpret_cast<const char *>(second.MessageIvec::data()), 16);
  QVERIFY(firstIv != secondIv);
  QVERIFY(firstIv != QByteArray(16, '\0'));
  QVERIFY(first.MessageCode::text() != second.MessageCode::text());
  QVERIFY(QByteArray(reinterpret_cast<const char *>(first.MessageAtag::data()), 16) !=
          QByteArray(reinterpret_cast<const char *>(second.MessageAtag::data()), 16));
}

void TestMessage::failingRandomThrows() {
  Message message(4433, "localhost");
  message.MessageBody::setText("must not go out under a fixed IV");
  // The failing source is put in place after the message is set up, so the failure hits the making
  // of the IV. encrypt has to throw rather than go on, and no code may be left behind to be sent.
  testsupport::FailingRandom failing;
  QVERIFY_EXCEPTION_THROWN(message.encrypt(keyBytes(SessionKey)), OpenSSLRuntimeError);
  QVERIFY(message.MessageCode::text().empty());
}

void TestMessage::sendCutShort() {
  InProcessServer server;
  // 50 bytes is less than the 92 of the header, and the whole envelope would be 124. A partial
  // write must be reported as -1, not as a count.
  server.setWriteLimit(50);
  Message message(4433, "localhost");
  QCOMPARE(message.connect(), 0);
  QCOMPARE(message.send(), -1L);
  // One buffer in one write: the single write carried the start of the header.
  QCOMPARE(server.connections().back()->written.size(), 50);
}

// Each code is mapped on its own: a 0 on the wire is read as 1, and other values pass unchanged.
// So 3 and 0 become 3 and 1.
void TestMessage::headerCodes_data() {
  QTest::addColumn<int>("version");
  QTest::addColumn<int>("majorIn");
  QTest::addColumn<int>("minorIn");
  QTest::addColumn<int>("majorOut");
  QTest::addColumn<int>("minorOut");
  QTest::newRow("zeros read as success") << 1 << 0 << 0 << 1 << 1;
  QTest::newRow("server error, minor 0") << 1 << 3 << 0 << 3 << 1;
  QTest::newRow("minor only") << 1 << 0 << 5 << 1 << 5;
  QTest::newRow("both set") << 1 << 29 << 1 << 29 << 1;
  QTest::newRow("version 2 accepted") << 2 << 1 << 1 << 1 << 1;
}

void TestMessage::headerCodes() {
  QFETCH(int, version);
  QFETCH(int, majorIn);
  QFETCH(int, minorIn);
  QFETCH(int, majorOut);
  QFETCH(int, minorOut);
  WireEnvelope reply;
  reply.version = version;
  reply.sessionId = 99;
  reply.majorOpcode = common::SelectUser;
  reply.majorErcode = majorIn;
  reply.minorErcode = minorIn;
  // The handler refers to the reply, which is declared first and so outlives the server. It
  // ignores what it is given, and the test never sends a request: receive alone fetches the reply.
  InProcessServer server([&](const QByteArray &) { return reply.encode(); });

  Message message(4433, "localhost");
  QCOMPARE(message.connect(), 0);
  QCOMPARE(message.receive(), 0);
  QCOMPARE(int(message.majorErcode()), majorOut);
  QCOMPARE(int(message.minorErcode()), minorOut);
  QCOMPARE(message.version(), version);
  QCOMPARE(message.sessionId(), 99);
  QCOMPARE(message.majorOpcode(), common::SelectUser);
}

// The IV and the tag must be exactly 16 bytes, so one less and one more are both tried. The other
// parts have only an upper limit.
void TestMessage::lengthsRejectedBeforeParts_data() {
  QTest::addColumn<int>("part");  // 0 authentication code .. 4 body
  QTest::addColumn<qint64>("length");
  QTest::newRow("IV 15") << 1 << qint64(15);
  QTest::newRow("IV 17") << 1 << qint64(17);
  QTest::newRow("IV 0") << 1 << qint64(0);
  QTest::newRow("tag 15") << 2 << qint64(15);
  QTest::newRow("tag 17") << 2 << qint64(17);
  // The cast comes before the addition, so the sum is made in 64 bits.
  QTest::newRow("code over the maximum") << 3 << qint64(DefaultMaxPartBytes) + 1;
  QTest::newRow("body over the maximum") << 4 << qint64(DefaultMaxPartBytes) + 1;
  QTest::newRow("authentication code over the maximum") << 0 << qint64(DefaultMaxPartBytes) + 1;
  // As a signed 32-bit number this length would be -1 and slip under an upper limit, so the row
  // needs an unsigned comparison to pass.
  QTest::newRow("code 4 GiB - 1") << 3 << qint64(0xffffffffu);
}

void TestMessage::lengthsRejectedBeforeParts() {
  QFETCH(int, part);
  QFETCH(qint64, length);
  WireEnvelope reply;
  reply.majorErcode = 3;
  reply.body = QByteArray(64, 'x');
  // Only the length word in the header is replaced. The body sent is still 64 bytes, so the
  // refusal must rest on the header alone.
  reply.lengthOverride[part] = length;
  InProcessServer server([&](const QByteArray &) { return reply.encode(); });

  Message message(4433, "localhost");
  QCOMPARE(message.connect(), 0);
  QCOMPARE(message.receive(), -1);
  // Exactly the header was taken from the connection; no byte of a part was read, so no memory is
  // needed for the claimed length.
  QCOMPARE(server.connections().back()->bytesRead, 92);
  // The header was read: its codes stand.
  QCOMPARE(message.majorErcode(), common::DatabaseEr);
  QCOMPARE(message.minorErcode(), common::NoEr);
  // Only a part over the limit counts as too long; a wrong IV or tag length is another fault.
  QCOMPARE(qint64(message.refusedPartLength()), part == 1 || part == 2 ? 0 : length);
}

// The part limit as set: a part up to it is read whole, one byte more is refused before any
// part is read, whichever part it is.
void TestMessage::partLimitSetting_data() {
  QTest::addColumn<qint64>("limit");  // as set; 0 or less is the default
  QTest::addColumn<int>("part");      // 0 authentication code, 3 code, 4 body
  QTest::addColumn<int>("length");
  QTest::addColumn<bool>("read");
  // The limit is inclusive: 4096 passes and 4097 is refused.
  QTest::newRow("body at a limit of 4 KiB") << qint64(4096) << 4 << 4096 << true;
  QTest::newRow("body past a limit of 4 KiB") << qint64(4096) << 4 << 4097 << false;
  QTest::newRow("code at a limit of 4 KiB") << qint64(4096) << 3 << 4096 << true;
  QTest::newRow("code past a limit of 4 KiB") << qint64(4096) << 3 << 4097 << false;
  QTest::newRow("authentication code past a limit of 4 KiB") << qint64(4096) << 0 << 4097 << false;
  // Past the bound the client once had; the default lies far beyond it.
  QTest::newRow("body of 64 MiB + 1 under the default") << qint64(0) << 4 << 64 * 1024 * 1024 + 1 << true;
}

void TestMessage::partLimitSetting() {
  QFETCH(qint64, limit);
  QFETCH(int, part);
  QFETCH(int, length);
  QFETCH(bool, read);
  // Set before receive, which checks the lengths against it; cleanup puts the default back after
  // each row.
  setMaxPartBytes(limit);
  WireEnvelope reply;
  (part == 0 ? reply.hmac : part == 3 ? reply.code : reply.body) = QByteArray(length, 'p');
  InProcessServer server([&](const QByteArray &) { return reply.encode(); });

  Message message(4433, "localhost");
  QCOMPARE(message.connect(), 0);
  QCOMPARE(message.receive(), read ? 0 : -1);
  // After a refusal the length is that of the refused part, for example 4097; after a full read it
  // is 0.
  QCOMPARE(qint64(message.refusedPartLength()), read ? 0 : qint64(length));
  if (read) {
    QCOMPARE(qint64(part == 3   ? message.MessageCode::length()
                    : part == 4 ? message.MessageBody::length()
                                : 0),
             part == 0 ? 0 : qint64(length));
  } else {
    QCOMPARE(server.connections().back()->bytesRead, 92);
  }
}

void TestMessage::shortReply_data() {
  QTest::addColumn<int>("cut");  // bytes of the reply that arrive
  QTest::addColumn<bool>("headerRead");
  // Reply layout: 92 header, 4 authentication code, 16 IV, 16 tag, 10 code, 6 body = 144.
  QTest::newRow("nothing") << 0 << false;
  // The parts end at bytes 92, 96, 112, 128, 138 and 144, so each cut below falls inside the part
  // that its row names, such as 100 between 96 and 112 for the IV.
  QTest::newRow("half a header") << 46 << false;
  QTest::newRow("header less one byte") << 91 << false;
  QTest::newRow("header only") << 92 << true;
  QTest::newRow("inside the authentication code") << 94 << true;
  QTest::newRow("inside the IV") << 100 << true;
  QTest::newRow("inside the tag") << 120 << true;
  QTest::newRow("inside the code") << 133 << true;
  QTest::newRow("inside the body") << 143 << true;
}

void TestMessage::shortReply() {
  QFETCH(int, cut);
  QFETCH(bool, headerRead);
  WireEnvelope reply;
  reply.majorErcode = 42;
  reply.minorErcode = 7;
  reply.hmac = "HMAC";
  reply.code = QByteArray(10, 'c');
  reply.body = QByteArray(6, 'b');
  const QByteArray whole = reply.encode();
  QCOMPARE(whole.size(), 144);
  InProcessServer server([&](const QByteArray &) { return whole.left(cut); });

  Message message(4433, "localhost");
  QCOMPARE(message.connect(), 0);
  QCOMPARE(message.receive(), -1);
  // With an incomplete header both codes stay 0. A header that arrived would never leave 0, since
  // a zero on the wire is read as 1, so 0 tells the caller that no header came.
  QCOMPARE(int(message.majorErcode()), headerRead ? 42 : 0);
  QCOMPARE(int(message.minorErcode()), headerRead ? 7 : 0);
}

void TestMessage::plainBodyTakenAsItCame() {
  WireEnvelope reply;
  reply.body = "plain reply";
  InProcessServer server([&](const QByteArray &) { return reply.encode(); });
  Message message(4433, "localhost");
  QCOMPARE(message.connect(), 0);
  QCOMPARE(message.receive(), 0);
  // With no code part there is nothing to decrypt: the result is 1 and the body stays as received,
  // whatever key is passed.
  QCOMPARE(message.decrypt(keyBytes(SessionKey)), 1);
  QCOMPARE(message.MessageBody::text(), std::string("plain reply"));
}

void TestMessage::authenticationCodeReadAndIgnored() {
  WireEnvelope reply = sealedReply("body after an authentication code", SessionKey);
  // The 20 bytes stand between the header and the IV. They must be consumed even though they are
  // dropped, or the IV, tag and code would be read from the wrong place and decryption would fail.
  reply.hmac = QByteArray(20, '\x5a');
  InProcessServer server([&](const QByteArray &) { return reply.encode(); });
  Message message(4433, "localhost");
  QCOMPARE(message.connect(), 0);
  QCOMPARE(message.receive(), 0);
  QCOMPARE(message.MessageHmac::length(), 0u);  // read past, never kept
  QVERIFY(message.decrypt(keyBytes(SessionKey)) > 0);
  QCOMPARE(message.MessageBody::text(), std::string("body after an authentication code"));
  QVERIFY(message.MessageCode::text().empty());
}

// A select reply carrying a full-size body among other records still fits.
void TestMessage::largestReplyAccepted() {
  // 8 MiB plus 4096 bytes, 8392704 in all, which has to stay below the default part limit.
  const QByteArray body(8388608 + 4096, 'h');
  const WireEnvelope reply = sealedReply(body, SessionKey);
  const QByteArray wire = reply.encode();
  // NOLINTNEXTLINE(performance-no-automatic-move): a reference to the reply, served on every request
  InProcessServer server([&](const QByteArray &) { return wire; });
  Message message(4433, "localhost");
  QCOMPARE(message.connect(), 0);
  QCOMPARE(message.receive(), 0);
  QVERIFY(message.decrypt(keyBytes(SessionKey)) > 0);
  QCOMPARE(message.MessageBody::length(), quint32(body.size()));
}

void TestMessage::tamper_data() {
  QTest::addColumn<int>("part");  // 1 IV, 2 tag, 3 code
  QTest::addColumn<int>("firstByte");
  QTest::addColumn<int>("lastByte");
  QTest::addColumn<bool>("opens");
  // The body is 24 bytes and the code is as long, so bytes 0 to 23 cover it: 24 times 8 gives 192
  // changed replies.
  QTest::newRow("code, every bit") << 3 << 0 << 23 << false;
  QTest::newRow("tag, every bit") << 2 << 0 << 15 << false;
  QTest::newRow("IV bytes 0 to 11") << 1 << 0 << 11 << false;
  // Only the first 12 bytes of the IV take part in decryption. A change in the last four goes
  // unnoticed and the body still opens.
  QTest::newRow("IV bytes 12 to 15") << 1 << 12 << 15 << true;
}

void TestMessage::tamper() {
  QFETCH(int, part);
  QFETCH(int, firstByte);
  QFETCH(int, lastByte);
  QFETCH(bool, opens);
  const QByteArray body = "24 bytes of reply body..";
  const WireEnvelope original = sealedReply(body, SessionKey);
  // Ties the data to the reply: if the body's length changed, the row's last byte of 23 would no
  // longer be the end of the code.
  QCOMPARE(original.code.size(), 24);

  for (int byte = firstByte; byte <= lastByte; ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      // Starts from the untouched reply each time, so exactly one bit differs from the original in
      // each round.
      WireEnvelope reply = original;
      QByteArray *target = part == 1 ? &reply.ivec : part == 2 ? &reply.atag : &reply.code;
      (*target)[byte] = char((*target)[byte] ^ (1 << bit));
      const QByteArray wire = reply.encode();
      // NOLINTNEXTLINE(performance-no-automatic-move): a reference to the reply, served on every request
      InProcessServer server([&](const QByteArray &) { return wire; });

      Message message(4433, "localhost");
      QCOMPARE(message.connect(), 0);
      // The change is not visible to receive, which checks only lengths. It is decrypt that must
      // notice it.
      QCOMPARE(message.receive(), 0);
      const int result = message.decrypt(keyBytes(SessionKey));
      if (opens) {
        QVERIFY2(result > 0, qPrintable(QStringLiteral("byte %1 bit %2").arg(byte).arg(bit)));
        QCOMPARE(bytesOf(message.MessageBody::text()), body);
      } else {
        // A failed check must yield -1 and leave no partly decrypted text in the body.
        QVERIFY2(result == -1, qPrintable(QStringLiteral("byte %1 bit %2").arg(byte).arg(bit)));
        QVERIFY(message.MessageBody::text().empty());
      }
    }
  }
}

QTEST_GUILESS_MAIN(TestMessage)
#include "tst_message.moc"
