// The key writers: descriptor creation, bit-set limits, ignored values and copying a key.
#include "keytestsupport.h"

#include "core/documentkeyreader.h"
#include "core/documentkeywriter.h"
#include "core/folderkeyreader.h"
#include "core/folderkeywriter.h"

#include <QtTest>

#include <stdexcept>

using keytest::openDescriptor;

// Checks how the document and folder key writers change the protobuf key they are given. Setter
// tests look at field presence as well as value, because an absent field and a stored zero or
// empty text are different states. The assign tests build a source key, copy it through a reader
// into a target, and check what was replaced, what was kept and what was left behind. Each test
// makes its own keys, so the slots share no state.
class TestKeyWriters : public QObject {
  Q_OBJECT

private slots:
  void monthBitCreatesDescriptor();
  void clearingStatusCreatesDescriptor();
  void bitSets_data();
  void bitSets();
  void ignoredValues();
  void textSettersStoreEmptyTexts();
  // The five assign slots separate the rules of copying: absent source fields leave the target
  // alone, some fields are not copied at all, and bit words are merged by range.
  void assignActiveOnly();
  void assignCopiesAKey();
  void assignPermissionBits();
  void assignKeepsHigherActiveBits();
  void assignFolderKey();
};

// One setter on an empty key must create the descriptor and fill in just the word it concerns. The
// other fields stay absent, so no defaults are invented for them.
void TestKeyWriters::monthBitCreatesDescriptor() {
  DocumentKey key;
  DocumentKeyWriter(key).setActiveInMarch(true);
  QVERIFY(key.has_document_key_security_descriptor());
  const SecurityDescriptor &descriptor = key.document_key_security_descriptor();
  QVERIFY(descriptor.has_active());
  QCOMPARE(descriptor.active(), 1u << March);
  QVERIFY(!descriptor.has_permissions());
  QVERIFY(!descriptor.has_active_from());
  QVERIFY(!descriptor.has_expiration_date());

  FolderKey folderKey;
  FolderKeyWriter writer(folderKey);
  writer.setActiveOnSaturday(true);
  writer.setActiveInJanuary(true);
  // Clearing Saturday removes that bit alone. January, set in between, has to survive, so the
  // setters read and change the word rather than replace it.
  writer.setActiveOnSaturday(false);
  QCOMPARE(folderKey.folder_key_security_descriptor().active(), 1u << January);
}

// Clearing a bit on an empty key is not skipped: afterwards the word is present with value 0,
// which differs from having no word.
void TestKeyWriters::clearingStatusCreatesDescriptor() {
  FolderKey key;
  FolderKeyWriter(key).setActive(false);
  QVERIFY(key.folder_key_security_descriptor().has_active());
  QCOMPARE(key.folder_key_security_descriptor().active(), 0u);
}

// The same five cases run against three different words. Positions 0 to 63 are accepted, but the
// stored word has 32 bits, so what matters is whether a bit above 31 is still set when it is
// stored.
void TestKeyWriters::bitSets_data() {
  QTest::addColumn<int>("field");  // 0 permissions, 1 audits, 2 expiration action
  QTest::addColumn<int>("bit");
  QTest::addColumn<bool>("value");
  QTest::addColumn<QString>("error");
  QTest::addColumn<uint>("word");
  for (int field = 0; field < 3; ++field) {
    const QByteArray name = QByteArray::number(field);
    // The u suffix is needed: Qt Test checks the streamed type against the uint column.
    QTest::newRow(name + ": set bit 11") << field << 11 << true << "" << 0x800u;
    QTest::newRow(name + ": set bit 31") << field << 31 << true << "" << 0x80000000u;
    // Clearing bit 40 leaves nothing above bit 31, so it succeeds and stores 0; setting it in the
    // next row cannot fit and throws.
    QTest::newRow(name + ": clear bit 40") << field << 40 << false << "" << 0u;
    QTest::newRow(name + ": set bit 40") << field << 40 << true << "bitset<N> overflow" << 0u;
    // Position 64 is the first one out of range and is refused even when the bit is to be cleared.
    QTest::newRow(name + ": bit 64") << field << 64 << false << "invalid bitset<N> position" << 0u;
  }
}

void TestKeyWriters::bitSets() {
  QFETCH(int, field);
  QFETCH(int, bit);
  QFETCH(bool, value);
  QFETCH(QString, error);
  QFETCH(uint, word);
  DocumentKey key;
  DocumentKeyWriter writer(key);
  // Stays null when nothing is thrown. A null QString equals an empty one, so the comparison below
  // also fails on an unexpected exception.
  QString raised;
  try {
    if (field == 0)
      writer.setPermission(bit, value);
    else if (field == 1)
      writer.setAudit(bit, value);
    else
      writer.setExpirationAction(bit, value);
  } catch (const std::exception &failure) {
    raised = QString::fromLatin1(failure.what());
  }
  QCOMPARE(raised, error);
  if (!error.isEmpty()) {
    // The writer has to work out the new word before it creates the descriptor, or a failed call
    // would leave an empty one behind.
    QVERIFY(!key.has_document_key_security_descriptor());  // a refused bit changes nothing
    return;
  }
  const SecurityDescriptor &descriptor = key.document_key_security_descriptor();
  // Presence is checked apart from the value, since an absent field also reads as 0 and the row
  // that clears bit 40 expects 0.
  const bool present = field == 0   ? descriptor.has_permissions()
                       : field == 1 ? descriptor.has_audits()
                                    : descriptor.has_expiration_action();
  const uint stored = field == 0   ? descriptor.permissions()
                      : field == 1 ? descriptor.audits()
                                   : descriptor.expiration_action();
  QVERIFY(present);
  QCOMPARE(stored, word);
}

// An empty last name and zero ids are dropped without an error. Comparing the serialized bytes
// covers the whole key, not just the three fields addressed.
void TestKeyWriters::ignoredValues() {
  DocumentKey key = keytest::documentKey(openDescriptor());
  const std::string before = key.SerializeAsString();
  DocumentKeyWriter writer(key);
  writer.setUserLastName("");
  writer.setUserId(0);
  writer.setDocumentId(0);
  QCOMPARE(key.SerializeAsString(), before);

  FolderKey folderKey;
  FolderKeyWriter folderWriter(folderKey);
  folderWriter.setFolderId(0);
  folderWriter.setUserId(0);
  // On an empty key an ignored value must not even mark the field as present.
  QVERIFY(!folderKey.has_folder_key_folder_id());
  QVERIFY(!folderKey.has_folder_key_user_id());
}

// Unlike the last name, these texts are stored when empty, which makes them a way to blank a
// value. The last check shows that creating the descriptor for them does not add an active word.
void TestKeyWriters::textSettersStoreEmptyTexts() {
  DocumentKey key;
  DocumentKeyWriter writer(key);
  writer.setUserFirstName("");
  writer.setActiveRegion("");
  writer.setPassword("");
  QVERIFY(key.has_document_key_user_first_name());
  QVERIFY(key.document_key_security_descriptor().has_active_region());
  QVERIFY(key.document_key_security_descriptor().has_password());
  QVERIFY(!key.document_key_security_descriptor().has_active());
}

// The source holds nothing but an active word. That word replaces the target's 20 low bits instead
// of being combined with them, and the hours, password, permissions and names of the target stay.
void TestKeyWriters::assignActiveOnly() {
  DocumentKey source;
  source.mutable_document_key_security_descriptor()->set_active((1u << ActiveStatus) | (1u << May) | (1u << Friday));
  DocumentKey target = keytest::documentKey(openDescriptor());
  target.mutable_document_key_security_descriptor()->set_active_from("08:00:00");
  target.mutable_document_key_security_descriptor()->set_password("VERIFIER");
  DocumentKeyWriter(target).assign(DocumentKeyReader(source));
  const SecurityDescriptor &descriptor = target.document_key_security_descriptor();
  QCOMPARE(descriptor.active(), (1u << ActiveStatus) | (1u << May) | (1u << Friday));
  QCOMPARE(descriptor.active_from(), std::string("08:00:00"));
  QCOMPARE(descriptor.password(), std::string("VERIFIER"));
  QCOMPARE(descriptor.permissions(), 0xFFFu);
  QCOMPARE(target.document_key_user_last_name(), std::string("Lee"));
}

void TestKeyWriters::assignCopiesAKey() {
  SecurityDescriptor descriptor = openDescriptor();
  descriptor.set_active_from("08:00:00");
  descriptor.set_active_to("17:00:00");
  descriptor.set_active_region("Europe/London");
  descriptor.set_password("VERIFIER");
  descriptor.set_session_duration(5400);
  descriptor.set_session_date("2020-01-15 10:00:00.000000000000");
  descriptor.set_audits(6);
  descriptor.set_expiration_action(1);
  DocumentKey source = keytest::documentKey(descriptor);
  source.set_document_key_user_middle_name("B");
  source.set_document_key_description("shared plan");
  source.set_document_key_properties(1);
  source.set_document_key_document_revision("2019-03-04 10:11:12.123456000000");

  DocumentKey target;
  DocumentKeyWriter(target).assign(DocumentKeyReader(source));
  // equals holds although the source has a session date, audits of 6, an expiration action and
  // properties that the target lacks. It does not look at these, so the lines below check them one
  // by one.
  QVERIFY(DocumentKeyReader::equals(DocumentKeyReader(source), DocumentKeyReader(target)));
  QVERIFY(!target.document_key_security_descriptor().has_session_date());  // a copy starts without a session
  QVERIFY(!target.document_key_security_descriptor().has_audits());
  QVERIFY(!target.document_key_security_descriptor().has_expiration_action());
  QVERIFY(!target.has_document_key_properties());
  QVERIFY(!target.has_document_key_creation_date());
  QCOMPARE(target.document_key_description(), std::string("shared plan"));

  // A source without a descriptor leaves the target's descriptor untouched.
  DocumentKey bare;
  bare.set_document_key_document_name("Bare");
  // This reuses the filled target: the name is overwritten, and Europe/London remains from the
  // first assign.
  DocumentKeyWriter(target).assign(DocumentKeyReader(bare));
  QCOMPARE(target.document_key_document_name(), std::string("Bare"));
  QCOMPARE(target.document_key_security_descriptor().active_region(), std::string("Europe/London"));
}

// The source word is 0x803D and the target's 0x10002. View and bits 2 to 5 are taken over (0x3D),
// Update is cleared because the source lacks it, source bit 15 is not carried across, and target
// bit 16 is kept, giving 0x1003D.
void TestKeyWriters::assignPermissionBits() {
  DocumentKey source;
  source.mutable_document_key_security_descriptor()->set_permissions(0x803C | 0x1);  // bit 15, bits 2 to 5, View
  DocumentKey target;
  target.mutable_document_key_security_descriptor()->set_permissions(0x10000 | 0x2);  // bit 16, Update
  DocumentKeyWriter(target).assign(DocumentKeyReader(source));
  QCOMPARE(target.document_key_security_descriptor().permissions(), 0x10000u | 0x3Du);
}

// Bits 0 to 19 come from the source, so 0xFFFFE is cleared and 0x1 set. Bit 25 lies above the
// month and weekday bits and must survive.
void TestKeyWriters::assignKeepsHigherActiveBits() {
  DocumentKey source;
  source.mutable_document_key_security_descriptor()->set_active(0x1);
  DocumentKey target;
  target.mutable_document_key_security_descriptor()->set_active((1u << 25) | 0xFFFFE);
  DocumentKeyWriter(target).assign(DocumentKeyReader(source));
  QCOMPARE(target.document_key_security_descriptor().active(), (1u << 25) | 0x1u);
}

// 0x1C1 has bits 0, 6, 7 and 8 set, and the copy keeps bits 0 and 6, which is 0x41. equals still
// holds, so bits 7 and 8 do not count as a difference between folder keys.
void TestKeyWriters::assignFolderKey() {
  SecurityDescriptor descriptor = openDescriptor();
  descriptor.set_permissions(0x1C1);  // View, Search, bits 7 and 8
  descriptor.set_session_date("2020-01-15 10:00:00.000000000000");
  const FolderKey source = keytest::folderKey(descriptor);
  FolderKey target;
  FolderKeyWriter(target).assign(FolderKeyReader(source));
  QVERIFY(FolderKeyReader::equals(FolderKeyReader(source), FolderKeyReader(target)));
  QCOMPARE(target.folder_key_security_descriptor().permissions(), 0x41u);
  QCOMPARE(target.folder_key_folder_name(), std::string("Plans"));
  QVERIFY(!target.folder_key_security_descriptor().has_session_date());
}

QTEST_GUILESS_MAIN(TestKeyWriters)
#include "tst_keywriters.moc"
