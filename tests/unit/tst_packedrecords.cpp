// Records kept packed in list items: the listing read from a select reply, fields read from
// the packed form, and the record read back whichever form an item holds.
#include "gui/lib/packedrecords.h"

#include "selectdocumentreply.pb.h"

#include <QtTest>

#include <optional>
#include <string>

// Needed for a Document to be held in a QVariant, one of the two forms an item may have.
Q_DECLARE_METATYPE(Document)

namespace {

// A tag of the wire format: field number and wire type.
std::string tag(int field, int wireType) {
  std::string bytes;
  // The key is the field number times 8 plus the wire type: field 11 of type 2 gives 90, which
  // fits one byte.
  unsigned value = (static_cast<unsigned>(field) << 3) | static_cast<unsigned>(wireType);
  // A varint puts the low seven bits first and sets the high bit while more bytes follow. Field 99
  // of type 0 gives 792, written as 0x98 0x06.
  while (value >= 0x80) {
    bytes += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  bytes += static_cast<char>(value);
  return bytes;
}

// A length-delimited field: its tag, length and bytes (short contents only).
std::string delimited(int field, const std::string &contents) {
  // The length is written as one byte, so contents may have at most 127 bytes. From 128 on the
  // high bit would be set and a reader would take the next byte as part of the length.
  return tag(field, 2) + static_cast<char>(contents.size()) + contents;
}

// Only id and name vary. The folder's number 31 is relied on by valueReadEitherForm.
Document fullDocument(std::uint32_t id, const std::string &name) {
  Document record;
  record.set_document_id(id);
  record.set_document_user_id(7);
  record.set_document_folder_id(31);
  record.set_document_name(name);
  record.set_document_description("kept as listed");
  SecurityDescriptor *descriptor = record.mutable_document_security_descriptor();
  descriptor->set_active(0xfffff);
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_password("");
  descriptor->set_permissions(0xfff);
  descriptor->set_session_duration(0);
  descriptor->set_expiration_date("9999-12-31 00:00:00.000000000000");
  descriptor->set_expiration_action(1);
  return record;
}

// Field 11 of the reply is the repeated document and field 10, below, the diagnostic.
std::string documentField(const Document &record) { return delimited(11, record.SerializeAsString()); }

std::string diagnosticField() {
  SQLDiagRec diagnostic;
  diagnostic.set_sqlc(0);
  diagnostic.set_sqlm("ok");
  return delimited(10, diagnostic.SerializeAsString());
}

}  // namespace

// The generated parser is the measure: the packed readers must accept and refuse the same bytes as
// it does, and give the same values.
class TestPackedRecords : public QObject {
  Q_OBJECT

private slots:
  // QtTest runs this once, before the data slots, so the type is registered before a row holds a
  // Document.
  void initTestCase() { qRegisterMetaType<Document>(); }
  void listingReadsWhatParsingReads_data();
  void listingReadsWhatParsingReads();
  void fieldReadsWhatParsingReads_data();
  void fieldReadsWhatParsingReads();
  void valueReadEitherForm_data();
  void valueReadEitherForm();
};

void TestPackedRecords::listingReadsWhatParsingReads_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<bool>("parses");

  const std::string a = documentField(fullDocument(101, "Alpha"));
  const std::string b = documentField(fullDocument(102, "Beta"));
  // Six bytes but five characters, so the name must be decoded as UTF-8.
  const std::string c = documentField(fullDocument(103, std::string("G\xc3\xa4mma", 6)));
  // One record's fields twice over: the second name wins, as in any parse.
  Document renamed;
  renamed.set_document_name("Renamed");
  // Joining two serialized messages merges them: the id stays 104 and the name becomes Renamed.
  const std::string merged =
      delimited(11, fullDocument(104, "First name").SerializeAsString() + renamed.SerializeAsString());
  const auto row = [](const char *name, const std::string &bytes, bool parses) {
    QTest::newRow(name) << QByteArray::fromStdString(bytes) << parses;
  };
  row("empty reply", "", true);
  row("one document", a, true);
  row("three documents in order", a + b + c, true);
  row("diagnostic first", diagnosticField() + a + b, true);
  row("diagnostic between and after", a + diagnosticField() + b + diagnosticField(), true);
  // Unknown fields of both kinds, a varint and a delimited one, must be stepped over by their
  // exact size or the next record is missed.
  row("unknown fields skipped", tag(99, 0) + "\x05" + a + delimited(98, "xyz") + b, true);
  row("record field of another wire type is an unknown field", tag(11, 0) + "\x01" + a, true);
  row("a record's fields given twice", merged, true);
  row("empty record", delimited(11, ""), true);
  // 0x40 announces 64 bytes and five follow.
  row("record longer than the reply", a + tag(11, 2) + "\x40" + "short", false);
  row("length cut off", a + tag(11, 2), false);
  // The outer length is right; the name inside announces nine bytes and has two. Walking the reply
  // alone would not notice, so each record must be checked too.
  row("record that does not parse", a + delimited(11, tag(13, 2) + "\x09" + "ab"), false);
  // The explicit length keeps the leading zero byte, at which a plain literal would end.
  row("record with a zero tag", delimited(11, std::string("\x00\x01", 2)), false);
  // Diagnostics are not listed, yet a broken one must still refuse the whole reply.
  row("diagnostic that does not parse", delimited(10, tag(11, 2) + "\x7f") + a, false);
  row("stray end of group", a + tag(5, 4), false);
  row("varint cut off", a + tag(12, 0) + "\xff", false);
}

void TestPackedRecords::listingReadsWhatParsingReads() {
  QFETCH(QByteArray, reply);
  QFETCH(bool, parses);

  SelectDocumentReply parsed;
  // The row's own expectation is first checked against the generated parser.
  QCOMPARE(parsed.ParseFromArray(reply.constData(), reply.size()), parses);
  const std::optional<std::vector<PackedRecords::ListedDocument>> listed =
      PackedRecords::listedDocuments(reply.toStdString());
  QCOMPARE(listed.has_value(), parses);
  if (!parses)
    return;
  QCOMPARE(int(listed->size()), parsed.document_size());
  for (int row = 0; row < parsed.document_size(); ++row) {
    const PackedRecords::ListedDocument &each = listed->at(std::size_t(row));
    const Document &expected = parsed.document(row);
    QCOMPARE(each.id, expected.document_id());
    QCOMPARE(each.name, QString::fromStdString(expected.document_name()));
    // The packed record must open to the same Document, not only show the same id and name.
    QCOMPARE(PackedRecords::unpack<Document>(each.record).SerializeAsString(), expected.SerializeAsString());
  }
}

void TestPackedRecords::fieldReadsWhatParsingReads_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("id");  // -1: none, the bytes do not parse

  const auto row = [](const char *name, const std::string &bytes, int id) {
    QTest::newRow(name) << QByteArray::fromStdString(bytes) << id;
  };
  row("whole record", fullDocument(101, "Alpha").SerializeAsString(), 101);
  // The descriptor has to be skipped to reach the id; 0x2a is 42.
  row("id after the descriptor",
      delimited(20, fullDocument(1, "x").document_security_descriptor().SerializeAsString()) + tag(10, 0) + "\x2a", 42);
  row("no id", delimited(13, "Alpha"), 0);
  row("empty record", "", 0);
  row("id given twice: the last wins", tag(10, 0) + "\x01" + tag(10, 0) + "\x02", 2);
  row("id of another wire type is no id", delimited(10, "ab"), 0);
  // The five bytes encode 4294967297, that is 2 to the 32nd plus 1, whose low 32 bits are 1.
  row("id wider than 32 bits keeps its low bits", tag(10, 0) + "\x81\x80\x80\x80\x10", 1);
  // The id 42 is complete before the cut, so a reader that stopped at the first match would
  // wrongly give it.
  row("cut off", tag(10, 0) + "\x2a" + tag(13, 2) + "\x05" + "ab", -1);
}

void TestPackedRecords::fieldReadsWhatParsingReads() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, id);

  const std::optional<std::uint32_t> read = PackedRecords::uint32Field(bytes, Document::kDocumentIdFieldNumber);
  // An empty optional becomes -1, which no row uses as an id; 0 means bytes that parse but hold no
  // id.
  QCOMPARE(read ? int(*read) : -1, id);
  Document parsed;
  const bool parses = parsed.ParseFromArray(bytes.constData(), bytes.size());
  QCOMPARE(read.has_value(), parses);
  if (parses)
    QCOMPARE(*read, parsed.document_id());
}

void TestPackedRecords::valueReadEitherForm_data() {
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<bool>("holdsRecord");

  const Document record = fullDocument(101, "Alpha");
  QTest::newRow("the record") << QVariant::fromValue(record) << true;
  QTest::newRow("packed") << QVariant(PackedRecords::pack(record)) << true;
  // The number equals the record's id, yet an int must not pass for a record.
  QTest::newRow("another type") << QVariant(101) << false;
  QTest::newRow("nothing") << QVariant() << false;
}

void TestPackedRecords::valueReadEitherForm() {
  QFETCH(QVariant, value);
  QFETCH(bool, holdsRecord);

  const Document record = fullDocument(101, "Alpha");
  // A value in neither form must read as a default Document, which serializes to no bytes.
  const std::string expected = holdsRecord ? record.SerializeAsString() : std::string();
  QCOMPARE(PackedRecords::recordOf<Document>(value).SerializeAsString(), expected);
  QCOMPARE(PackedRecords::packedOf<Document>(value).toStdString(), expected);
  // The getter serves an item holding the record and the field number one holding packed bytes, so
  // both must name the same field.
  const auto folder =
      PackedRecords::uint32FieldIn(value, &Document::document_folder_id, Document::kDocumentFolderIdFieldNumber);
  QCOMPARE(folder, holdsRecord ? std::optional<std::uint32_t>(31) : std::nullopt);
}

QTEST_GUILESS_MAIN(TestPackedRecords)
#include "tst_packedrecords.moc"
