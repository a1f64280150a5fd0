// The wire schema as compiled into the program: file set, packages, the selector mirror
// rule, and the byte-level behaviour the server and the windows rely on.
#include "tests/testsupport/testsupport.h"

#include "authenticateuserreply.pb.h"
#include "message.pb.h"
#include "openmessagerequest.pb.h"
#include "sqldiagrec.pb.h"
#include "core/wireformat.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>
#include <google/protobuf/wire_format_lite.h>

#include <ace/Log_Msg.h>
#include <ace/Log_Msg_Callback.h>
#include <ace/Log_Record.h>

#include <QDir>
#include <QSet>
#include <QtTest>

#include <memory>

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::MessageFactory;

namespace {

// Reads the directory at run time, so a new schema file joins the checks without being listed
// here. A wrong directory gives an empty list, over which the loops would pass without checking
// anything; the file count in everyFileIsGenerated() guards against that.
QStringList schemaFileNames() {
  return QDir(QStringLiteral(SCHEMA_DIR)).entryList({QStringLiteral("*.proto")}, QDir::Files, QDir::Name);
}

// Gives null when no generated code for that name is linked in. Files are registered under their
// bare names, without a directory.
const FileDescriptor *generatedFile(const QString &name) {
  return DescriptorPool::generated_pool()->FindFileByName(name.toStdString());
}

// Every message type of the schema, nested ones excluded (the schema has none).
QList<const Descriptor *> allMessages() {
  QList<const Descriptor *> messages;
  for (const QString &name : schemaFileNames()) {
    const FileDescriptor *file = generatedFile(name);
    // A file that isn't compiled in is skipped here; everyFileIsGenerated() is the test that
    // reports it by name.
    for (int i = 0; file && i < file->message_type_count(); ++i)
      messages << file->message_type(i);
  }
  return messages;
}

// The factory keeps the prototype, and New() makes a separate message that the caller owns. The
// type must come from the generated pool, as those from allMessages() do.
std::unique_ptr<Message> newMessage(const Descriptor *type) {
  return std::unique_ptr<Message>(MessageFactory::generated_factory()->GetPrototype(type)->New());
}

// Holds only what a selector shares with its record. Types are left out because a selector has a
// text field where the record may have a number.
struct FieldShape {
  std::string name;
  int number;
  bool operator==(const FieldShape &other) const { return name == other.name && number == other.number; }
};

// Fields come in declaration order, and the comparisons built on this list depend on that order.
QList<FieldShape> shapeOf(const Descriptor *type) {
  QList<FieldShape> fields;
  for (int i = 0; i < type->field_count(); ++i)
    fields.append({type->field(i)->name(), type->field(i)->number()});
  return fields;
}

// Turns the list into text such as "active=10 ", so that a failed comparison prints the differing
// fields instead of only saying that the lists differ.
QByteArray describe(const QList<FieldShape> &fields) {
  QByteArray text;
  for (const FieldShape &field : fields)
    text += QByteArray::fromStdString(field.name) + '=' + QByteArray::number(field.number) + ' ';
  return text;
}

// A varint in bytes, as written on the wire.
std::string varint(std::uint64_t value) {
  std::string bytes;
  google::protobuf::io::StringOutputStream stream(&bytes);
  {
    // The inner scope matters: the stream grabs spare room in the string and gives the unused part
    // back only when it is destroyed. Returning before that would leave surplus bytes at the end.
    // As an example, 200 is 1 * 128 + 72, so it becomes C8 01.
    google::protobuf::io::CodedOutputStream out(&stream);
    out.WriteVarint64(value);
  }
  return bytes;
}

// Collects what reaches the program's log.
class LogCapture : public ACE_Log_Msg_Callback {
public:
  LogCapture() {
    ACE_Log_Msg *log = ACE_Log_Msg::instance();
    // Must be read before the changes below, or the destructor would restore the altered flags.
    m_previousFlags = log->flags();
    log->msg_callback(this);
    log->set_flags(ACE_Log_Msg::MSG_CALLBACK);
    // Captured lines would otherwise also be printed to standard error.
    log->clr_flags(ACE_Log_Msg::STDERR);
  }
  ~LogCapture() override {
    ACE_Log_Msg *log = ACE_Log_Msg::instance();
    // The log holds a plain pointer to this object, so it has to be detached before the object
    // goes away.
    log->msg_callback(nullptr);
    log->clr_flags(ACE_Log_Msg::MSG_CALLBACK);
    // set_flags() only adds bits. MSG_CALLBACK is therefore cleared first, and comes back here
    // only if it was set before the capture.
    log->set_flags(m_previousFlags);
  }
  void log(ACE_Log_Record &record) override { lines << QString::fromLocal8Bit(record.msg_data()); }
  QStringList lines;

private:
  unsigned long m_previousFlags;
};

}  // namespace

// Most tests walk the compiled-in descriptors instead of naming types, so they also cover files
// added later. The fixed totals, 128 files and 16 selectors, must then be brought up to date by
// hand.
class TestSchema : public QObject {
  Q_OBJECT

private slots:
  void everyFileIsGenerated();
  void packageIsVornOnExactlySeventeenFiles();
  void selectorsMirrorTheirRecords_data();
  void selectorsMirrorTheirRecords();
  void fieldRules();
  void emptyMessagesRoundTrip();
  void sqlcIsZigZagEncoded();
  void ekeyParsesUnpackedAndWritesPacked();
  void unknownFieldsSurviveRoundTrip();
  void unknownEnumerationValueSurvivesRoundTrip();
  void incompleteOpenMessageRequestIsNotSerialised();
  void libraryDiagnosticsGoToTheLog();
};

void TestSchema::everyFileIsGenerated() {
  const QStringList names = schemaFileNames();
  // Catches a file added or dropped, and also an empty listing that would let the loop below pass.
  QCOMPARE(names.size(), 128);
  for (const QString &name : names) {
    const FileDescriptor *file = generatedFile(name);
    QVERIFY2(file, qPrintable(name));
    // Later tests rest on proto2 behaviour: required fields, and undeclared enumeration values
    // that count as not set.
    QCOMPARE(file->syntax(), FileDescriptor::SYNTAX_PROTO2);
    // Has to come before message_type(0) is read, which is out of range for a file without
    // messages.
    QVERIFY2(file->message_type_count() >= 1, qPrintable(name));
    // A file is named after its main message.
    QCOMPARE(QString::fromStdString(file->message_type(0)->name()).toLower() + QStringLiteral(".proto"), name);
    // Imports by bare file name.
    for (int i = 0; i < file->dependency_count(); ++i)
      QVERIFY2(!QString::fromStdString(file->dependency(i)->name()).contains('/'), qPrintable(name));
  }
}

void TestSchema::packageIsVornOnExactlySeventeenFiles() {
  const QSet<QString> expected = {"message.proto",
                                  "messages.proto",
                                  "deletemessagerequest.proto",
                                  "deletemessagereply.proto",
                                  "insertmessagerequest.proto",
                                  "insertmessagereply.proto",
                                  "selectmessagerequest.proto",
                                  "selectmessagereply.proto",
                                  "selectmessagechainreply.proto",
                                  "updatemessagerequest.proto",
                                  "updatemessagereply.proto",
                                  "openmessagerequest.proto",
                                  "logeventcopymessagetoclipboardrequest.proto",
                                  "logeventexportmessagetopdffilerequest.proto",
                                  "logeventexportmessagetotextfilerequest.proto",
                                  "logeventpastemessagefromclipboardrequest.proto",
                                  "logeventprintmessagerequest.proto"};
  QSet<QString> actual;
  for (const QString &name : schemaFileNames()) {
    const std::string &package = generatedFile(name)->package();
    // A third package name fails here with the file's name; the set comparison at the end catches
    // a file that moved between the two allowed ones.
    QVERIFY2(package.empty() || package == "vorn", qPrintable(name));
    if (package == "vorn")
      actual.insert(name);
  }
  QCOMPARE(actual, expected);
}

void TestSchema::selectorsMirrorTheirRecords_data() {
  QTest::addColumn<QString>("selector");
  int selectors = 0;
  for (const Descriptor *type : allMessages()) {
    // The full name carries the package, as in "vorn.MessageColumns", and the test needs it in
    // that form to look the type up again.
    const QString name = QString::fromStdString(type->full_name());
    if (name.endsWith(QLatin1String("Columns"))) {
      QTest::newRow(qPrintable(name)) << name;
      ++selectors;
    }
  }
  // A selector renamed away from the suffix would get no row and so escape the test unnoticed. The
  // count makes that visible.
  QCOMPARE(selectors, 16);
}

void TestSchema::selectorsMirrorTheirRecords() {
  QFETCH(QString, selector);
  const Descriptor *columns = DescriptorPool::generated_pool()->FindMessageTypeByName(selector.toStdString());
  QVERIFY(columns);
  // Cutting the seven characters of the suffix turns "vorn.MessageColumns" into "vorn.Message",
  // which stays in the same package.
  const std::string recordName = selector.chopped(int(strlen("Columns"))).toStdString();
  const Descriptor *record = DescriptorPool::generated_pool()->FindMessageTypeByName(recordName);
  QVERIFY2(record, recordName.c_str());
  QCOMPARE(record->file(), columns->file());

  // The record's fields under the same names and numbers, but for three known departures.
  QList<FieldShape> expected = shapeOf(record);
  if (recordName == "Group") {
    for (FieldShape &field : expected)
      if (field.name == "group_security_descriptor") {
        // The selector has this field at 15 where the record has it at 14. Checking the record's
        // number first keeps the exception from hiding a later change to it.
        QCOMPARE(field.number, 14);
        field.number = 15;
      }
  } else if (recordName == "vorn.Message") {
    // The selector stops at field 27, so the record's higher fields are taken out of the
    // expectation.
    expected.erase(std::remove_if(expected.begin(), expected.end(), [](const FieldShape &f) { return f.number > 27; }),
                   expected.end());
    // Pins the record's last field at 29. A field added after it fails here, instead of being
    // silently dropped by the filter above.
    QCOMPARE(record->field(record->field_count() - 1)->number(), 29);
  } else if (recordName == "SecurityDescriptor") {
    // The selector has no session_date, and the fields after it close the gap: each has a number
    // one lower than in the record, while those before it keep theirs.
    bool afterSessionDate = false;
    QList<FieldShape> shifted;
    for (const FieldShape &field : expected) {
      if (field.name == "session_date") {
        afterSessionDate = true;
        continue;
      }
      shifted.append({field.name, afterSessionDate ? field.number - 1 : field.number});
    }
    expected = shifted;
  }
  QCOMPARE(describe(shapeOf(columns)), describe(expected));

  // Every selector field is an optional text, but the embedded descriptor's selector.
  for (int i = 0; i < columns->field_count(); ++i) {
    const FieldDescriptor *field = columns->field(i);
    QCOMPARE(field->label(), FieldDescriptor::LABEL_OPTIONAL);
    // The comparison above has already shown that each selector name exists in the record, so this
    // lookup finds a field. The order of the two checks must stay.
    const FieldDescriptor *counterpart = record->FindFieldByName(field->name());
    if (counterpart->type() == FieldDescriptor::TYPE_MESSAGE) {
      QCOMPARE(QString::fromStdString(counterpart->message_type()->full_name()), QStringLiteral("SecurityDescriptor"));
      QCOMPARE(QString::fromStdString(field->message_type()->full_name()), QStringLiteral("SecurityDescriptorColumns"));
    } else {
      QCOMPARE(field->type(), FieldDescriptor::TYPE_STRING);
    }
  }
}

void TestSchema::fieldRules() {
  // The two counters complement the name checks in the loop. Those checks reject a second required
  // or packed field, while the totals notice if the single expected one disappears.
  int required = 0;
  int packed = 0;
  for (const Descriptor *type : allMessages()) {
    // allMessages() visits top-level types only, so fields of a nested type would slip past all
    // the rules below.
    QVERIFY2(type->nested_type_count() == 0, type->full_name().c_str());
    QVERIFY2(type->oneof_decl_count() == 0, type->full_name().c_str());
    int previous = 0;
    for (int i = 0; i < type->field_count(); ++i) {
      const FieldDescriptor *field = type->field(i);
      const std::string where = field->full_name();
      // Strictly rising numbers also rule out a mismatch between declaration order and the order
      // in which fields are written.
      QVERIFY2(field->number() > previous, where.c_str());  // declaration order
      QVERIFY2(field->number() >= 10, where.c_str());
      QVERIFY2(!field->has_default_value(), where.c_str());
      previous = field->number();
      if (field->is_required()) {
        ++required;
        QCOMPARE(QString::fromStdString(where), QStringLiteral("vorn.OpenMessageRequest.message"));
      }
      if (field->is_packed()) {
        ++packed;
        QCOMPARE(QString::fromStdString(where), QStringLiteral("AuthenticateUserReply.ekey"));
      }
      // A list of permitted types: anything else, such as a bool, a 64-bit number or bytes, ends
      // in the default branch and fails with the field's name.
      switch (field->type()) {
      case FieldDescriptor::TYPE_STRING:
      case FieldDescriptor::TYPE_UINT32:
      case FieldDescriptor::TYPE_MESSAGE:
      case FieldDescriptor::TYPE_ENUM:
        break;
      case FieldDescriptor::TYPE_SINT32:
        QCOMPARE(QString::fromStdString(where), QStringLiteral("SQLDiagRec.sqlc"));
        break;
      default:
        QFAIL(where.c_str());
      }
    }
  }
  QCOMPARE(required, 1);
  QCOMPARE(packed, 1);
}

void TestSchema::emptyMessagesRoundTrip() {
  // Every message but one is complete when empty: it serialises to nothing and parses
  // back from nothing. The one with a required field refuses both.
  for (const Descriptor *type : allMessages()) {
    const std::unique_ptr<Message> message = newMessage(type);
    const bool complete = type->full_name() != "vorn.OpenMessageRequest";
    // Empty input is well formed for any type, but parsing also reports failure when a required
    // field is missing.
    QVERIFY2(message->ParseFromString(std::string()) == complete, type->full_name().c_str());
    // The old content shows that serializeMessage() empties its output in both cases, so a refused
    // message leaves no stale bytes behind.
    std::string bytes = "stale";
    QVERIFY2(serializeMessage(*message, bytes) == complete, type->full_name().c_str());
    QVERIFY(bytes.empty());
  }
}

void TestSchema::sqlcIsZigZagEncoded() {
  SQLDiagRec diagnostic;
  // ZigZag maps -532 to 2 * 532 - 1 = 1063 = 8 * 128 + 39, written as A7 08. The tag 50 is field
  // 10 as a varint. A plain int32 would need ten bytes for a negative number.
  diagnostic.set_sqlc(-532);
  std::string bytes;
  QVERIFY(serializeMessage(diagnostic, bytes));
  QCOMPARE(testsupport::hex(bytes), QByteArray("50A708"));
  SQLDiagRec parsed;
  QVERIFY(parsed.ParseFromString(bytes));
  QCOMPARE(parsed.sqlc(), -532);
}

void TestSchema::ekeyParsesUnpackedAndWritesPacked() {
  // Field 30, one varint tag per element: (30 << 3) | 0 = 240 = F0 01.
  std::string unpacked;
  // Gives F0 01 01, F0 01 C8 01 and F0 01 03. The 200 is there because it takes two bytes, which
  // makes the packed length differ from the element count.
  for (std::uint32_t element : {1u, 200u, 3u})
    unpacked += std::string("\xF0\x01", 2) + varint(element);
  AuthenticateUserReply reply;
  QVERIFY(reply.ParseFromString(unpacked));
  QCOMPARE(reply.ekey_size(), 3);
  QCOMPARE(reply.ekey(1), 200u);

  std::string packed;
  QVERIFY(serializeMessage(reply, packed));
  // Field 30 length-delimited: (30 << 3) | 2 = 242 = F2 01, then 4 bytes: 01 C8 01 03.
  QCOMPARE(testsupport::hex(packed), QByteArray("F2010401C80103"));
}

void TestSchema::unknownFieldsSurviveRoundTrip() {
  // Field 99 (varint 7) and field 98 (text "x") are unknown to a security descriptor.
  const std::string bytes = testsupport::fromHex("5001"
                                                 "981807"
                                                 "920601"
                                                 "78");
  SecurityDescriptor descriptor;
  QVERIFY(descriptor.ParseFromString(bytes));
  QCOMPARE(descriptor.active(), 1u);
  std::string again;
  QVERIFY(serializeMessage(descriptor, again));
  QCOMPARE(testsupport::hex(again), testsupport::hex(bytes));
}

void TestSchema::unknownEnumerationValueSurvivesRoundTrip() {
  // message_parent_relation (17) = 7: tag (17 << 3) = 136 = 88 01.
  const std::string bytes = testsupport::fromHex("880107");
  vorn::Message message;
  QVERIFY(message.ParseFromString(bytes));
  // 7 isn't a declared value, so proto2 keeps it among the unknown fields: the field counts as
  // unset and its getter falls back to the default. Code that reads only the getter can't tell
  // this from a missing field.
  QVERIFY(!message.has_message_parent_relation());
  QCOMPARE(message.message_parent_relation(), vorn::Message::PARENT_RELATION_DEFAULT);
  std::string again;
  QVERIFY(serializeMessage(message, again));
  QCOMPARE(testsupport::hex(again), QByteArray("880107"));
}

void TestSchema::incompleteOpenMessageRequestIsNotSerialised() {
  vorn::OpenMessageRequest request;
  std::string bytes;
  QVERIFY(!serializeMessage(request, bytes));
  QVERIFY(bytes.empty());

  // mutable_message() creates the required part and marks it present, which is what makes the
  // request complete. The id serves to show that the content survives.
  request.mutable_message()->set_message_id(5);
  QVERIFY(serializeMessage(request, bytes));
  vorn::OpenMessageRequest parsed;
  QVERIFY(parsed.ParseFromString(bytes));
  QCOMPARE(parsed.message().message_id(), 5u);
}

void TestSchema::libraryDiagnosticsGoToTheLog() {
  // Without this handler protobuf prints its warnings to standard error itself, and the capture
  // below would stay empty.
  installProtobufLogHandler();
  LogCapture capture;
  // The text is an argument of the log's format, never the format itself.
  GOOGLE_LOG(WARNING) << "probe %s%n";
  QCOMPARE(capture.lines.size(), 1);
  // Used as a format, the text would have its %s and %n expanded. Looking for it inside the line
  // leaves room for whatever the handler puts around it.
  QVERIFY2(capture.lines.first().contains(QLatin1String("probe %s%n")), qPrintable(capture.lines.first()));
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
