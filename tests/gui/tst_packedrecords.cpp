// Records kept packed in list items: the listing read from a select reply (and the same replies
// walked record by record), fields read from
// the packed form, each record read back field for field as it went in, whichever way the item
// was made, ids found without unpacking, and a record set anew reaching the list's index.
#include "gui/lib/packedrecords.h"

#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "view/listitemrecords.h"
#include "view/recorditemindex.h"

#include "authenticateuserreply.pb.h"
#include "core/replyrecords.h"
#include "core/wirereader.h"
#include "openmessagerequest.pb.h"
#include "selectdocumentreply.pb.h"

#include <QListWidget>
#include <QtTest>

#include <memory>
#include <optional>
#include <string>

namespace {

// A tag of the wire format: field number and wire type.
std::string tag(int field, int wireType) {
  // Packs the number as field * 8 + wire type and writes it as a varint, low seven bits first,
  // with the high bit set on each byte but the last. Field 11 of type 2 is 90, the one byte 0x5a;
  // field 99 of type 0 is 792, the bytes 0x98 0x06.
  std::string bytes;
  unsigned value = (static_cast<unsigned>(field) << 3) | static_cast<unsigned>(wireType);
  while (value >= 0x80) {
    bytes += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  bytes += static_cast<char>(value);
  return bytes;
}

// A length-delimited field: its tag, length and bytes (short contents only).
std::string delimited(int field, const std::string &contents) {
  // The length goes in as one byte, so contents must stay under 128 bytes; from 128 on the byte
  // would read as the start of a longer varint. Use field() for anything larger.
  return tag(field, 2) + static_cast<char>(contents.size()) + contents;
}

Document fullDocument(std::uint32_t id, const std::string &name) {
  Document record;
  record.set_document_id(id);
  record.set_document_user_id(7);
  // valueReadEitherForm expects this 31 when it reads the folder from an item, so the two change
  // together.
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

std::string documentField(const Document &record) { return delimited(11, record.SerializeAsString()); }

// A length of any size, as a varint of the fewest bytes.
std::string length(std::size_t size) {
  // A size of 300 becomes 0xac 0x02: the low seven bits, 44, with the high bit set, then 300 >> 7
  // = 2. A size of 0 still gives one byte.
  std::string bytes;
  while (size >= 0x80) {
    bytes += static_cast<char>((size & 0x7f) | 0x80);
    size >>= 7;
  }
  bytes += static_cast<char>(size);
  return bytes;
}

// Groups of field 5 nested the given number of times, each holding the next.
std::string nestedGroups(int count) {
  // The starts come first and the ends after them. A count of 2 gives 0x2b 0x2b 0x2c 0x2c; as the
  // groups share one field number, each end fits the innermost open group.
  std::string bytes;
  for (int i = 0; i < count; ++i)
    bytes += tag(5, 3);
  for (int i = 0; i < count; ++i)
    bytes += tag(5, 4);
  return bytes;
}

// A length-delimited field of any length.
std::string field(int number, const std::string &contents) {
  // Deep nests need this form: 99 nested groups of field 5 are 198 bytes, more than a single
  // length byte can tell.
  return tag(number, 2) + length(contents.size()) + contents;
}

// A document field of any length around the given record bytes.
std::string documentOf(const std::string &contents) { return field(11, contents); }

// The bytes as written, NUL bytes included.
std::string bytes(const char *text, std::size_t size) { return std::string(text, size); }

SecurityDescriptor descriptor() {
  SecurityDescriptor sd;
  sd.set_active(0xFFFFF);
  sd.set_active_from("00:00:00");
  sd.set_active_to("00:00:00");
  sd.set_permissions(4095);
  sd.set_expiration_date("9999-12-31 00:00:00.000000000000");
  return sd;
}

// An id of -1 leaves the record without one.
Document document(qint64 id, std::optional<std::string> name) {
  Document record;
  // Id 0 is set as a value of its own; only a negative id leaves the field absent.
  if (id >= 0)
    record.set_document_id(std::uint32_t(id));
  if (name)
    record.set_document_name(*name);
  record.set_document_user_id(100003);
  record.set_document_folder_id(10);
  record.set_document_description("");
  record.set_document_creation_date("2026-12-15 15:44:35.925737000000");
  *record.mutable_document_security_descriptor() = descriptor();
  return record;
}

DocumentKey documentKey(qint64 id, std::optional<std::string> name) {
  DocumentKey key;
  if (id >= 0)
    key.set_document_key_document_id(std::uint32_t(id));
  if (name)
    key.set_document_key_document_name(*name);
  key.set_document_key_user_id(100005);
  key.set_document_key_properties(1);
  key.set_document_key_creation_date("2026-12-15 15:44:36.562902000000");
  *key.mutable_document_key_security_descriptor() = descriptor();
  key.set_document_key_document_revision("9999-12-31 00:00:00.000000000000");
  return key;
}

template <class Record>
constexpr int roleOf() {
  // packed() stores and readBack() reads under the role given here, so the two cannot drift apart.
  // A type other than Document gets the role of a key.
  return std::is_same_v<Record, Document> ? int(DocumentDataRole) : int(DocumentKeyDataRole);
}

// An item of the record's kind, as the message windows list them.
template <class Record>
QListWidgetItem *packed(Record &record, RecordPool *pool = nullptr) {
  const int type = std::is_same_v<Record, Document> ? int(DocumentItemType) : int(DocumentKeyItemType);
  return new PackedListItem<Record>(QIcon(), type, roleOf<Record>(), record, pool);
}

// A document item as the document lists take it from a folder's listing.
QListWidgetItem *listed(const Document &record) {
  // Goes the whole way of a listing: the record is put in a reply of one document, serialized and
  // read by listedDocuments, and the entry is moved into the item. The item is thus made without
  // the Document itself. Null means the listing failed or did not give exactly one entry.
  SelectDocumentReply reply;
  *reply.add_document() = record;
  std::optional<std::vector<PackedRecords::ListedDocument>> listing =
      PackedRecords::listedDocuments(reply.SerializeAsString());
  if (!listing || listing->size() != 1)
    return nullptr;
  return new PackedListItem<Document>(QIcon(), DocumentItemType, DocumentDataRole, std::move(listing->front()));
}

template <class Record>
Record readBack(const QListWidgetItem *item) {
  return ListItemRecords::recordOf<Record>(item, roleOf<Record>());
}

// Field 10 of the reply holds the diagnostic. Its bytes are a well-formed message, so the rows can
// show that the listing passes over it wherever it stands.
std::string diagnosticField() {
  SQLDiagRec diagnostic;
  diagnostic.set_sqlc(0);
  diagnostic.set_sqlm("ok");
  return delimited(10, diagnostic.SerializeAsString());
}

}  // namespace

// Protobuf's own parser is the measure for the wire format tests: the same crafted bytes go to it
// and to the reader written by hand, and both must accept or refuse them alike and give equal
// results. The item tests compare serialized records, so presence counts as well as value.
class TestPackedRecords : public QObject {
  Q_OBJECT

private slots:
  // QtTest calls this once before the first test, so both types are known to the meta-type system
  // before items hand them out in variants.
  void initTestCase() {
    qRegisterMetaType<Document>();
    qRegisterMetaType<DocumentKey>();
  }
  void listingReadsWhatParsingReads_data();
  void listingReadsWhatParsingReads();
  // Shares the rows of the listing test, so a row added there is tried on the walk as well.
  void replyWalkReadsWhatParsingReads_data() { listingReadsWhatParsingReads_data(); }
  void replyWalkReadsWhatParsingReads();
  void fieldReadsWhatParsingReads_data();
  void fieldReadsWhatParsingReads();
  void typesReadByHand();
  void valueReadEitherForm_data();
  void valueReadEitherForm();
  void readsBackAsPut_data();
  void readsBackAsPut();
  void recordSetAnewIsFound();
  void textChangeKeepsName_data();
  void textChangeKeepsName();
  void poolSharesEqualRests();
};

// The parses column is checked against protobuf before it is used to judge the reader, so a row
// with a wrong expectation fails on its own account.
void TestPackedRecords::listingReadsWhatParsingReads_data() {
  QTest::addColumn<QByteArray>("reply");
  QTest::addColumn<bool>("parses");

  const std::string a = documentField(fullDocument(101, "Alpha"));
  const std::string b = documentField(fullDocument(102, "Beta"));
  const std::string c = documentField(fullDocument(103, std::string("G\xc3\xa4mma", 6)));
  // One record's fields twice over: the second name wins, as in any parse.
  Document renamed;
  renamed.set_document_name("Renamed");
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
  row("unknown fields skipped", tag(99, 0) + "\x05" + a + delimited(98, "xyz") + b, true);
  // The number is that of documents but the value is a varint, so the reader has to match number
  // and wire type together before it takes a field for a record.
  row("record field of another wire type is an unknown field", tag(11, 0) + "\x01" + a, true);
  row("a record's fields given twice", merged, true);
  row("empty record", delimited(11, ""), true);
  row("record longer than the reply", a + tag(11, 2) + "\x40" + "short", false);
  row("length cut off", a + tag(11, 2), false);
  // The record's own length is right; the break lies inside, where a name of 9 bytes has only 2. A
  // listing that kept the record without reading through it would miss this.
  row("record that does not parse", a + delimited(11, tag(13, 2) + "\x09" + "ab"), false);
  row("record with a zero tag", delimited(11, std::string("\x00\x01", 2)), false);
  row("diagnostic that does not parse", delimited(10, tag(11, 2) + "\x7f") + a, false);
  row("stray end of group", a + tag(5, 4), false);
  row("varint cut off", a + tag(12, 0) + "\xff", false);

  // Tags: at most 5 bytes, kept modulo 2^32.
  const std::string id5 = tag(10, 0) + "\x05";
  // The small record used by the rows below: 0x5a 0x02 0x50 0x05, a document of two bytes with id
  // 5.
  const std::string record = tag(11, 2) + length(id5.size()) + id5;
  // The bytes are 0x5a padded with empty continuation bytes, so they still name field 11 of type
  // 2.
  row("tag of 5 bytes", bytes("\xda\x80\x80\x80\x00", 5) + length(id5.size()) + id5, true);
  // The fifth byte is shifted by 28, so 0x10 adds exactly 2^32, which is dropped and leaves 0x5a.
  row("tag of 5 bytes, bits past 32 dropped", bytes("\xda\x80\x80\x80\x10", 5) + length(id5.size()) + id5, true);
  // Of 0x7f only the low four bits stay below 2^32. The tag becomes 0xf000005a: type 2 as before,
  // but another field number, so the contents are skipped.
  row("tag of 5 bytes naming an unknown field", bytes("\xda\x80\x80\x80\x7f", 5) + length(id5.size()) + id5, true);
  row("tag of 6 bytes", bytes("\xda\x80\x80\x80\x80\x00", 6) + length(id5.size()) + id5, false);
  row("tag of 10 bytes", bytes("\xda\x80\x80\x80\x80\x80\x80\x80\x80\x00", 10) + length(id5.size()) + id5, false);
  row("tag of 6 bytes inside a record", documentOf(bytes("\xd0\x80\x80\x80\x80\x00\x05", 7)), false);
  row("tag of 5 bytes inside a record", documentOf(bytes("\xd0\x80\x80\x80\x00\x05", 6)), true);
  // Lengths: at most 5 bytes, below 2^31.
  row("length of 5 bytes", tag(11, 2) + bytes("\x82\x80\x80\x80\x00", 5) + id5, true);
  // The length is 2^32 + 2. Cut to 32 bits it would be 2, just the size of the id that follows, so
  // a reader that checked only after cutting would accept the row.
  row("length of 5 bytes past 2^31, 2 modulo 2^32", tag(11, 2) + bytes("\x82\x80\x80\x80\x10", 5) + id5, false);
  row("length of 5 bytes, fifth byte 0x08", tag(11, 2) + bytes("\x82\x80\x80\x80\x08", 5) + id5, false);
  row("length of 6 bytes", tag(11, 2) + bytes("\x82\x80\x80\x80\x80\x00", 6) + id5, false);
  row("unknown field's length past 2^31, 2 modulo 2^32", tag(99, 2) + bytes("\x82\x80\x80\x80\x10", 5) + "ab" + record,
      false);
  row("name's length of 6 bytes", documentOf(tag(13, 2) + bytes("\x82\x80\x80\x80\x80\x00", 6) + "ab"), false);
  // Skips: never past the end of the reply or of the record that holds them.
  row("unknown field longer than the reply", record + tag(99, 2) + "\x05" + "abc", false);
  // What follows each record would be a field of the reply of its own.
  const std::string next = tag(98, 0) + "\x01";
  // The three bytes of next are exactly what this length of 3 asks for. A reader bounded by the
  // reply instead of the record would swallow them and accept the row.
  row("unknown field longer than its record", documentOf(tag(99, 2) + "\x03") + next, false);
  row("name longer than its record", documentOf(tag(13, 2) + "\x03") + next, false);
  row("descriptor longer than its record", documentOf(tag(20, 2) + "\x03") + next, false);
  row("8 bytes cut off", record + tag(99, 1) + "abcdefg", false);
  row("4 bytes cut off", record + tag(99, 5) + "abc", false);
  // Five bytes stand in the record and next brings the other three, so the eight are there only if
  // the record's end is overlooked.
  row("8 bytes past the record", documentOf(tag(99, 1) + "\x01\x02\x03\x04\x05") + next, false);
  // Varints: at most 10 bytes, the tenth byte's bits past 64 dropped.
  row("varint of 10 bytes", tag(99, 0) + bytes("\x85\x80\x80\x80\x80\x80\x80\x80\x80\x01", 10) + record, true);
  // Nine bytes carry 63 bits, so just the lowest bit of the tenth fits in 64; the others of 0x7f
  // are dropped without an error.
  row("varint of 10 bytes past 2^64", tag(99, 0) + bytes("\x85\x80\x80\x80\x80\x80\x80\x80\x80\x7f", 10) + record,
      true);
  row("varint of 11 bytes", tag(99, 0) + bytes("\x85\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01", 11) + record, false);
  row("id of 10 bytes past 2^64", documentOf(tag(10, 0) + bytes("\x85\x80\x80\x80\x80\x80\x80\x80\x80\x7f", 10)), true);
  row("id of 11 bytes", documentOf(tag(10, 0) + bytes("\x85\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01", 11)), false);
  // Wire types and field numbers.
  row("wire type 6", tag(99, 6) + record, false);
  row("wire type 7", tag(99, 7) + record, false);
  row("wire type 7 inside a record", documentOf(tag(99, 7) + "\x01"), false);
  // The bad type sits in a group that is itself unknown, so skipping a group means checking the
  // tags in it.
  row("wire type 6 inside a group", tag(99, 3) + tag(98, 6) + tag(99, 4) + record, false);
  row("field 0, varint", tag(0, 0) + "\x01" + record, false);
  // The tag byte is 0x02, not zero, yet its field number is 0; testing for a zero tag alone would
  // let it through.
  row("field 0, length-delimited", tag(0, 2) + std::string(1, '\0') + record, false);
  row("field 0 inside a record", documentOf(tag(0, 5) + "abcd"), false);
  row("zero tag of 2 bytes", bytes("\x80\x00", 2) + record, false);
  // Groups: ended by their own end, inside the message that opened them.
  row("group", tag(99, 3) + tag(98, 0) + "\x01" + tag(99, 4) + record, true);
  // Field 20 is the descriptor, but as a group it has another wire type and is skipped as an
  // unknown field, here with four bytes of type 5 inside.
  row("group in a record", documentOf(id5 + tag(20, 3) + tag(98, 5) + "abcd" + tag(20, 4)), true);
  row("group ended by another group's end", tag(99, 3) + tag(98, 4) + record, false);
  row("group never ended", record + tag(99, 3), false);
  // The end tag comes after the record and belongs to the reply, so it cannot close a group opened
  // inside the record.
  row("group ended past its record", documentOf(tag(99, 3)) + tag(99, 4), false);
  row("group ended by a zero tag", tag(99, 3) + std::string(1, '\0') + record, false);
  row("end of group inside a record", documentOf(id5 + tag(5, 4)), false);
  // Recursion: one budget of 100 for the whole reply, each record and group one level.
  row("100 groups", nestedGroups(100) + record, true);
  row("101 groups", nestedGroups(101) + record, false);
  // The record is one level and the 99 groups make it 100, the most allowed; one more fails in the
  // next row.
  row("99 groups in a record", documentOf(id5 + nestedGroups(99)), true);
  row("100 groups in a record", documentOf(id5 + nestedGroups(100)), false);
  // Each record uses up all 100 levels, so this passes only if the levels are given back when a
  // record ends.
  row("99 groups in each of two records", documentOf(nestedGroups(99)) + documentOf(nestedGroups(99)), true);
  // Record, descriptor and 98 groups come to 100. The descriptor has to be entered and counted,
  // not skipped as plain bytes.
  row("98 groups in a record's descriptor", documentOf(field(20, nestedGroups(98))), true);
  row("99 groups in a record's descriptor", documentOf(field(20, nestedGroups(99))), false);
  row("descriptor that does not parse", documentOf(id5 + delimited(20, tag(11, 2) + "\x7f")), false);
  row("unknown group's field longer than its record", documentOf(id5 + tag(99, 3) + tag(11, 2) + "\x7f" + tag(99, 4)),
      false);
  row("descriptor as a group of its fields", documentOf(id5 + tag(20, 3) + tag(10, 0) + "\x01" + tag(20, 4)), true);
}

void TestPackedRecords::listingReadsWhatParsingReads() {
  QFETCH(QByteArray, reply);
  QFETCH(bool, parses);

  SelectDocumentReply parsed;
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
    // A record without an id gives 0 here on both sides; the next line tells that from an id that
    // is 0.
    QCOMPARE(each.id, expected.document_id());
    QCOMPARE(each.hasId, expected.has_document_id());
    QCOMPARE(each.name, QString::fromStdString(expected.document_name()));
    // The listing keeps the record in packed form; unpacking it must give the same bytes as
    // protobuf's own parse.
    QCOMPARE(PackedRecords::unpack<Document>(each.record).SerializeAsString(), expected.SerializeAsString());
  }
}

// The select replies walked record by record (forEachReplyRecord, which the message listing
// and the search results read) on the same crafted replies: the walk fails exactly where the
// parse does, and gives the parse's records in order, each found at bytes that parse to it,
// and its diagnostic.
void TestPackedRecords::replyWalkReadsWhatParsingReads() {
  QFETCH(QByteArray, reply);
  QFETCH(bool, parses);

  const std::string bytes = reply.toStdString();
  SelectDocumentReply parsed;
  QCOMPARE(parsed.ParseFromString(bytes), parses);
  std::vector<std::string> walked;
  // Gathered in a flag because a QVERIFY inside the callback would leave only the callback and let
  // the test go on.
  bool foundAtItsBytes = true;
  SQLDiagRec diagnostic;
  const bool read = forEachReplyRecord<Document>(bytes, &diagnostic, [&](const Document &record, int start, int size) {
    Document again;
    // start and size mark a slice of the reply, which must parse to the very record the callback
    // was given.
    foundAtItsBytes = foundAtItsBytes && again.ParseFromArray(bytes.data() + start, size) &&
                      again.SerializeAsString() == record.SerializeAsString();
    walked.push_back(record.SerializeAsString());
  });
  QCOMPARE(read, parses);
  if (!parses)
    return;
  QVERIFY(foundAtItsBytes);
  QCOMPARE(int(walked.size()), parsed.document_size());
  for (int row = 0; row < parsed.document_size(); ++row)
    QCOMPARE(walked.at(std::size_t(row)), parsed.document(row).SerializeAsString());
  QCOMPARE(diagnostic.SerializeAsString(), parsed.sql_diag_rec().SerializeAsString());
}

// These rows are the bytes of a bare record, without the tag and length it has in a reply.
void TestPackedRecords::fieldReadsWhatParsingReads_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("id");  // -1: none, the bytes do not parse

  const auto row = [](const char *name, const std::string &bytes, int id) {
    QTest::newRow(name) << QByteArray::fromStdString(bytes) << id;
  };
  row("whole record", fullDocument(101, "Alpha").SerializeAsString(), 101);
  // 0x2a is 42. The id follows the descriptor, so the reader cannot count on fields coming in the
  // order of their numbers.
  row("id after the descriptor",
      delimited(20, fullDocument(1, "x").document_security_descriptor().SerializeAsString()) + tag(10, 0) + "\x2a", 42);
  // The bytes parse, so the missing id reads as its default 0 and not as -1.
  row("no id", delimited(13, "Alpha"), 0);
  row("empty record", "", 0);
  row("id given twice: the last wins", tag(10, 0) + "\x01" + tag(10, 0) + "\x02", 2);
  row("id of another wire type is no id", delimited(10, "ab"), 0);
  // The value is 2^32 + 1, which is cut to 1. Unlike a length, an id out of range is not refused.
  row("id wider than 32 bits keeps its low bits", tag(10, 0) + "\x81\x80\x80\x80\x10", 1);
  // The id 42 is already read when the cut name comes. The answer is still no value, so the reader
  // has to go through all the bytes before it gives one.
  row("cut off", tag(10, 0) + "\x2a" + tag(13, 2) + "\x05" + "ab", -1);
  row("id of 10 bytes past 2^64", tag(10, 0) + bytes("\x81\x80\x80\x80\x80\x80\x80\x80\x80\x7f", 10), 1);
  row("id of 11 bytes", tag(10, 0) + bytes("\x81\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01", 11), -1);
  row("tag of 5 bytes", bytes("\xd0\x80\x80\x80\x00\x03", 6), 3);
  row("tag of 6 bytes", bytes("\xd0\x80\x80\x80\x80\x00\x03", 7), -1);
  row("length past 2^31, 2 modulo 2^32", tag(10, 0) + "\x2a" + tag(13, 2) + bytes("\x82\x80\x80\x80\x10", 5) + "ab",
      -1);
  row("unknown field past the end", tag(10, 0) + "\x2a" + tag(99, 2) + "\x03" + "ab", -1);
  row("8 bytes past the end", tag(10, 0) + "\x2a" + tag(99, 1) + "abcdefg", -1);
  row("wire type 6", tag(10, 0) + "\x2a" + tag(99, 6), -1);
  row("wire type 7", tag(10, 0) + "\x2a" + tag(99, 7) + "\x01", -1);
  row("field 0", tag(10, 0) + "\x2a" + tag(0, 0) + "\x01", -1);
  row("end of group alone", tag(10, 0) + "\x2a" + tag(5, 4), -1);
  // Here the record is the outermost message and takes no level, so it may hold 100 nested groups;
  // inside a reply it may hold 99.
  row("100 groups", tag(10, 0) + "\x2a" + nestedGroups(100), 42);
  row("101 groups", tag(10, 0) + "\x2a" + nestedGroups(101), -1);
  row("99 groups in the descriptor", tag(10, 0) + "\x2a" + field(20, nestedGroups(99)), 42);
  row("100 groups in the descriptor", tag(10, 0) + "\x2a" + field(20, nestedGroups(100)), -1);
  row("descriptor that does not parse", tag(10, 0) + "\x2a" + delimited(20, tag(11, 2) + "\x7f"), -1);
}

void TestPackedRecords::fieldReadsWhatParsingReads() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, id);

  const std::optional<std::uint32_t> read =
      PackedRecords::uint32Field<Document>(bytes, Document::kDocumentIdFieldNumber);
  QCOMPARE(read ? int(*read) : -1, id);
  Document parsed;
  const bool parses = parsed.ParseFromArray(bytes.constData(), bytes.size());
  QCOMPARE(read.has_value(), parses);
  if (parses)
    QCOMPARE(*read, parsed.document_id());
}

// The records read by hand are types whose whole parse the reader makes; a required field or
// a packed list would ask more of the bytes.
void TestPackedRecords::typesReadByHand() {
  // Reading by hand is right only while these three keep to the kinds of field the reader knows.
  // The check is on the descriptors, so a schema change that breaks this shows here.
  QVERIFY(WireReader::readsExactly(*SelectDocumentReply::descriptor()));
  QVERIFY(WireReader::readsExactly(*Document::descriptor()));
  QVERIFY(WireReader::readsExactly(*DocumentKey::descriptor()));
  QVERIFY(!WireReader::readsExactly(*vorn::OpenMessageRequest::descriptor()));
  QVERIFY(!WireReader::readsExactly(*AuthenticateUserReply::descriptor()));
}

// What an item gives under the record's role: the record itself from an item that keeps it
// in its data, and the same whole record from a packed item, made from the record or listed.
void TestPackedRecords::valueReadEitherForm_data() {
  QTest::addColumn<QString>("form");  // "record", "packed", "listed" or the value an item holds
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<bool>("holdsRecord");

  QTest::newRow("the record") << "record" << QVariant() << true;
  QTest::newRow("packed") << "packed" << QVariant() << true;
  QTest::newRow("listed") << "listed" << QVariant() << true;
  // The number equals the record's id, so a reader that took a bare integer for an id would be
  // found out.
  QTest::newRow("another type") << "value" << QVariant(101) << false;
  QTest::newRow("nothing") << "value" << QVariant() << false;
}

void TestPackedRecords::valueReadEitherForm() {
  QFETCH(QString, form);
  QFETCH(QVariant, value);
  QFETCH(bool, holdsRecord);

  Document record = fullDocument(101, "Alpha");
  std::unique_ptr<QListWidgetItem> item;
  if (form == QLatin1String("packed")) {
    item.reset(new PackedListItem<Document>(QIcon(), DocumentItemType, DocumentDataRole, record, nullptr));
  } else if (form == QLatin1String("listed")) {
    item.reset(listed(record));
  } else {
    // An ordinary item, which keeps under the role whatever variant it is given: the record, the
    // number or nothing.
    item.reset(new QListWidgetItem(QStringLiteral("Alpha"), nullptr, DocumentItemType));
    item->setData(DocumentDataRole, form == QLatin1String("record") ? QVariant::fromValue(record) : value);
  }
  QVERIFY(item);
  const QVariant held = item->data(DocumentDataRole);
  // A variant that holds no record converts to a default Document, which serializes to an empty
  // string.
  const std::string expected = holdsRecord ? record.SerializeAsString() : std::string();
  // Read as any reader of item data reads it, without knowing how the item keeps it.
  QCOMPARE(qvariant_cast<Document>(held).SerializeAsString(), expected);
  QCOMPARE(PackedRecords::recordOf<Document>(held).SerializeAsString(), expected);
  const auto folder = PackedRecords::uint32FieldIn(held, &Document::document_folder_id);
  QCOMPARE(folder, holdsRecord ? std::optional<std::uint32_t>(31) : std::nullopt);
  QCOMPARE(ListItemRecords::recordId(item.get()), holdsRecord ? std::optional<std::uint32_t>(101) : std::nullopt);
}

void TestPackedRecords::readsBackAsPut_data() {
  QTest::addColumn<QString>("form");  // "key", "document" or "listed" (a document of a listing)
  QTest::addColumn<qint64>("id");     // -1: none
  QTest::addColumn<bool>("hasName");
  QTest::addColumn<QByteArray>("name");
  // Seven cases for each of three ways of making an item, 21 rows. The listed form also sends each
  // name through a serialized reply.
  for (const char *form : {"document", "key", "listed"}) {
    QTest::addRow("%s, whole", form) << form << qint64(1010) << true << QByteArray("Document 1");
    QTest::addRow("%s, id 0", form) << form << qint64(0) << true << QByteArray("Plan");
    QTest::addRow("%s, no id", form) << form << qint64(-1) << true << QByteArray("Plan");
    QTest::addRow("%s, no name", form) << form << qint64(1010) << false << QByteArray();
    QTest::addRow("%s, empty name", form) << form << qint64(1010) << true << QByteArray("");
    QTest::addRow("%s, name past 15 bytes", form)
        << form << qint64(1010) << true << QByteArray("Quarterly figures, Z\xc3\xbcrich");
    // Bytes that are not UTF-8 do not survive the text: the record keeps its own.
    QTest::addRow("%s, name not UTF-8", form) << form << qint64(1010) << true << QByteArray("Plan \xff\xfe");
  }
}

void TestPackedRecords::readsBackAsPut() {
  QFETCH(QString, form);
  QFETCH(qint64, id);
  QFETCH(bool, hasName);
  QFETCH(QByteArray, name);
  const std::optional<std::string> text = hasName ? std::optional<std::string>(name.toStdString()) : std::nullopt;

  const bool key = form == QLatin1String("key");
  std::string put;
  QString shown;
  std::unique_ptr<QListWidgetItem> item;
  if (key) {
    DocumentKey record = documentKey(id, text);
    put = record.SerializeAsString();
    item.reset(packed(record));
    // The record handed in is left as it was.
    QCOMPARE(record.SerializeAsString(), put);
    shown = QString::fromStdString(record.document_key_document_name());
  } else {
    Document record = document(id, text);
    put = record.SerializeAsString();
    item.reset(form == QLatin1String("listed") ? listed(record) : packed(record));
    QVERIFY(item);
    QCOMPARE(record.SerializeAsString(), put);
    shown = QString::fromStdString(record.document_name());
  }
  // The record type is a template argument and so fixed at compile time; the choice by key is made
  // here once for the item and its copy.
  const auto got = [key](const QListWidgetItem *each) {
    return QByteArray::fromStdString(key ? readBack<DocumentKey>(each).SerializeAsString()
                                         : readBack<Document>(each).SerializeAsString());
  };
  QCOMPARE(got(item.get()), QByteArray::fromStdString(put));
  // The text may have lost bytes that are not UTF-8, which is why the record is compared on its
  // own above.
  QCOMPARE(item->text(), shown);
  const std::optional<std::uint32_t> found = ListItemRecords::recordId(item.get());
  QCOMPARE(found.has_value(), id >= 0);
  QCOMPARE(qint64(found.value_or(0)), std::max<qint64>(id, 0));
  // A copy reads back the same and is found by the same id.
  std::unique_ptr<QListWidgetItem> copy(item->clone());
  QCOMPARE(copy->text(), shown);
  QCOMPARE(got(copy.get()), QByteArray::fromStdString(put));
  QCOMPARE(ListItemRecords::recordId(copy.get()), found);
}

void TestPackedRecords::recordSetAnewIsFound() {
  QListWidget list;
  list.setSortingEnabled(true);
  auto *index = new RecordItemIndex(&list);
  RecordPool pool;
  for (int id : {7, 8, 9}) {
    DocumentKey key = documentKey(id, "Key " + std::to_string(id));
    list.addItem(packed(key, &pool));
  }
  QListWidgetItem *item = index->item(DocumentKeyItemType, 8);
  QVERIFY(item != nullptr);
  QCOMPARE(item->text(), QStringLiteral("Key 8"));

  // The key as the server updated it: opened, and under another id.
  DocumentKey updated = documentKey(80, "Key 8");
  updated.set_document_key_properties(0);
  // The id goes from 8 to 80 on an item already in the list, so the index has to drop the old id
  // and give the same item for the new one.
  item->setData(DocumentKeyDataRole, QVariant::fromValue(updated));
  QCOMPARE(readBack<DocumentKey>(item).SerializeAsString(), updated.SerializeAsString());
  QCOMPARE(index->item(DocumentKeyItemType, 80), item);
  QVERIFY(index->item(DocumentKeyItemType, 8) == nullptr);

  // A value of another kind leaves the record.
  item->setData(DocumentKeyDataRole, QVariant::fromValue(document(5, "Other")));
  QCOMPARE(readBack<DocumentKey>(item).SerializeAsString(), updated.SerializeAsString());
  item->setData(DocumentKeyDataRole, QVariant(PackedRecords::pack(updated)));
  QCOMPARE(readBack<DocumentKey>(item).SerializeAsString(), updated.SerializeAsString());
}

void TestPackedRecords::textChangeKeepsName_data() {
  QTest::addColumn<bool>("fromListing");
  QTest::newRow("packed") << false;
  QTest::newRow("listed") << true;
}

void TestPackedRecords::textChangeKeepsName() {
  QFETCH(bool, fromListing);
  Document record = document(3, "Minutes");
  std::unique_ptr<QListWidgetItem> item(fromListing ? listed(record) : packed(record));
  QVERIFY(item);
  // Text and record part ways here: the text alone is changed, so the record keeps the name
  // Minutes.
  item->setText(QStringLiteral("Renamed"));
  QCOMPARE(item->text(), QStringLiteral("Renamed"));
  QCOMPARE(readBack<Document>(item.get()).SerializeAsString(), record.SerializeAsString());
  // The copy is made while the two differ and has to carry both, the new text and the old name.
  std::unique_ptr<QListWidgetItem> copy(item->clone());
  QCOMPARE(copy->text(), QStringLiteral("Renamed"));
  QCOMPARE(readBack<Document>(copy.get()).SerializeAsString(), record.SerializeAsString());
  QCOMPARE(ListItemRecords::recordId(copy.get()), std::optional<std::uint32_t>(3));

  // Renamed as the document browser renames: the record first, then the text.
  Document renamed = record;
  renamed.set_document_name("Renamed twice");
  item->setData(DocumentDataRole, QVariant::fromValue(renamed));
  item->setText(QStringLiteral("Renamed twice"));
  QCOMPARE(readBack<Document>(item.get()).SerializeAsString(), renamed.SerializeAsString());
}

void TestPackedRecords::poolSharesEqualRests() {
  RecordPool pool;
  const QByteArray first = pool.shared(QByteArray("rest of a record"));
  const QByteArray same = pool.shared(QByteArray("rest of a record"));
  const QByteArray other = pool.shared(QByteArray("rest of another"));
  QCOMPARE(same, first);
  QCOMPARE(same.constData(), first.constData());
  // Compares addresses while both arrays are alive, so different rests must not end up in one
  // buffer.
  QVERIFY(other.constData() != first.constData());
}

// Supplies the application object that the list widgets need; initTestCase then runs ahead of the
// tests.
QTEST_MAIN(TestPackedRecords)
#include "tst_packedrecords.moc"
