// Bit-set rules of security descriptors and the message views built on them.
#include "tests/testsupport/testsupport.h"

#include "core/messagereader.h"
#include "core/messagewriter.h"
#include "core/securitydescriptorbits.h"
#include "core/wireformat.h"

#include <QtTest>

#include <stdexcept>

// Checks how a security descriptor's 32-bit words behave as sets of 64 positions, first through
// BitSet alone, then through MessageReader and MessageWriter on a vorn::Message. Positions 0 to 31
// are stored; 32 to 63 read as clear and may be cleared, but setting one throws
// std::overflow_error; 64 and above throw std::out_of_range. Slots ending in _data supply the rows
// that Qt Test feeds one by one to the slot of the same name. Tests on messages build their own,
// so the slots share no state.
class TestSecurityDescriptorBits : public QObject {
  Q_OBJECT

private slots:
  void bitNumbers();
  void testBit_data();
  void testBit();
  void changeBit_data();
  void changeBit();
  void readerWithoutDescriptor();
  void readerIgnoresUpperHalf();
  void writerSetActiveCreatesDescriptor();
  void writerStoresZeroIds();
  void writerSetPermission_data();
  void writerSetPermission();
  void failedSetPermissionLeavesMessageUnchanged_data();
  void failedSetPermissionLeavesMessageUnchanged();
};

// These numbers are positions inside stored words, so renumbering an enum would change what
// existing words mean. Months end at 12 and weekdays run from 13 to 19, which keeps the two apart
// in one word.
void TestSecurityDescriptorBits::bitNumbers() {
  QCOMPARE(unsigned(January), 1u);
  QCOMPARE(unsigned(December), 12u);
  QCOMPARE(weekdayBit(0), 13u);  // Sunday
  QCOMPARE(weekdayBit(6), 19u);  // Saturday
  QCOMPARE(unsigned(Saturday), 19u);
  QCOMPARE(unsigned(DocumentPermission::Print), 11u);
  QCOMPARE(unsigned(MessagePermission::Forward), 10u);
  QCOMPARE(unsigned(FolderPermission::Search), 6u);
  QVERIFY(documentPermissionLabelKey(3) == nullptr);
  QCOMPARE(QByteArray(messagePermissionLabelKey(MessagePermission::ReplyAll)), QByteArray("PermissionReplyAll"));
}

void TestSecurityDescriptorBits::testBit_data() {
  QTest::addColumn<uint>("word");
  QTest::addColumn<int>("bit");
  QTest::addColumn<bool>("set");
  QTest::newRow("bit 0 set") << 0x1u << 0 << true;
  QTest::newRow("bit 0 clear") << 0x2u << 0 << false;
  QTest::newRow("bit 31") << 0x80000000u << 31 << true;
  // The full word matters: shifting a 32-bit value by 32 is undefined in C++ and on common
  // processors wraps to bit 0, which is set here, so an unguarded shift could answer true.
  QTest::newRow("bit 32 of a full word") << 0xFFFFFFFFu << 32 << false;
  QTest::newRow("bit 40 of a full word") << 0xFFFFFFFFu << 40 << false;
  QTest::newRow("bit 63") << 0xFFFFFFFFu << 63 << false;
  QTest::newRow("unnamed bits still test") << 0x3Cu << 2 << true;
}

void TestSecurityDescriptorBits::testBit() {
  QFETCH(uint, word);
  QFETCH(int, bit);
  QFETCH(bool, set);
  QCOMPARE(BitSet::test(word, bit), set);
}

void TestSecurityDescriptorBits::changeBit_data() {
  QTest::addColumn<uint>("word");
  QTest::addColumn<int>("bit");
  QTest::addColumn<bool>("value");
  QTest::addColumn<uint>("result");
  QTest::addColumn<QString>("error");
  QTest::newRow("set bit 8") << 0u << 8 << true << 0x100u << QString();
  // 0x307 holds bits 0, 1, 2, 8 and 9; taking away bit 0 leaves 0x306.
  QTest::newRow("clear bit 0") << 0x307u << 0 << false << 0x306u << QString();
  QTest::newRow("set bit 31") << 0u << 31 << true << 0x80000000u << QString();
  // Clearing an upper position has nothing to remove and the result still fits 32 bits, so no
  // exception is due.
  QTest::newRow("clear bit 40 keeps the word") << 0x307u << 40 << false << 0x307u << QString();
  QTest::newRow("set bit 32 overflows") << 0u << 32 << true << 0u << QString("bitset<N> overflow");
  QTest::newRow("set bit 63 overflows") << 0u << 63 << true << 0u << QString("bitset<N> overflow");
  // With value false nothing can overflow, so this row reaches the range check alone.
  QTest::newRow("bit 64 is out of range") << 0u << 64 << false << 0u << QString("invalid bitset<N> position");
}

void TestSecurityDescriptorBits::changeBit() {
  QFETCH(uint, word);
  QFETCH(int, bit);
  QFETCH(bool, value);
  QFETCH(uint, result);
  QFETCH(QString, error);
  if (error.isEmpty()) {
    QCOMPARE(BitSet::changed(word, bit, value), result);
    return;
  }
  try {
    BitSet::changed(word, bit, value);
    QFAIL("no exception");
  } catch (const std::overflow_error &e) {
    QCOMPARE(QString(e.what()), error);
  } catch (const std::out_of_range &e) {
    QCOMPARE(QString(e.what()), error);
  }
}

// A missing descriptor reads like an empty word over all 64 positions, yet the range check still
// applies at 64.
void TestSecurityDescriptorBits::readerWithoutDescriptor() {
  const vorn::Message message;
  const MessageReader reader(message);
  for (std::size_t bit = 0; bit < 64; ++bit)
    QVERIFY(!reader.hasPermission(bit));
  QVERIFY_EXCEPTION_THROWN(reader.hasPermission(64), std::out_of_range);
}

void TestSecurityDescriptorBits::readerIgnoresUpperHalf() {
  vorn::Message message;
  message.mutable_message_security_descriptor()->set_permissions(0xFFFFFFFFu);
  const MessageReader reader(message);
  QVERIFY(reader.hasPermission(MessagePermission::Forward));
  QVERIFY(!reader.hasPermission(40));
}

void TestSecurityDescriptorBits::writerSetActiveCreatesDescriptor() {
  vorn::Message message;
  MessageWriter(message).setActive(true);
  QVERIFY(message.has_message_security_descriptor());
  std::string bytes;
  // Comparing the serialised bytes shows that creating the descriptor set no other field, since a
  // further field would add bytes.
  QVERIFY(serializeMessage(message.message_security_descriptor(), bytes));
  QCOMPARE(testsupport::hex(bytes), QByteArray("5001"));  // only active = 1

  // Bits 0 to 11 are on; setActive(false) may clear bit 0 alone, which gives 0xFFE and keeps the
  // other eleven.
  message.mutable_message_security_descriptor()->set_active(0xFFF);
  MessageWriter(message).setActive(false);
  QCOMPARE(message.message_security_descriptor().active(), 0xFFEu);
}

void TestSecurityDescriptorBits::writerStoresZeroIds() {
  vorn::Message message;
  MessageWriter writer(message);
  // Zero must be stored as a present field: the has_ checks below would fail if the setters
  // treated 0 as unset.
  writer.setMessageUserId(0);
  writer.setMessageFolderId(0);
  writer.setMessageParentId(0);
  writer.setMessageBodyFormat(0);
  writer.setMessageParentRelation(vorn::Message::PARENT_RELATION_FORWARD);
  QVERIFY(message.has_message_user_id());
  QVERIFY(message.has_message_message_folder_id());
  QVERIFY(message.has_message_parent_id());
  QVERIFY(message.has_message_body_format());
  QCOMPARE(message.message_parent_relation(), vorn::Message::PARENT_RELATION_FORWARD);
  QVERIFY(!message.has_message_security_descriptor());
}

void TestSecurityDescriptorBits::writerSetPermission_data() {
  QTest::addColumn<uint>("before");
  QTest::addColumn<int>("bit");
  QTest::addColumn<bool>("value");
  QTest::addColumn<uint>("after");
  QTest::newRow("one bit set") << 0x300u << 0 << true << 0x301u;
  QTest::newRow("one bit cleared") << 0x307u << 9 << false << 0x107u;
  QTest::newRow("bit already set") << 0x1u << 0 << true << 0x1u;
  QTest::newRow("clearing bit 33 keeps the word") << 0x307u << 33 << false << 0x307u;
}

void TestSecurityDescriptorBits::writerSetPermission() {
  QFETCH(uint, before);
  QFETCH(int, bit);
  QFETCH(bool, value);
  QFETCH(uint, after);
  vorn::Message message;
  message.mutable_message_security_descriptor()->set_permissions(before);
  // The region is here to show that setPermission edits the existing descriptor instead of
  // replacing it.
  message.mutable_message_security_descriptor()->set_active_region("Europe/Paris");
  MessageWriter(message).setPermission(bit, value);
  QCOMPARE(message.message_security_descriptor().permissions(), after);
  QCOMPARE(message.message_security_descriptor().active_region(), std::string("Europe/Paris"));
}

void TestSecurityDescriptorBits::failedSetPermissionLeavesMessageUnchanged_data() {
  QTest::addColumn<bool>("withDescriptor");
  QTest::addColumn<int>("bit");
  // Calling the mutable_ accessor before the bit is checked would create a descriptor that stays
  // behind after the throw; the rows without a descriptor catch that.
  QTest::newRow("bit 33 on a message without descriptor") << false << 33;
  QTest::newRow("bit 63 on a message with descriptor") << true << 63;
  QTest::newRow("bit 64 on a message without descriptor") << false << 64;
  QTest::newRow("bit 100 on a message with descriptor") << true << 100;
}

void TestSecurityDescriptorBits::failedSetPermissionLeavesMessageUnchanged() {
  QFETCH(bool, withDescriptor);
  QFETCH(int, bit);
  vorn::Message message;
  if (withDescriptor)
    message.mutable_message_security_descriptor()->set_permissions(0x307);
  std::string before;
  QVERIFY(serializeMessage(message, before));

  bool thrown = false;
  try {
    MessageWriter(message).setPermission(bit, true);
  } catch (const std::overflow_error &) {
    // The flag is set only if the exception type fits the position: 33 and 63 must overflow, 64
    // and 100 must be out of range. The wrong type leaves it false and fails the check below.
    thrown = bit < 64;
  } catch (const std::out_of_range &) {
    thrown = bit >= 64;
  }
  QVERIFY(thrown);
  QCOMPARE(message.has_message_security_descriptor(), withDescriptor);
  std::string after;
  QVERIFY(serializeMessage(message, after));
  QCOMPARE(after, before);
}

QTEST_GUILESS_MAIN(TestSecurityDescriptorBits)
#include "tst_securitydescriptorbits.moc"
