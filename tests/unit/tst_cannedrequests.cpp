// The default message descriptor and the ready-made select requests.
#include "tests/testsupport/testsupport.h"

#include "core/cannedrequests.h"
#include "requestfields.h"
#include "core/wireformat.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/reflection.h>

#include <QtTest>

#include <stdexcept>

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

namespace {

// Keeps order, duplicates and empty strings. A field with no elements gives an empty list, which
// differs from a list holding one empty string; emptyArgumentsGiveEmptyElements depends on that
// difference.
QStringList asList(const google::protobuf::RepeatedPtrField<std::string> &texts) {
  QStringList list;
  for (const std::string &text : texts)
    list << QString::fromStdString(text);
  return list;
}

// A template, because each builder returns its own request type and the accessors used here are
// generated separately for each. A failed check returns from this helper only: the test is marked
// as failed, but the caller carries on to its column comparison.
template <typename Request>
void checkClauses(const Request &request, const QString &where, const QString &orderBy, const QString &table) {
  // Comparing whole lists checks the count as well as the text: a second table name or clause
  // would fail.
  QCOMPARE(asList(request.table_name()), QStringList{table});
  QCOMPARE(asList(request.sql_clauses().where_clause()), QStringList{where});
  QCOMPARE(asList(request.sql_clauses().order_by_clause()), QStringList{orderBy});
  QCOMPARE(request.sql_clauses().group_by_clause_size(), 0);
  QCOMPARE(request.sql_clauses().having_clause_size(), 0);
  QVERIFY(!request.sql_clauses().has_for_clause());
  QVERIFY(!request.sql_clauses().has_common_table_expression_clause());
  // Nothing beyond the table, the selector and the clauses.
  std::vector<const FieldDescriptor *> present;
  // ListFields reports only fields that are set, so those a builder leaves alone do not appear.
  // The limit below goes by field number, and a failure prints the full name of the field that
  // broke it.
  request.GetReflection()->ListFields(request, &present);
  for (const FieldDescriptor *field : present)
    QVERIFY2(field->number() <= 12, field->full_name().c_str());
}

}  // namespace

// Checks the ready-made requests in two ways: through the generated accessors for known values,
// and through protobuf reflection for the set of fields present, so that a field set by mistake is
// found too. The select builders share one data-driven test, in which setFields flattens the
// requested columns into "name=text" entries for comparison with a row's list. Separate tests
// cover empty arguments, the order of fields on the wire and the choice of descriptor columns by
// name. The tests keep no state in the class and can run in any order.
class TestCannedRequests : public QObject {
  Q_OBJECT

private slots:
  void defaultSecurityDescriptorContent();
  void insertMessageRequestsAreIndependent();
  void selectBuilders_data();
  void selectBuilders();
  void emptyArgumentsGiveEmptyElements();
  void userColumnsAreWrittenInNumberOrder();
  void descriptorAttributesByName();
};

void TestCannedRequests::defaultSecurityDescriptorContent() {
  const SecurityDescriptor &descriptor = defaultSecurityDescriptor();
  QCOMPARE(descriptor.permissions(), 775u);
  QCOMPARE(descriptor.active(), 1u);

  // Being set and having a non-zero value are different things here: several of these fields are
  // set to zero or to an empty string, and a check of values alone would not notice if one were
  // left out.
  std::vector<const FieldDescriptor *> present;
  descriptor.GetReflection()->ListFields(descriptor, &present);
  QStringList names;
  for (const FieldDescriptor *field : present)
    names << QString::fromStdString(field->name());
  // ListFields orders by field number, not by the order in which the fields were set, so this list
  // has to follow the numbering.
  QCOMPARE(names, (QStringList{"active", "active_from", "active_to", "audits", "password", "permissions",
                               "session_duration", "expiration_date", "expiration_action"}));
  QCOMPARE(descriptor.active_from(), std::string("00:00:00"));
  QCOMPARE(descriptor.active_to(), std::string("00:00:00"));
  QCOMPARE(descriptor.expiration_date(), std::string("9999-12-31 00:00:00.000000000000"));
  // Empty but present, as the list of names above shows.
  QVERIFY(descriptor.password().empty());
  // One sum covers three fields that must be zero; a failure does not tell which of them was not.
  QCOMPARE(descriptor.audits() + descriptor.session_duration() + descriptor.expiration_action(), 0u);
}

void TestCannedRequests::insertMessageRequestsAreIndependent() {
  // Not const, because this request is altered at the end to show that the other one stays as it
  // was.
  vorn::InsertMessageRequest first = makeInsertMessageRequest();
  const vorn::InsertMessageRequest second = makeInsertMessageRequest();

  std::vector<const FieldDescriptor *> present;
  first.message().GetReflection()->ListFields(first.message(), &present);
  QStringList names;
  for (const FieldDescriptor *field : present)
    names << QString::fromStdString(field->name());
  // Only these three are filled in beforehand; whatever else a message needs is left to the
  // caller.
  QCOMPARE(names, (QStringList{"message_body", "message_body_format", "message_security_descriptor"}));
  // The body is set although it is empty, since its name is in the list above.
  QVERIFY(first.message().message_body().empty());

  // Comparing serialized bytes covers every field of the descriptor at once, including which ones
  // are present. It has to come before the change below, after which the first request differs on
  // purpose.
  std::string a, b, defaults;
  QVERIFY(serializeMessage(first.message().message_security_descriptor(), a));
  QVERIFY(serializeMessage(second.message().message_security_descriptor(), b));
  QVERIFY(serializeMessage(defaultSecurityDescriptor(), defaults));
  QCOMPARE(a, b);
  QCOMPARE(a, defaults);

  // Were the descriptor shared between requests, or with the default, this 1 would show up in the
  // two checks that follow.
  first.mutable_message()->mutable_message_security_descriptor()->set_permissions(1);
  QCOMPARE(second.message().message_security_descriptor().permissions(), 775u);
  QCOMPARE(defaultSecurityDescriptor().permissions(), 775u);
}

// Each entry reads "field of the columns message=text it asks for". The single dot on the left
// comes from setFields, which joins a nested message's name to its field; the double dot on the
// right is part of the requested text itself.
void TestCannedRequests::selectBuilders_data() {
  QTest::addColumn<QString>("builder");
  QTest::addColumn<QStringList>("columns");

  // The descriptor part asks for active_region but not for audits or expiration_action. The last
  // five entries take their text from the document's own columns, for example document_name for
  // document_key_document_name, while the revision keeps its longer name.
  QTest::newRow("document key")
      << "documentkey"
      << QStringList{
             "document_key_document_id=document_key_document_id",
             "document_key_user_id=document_key_user_id",
             "document_key_properties=document_key_properties",
             "document_key_security_descriptor.active=document_key_security_descriptor..active",
             "document_key_security_descriptor.active_region=document_key_security_descriptor..active_region",
             "document_key_security_descriptor.active_from=document_key_security_descriptor..active_from",
             "document_key_security_descriptor.active_to=document_key_security_descriptor..active_to",
             "document_key_security_descriptor.password=document_key_security_descriptor..password",
             "document_key_security_descriptor.permissions=document_key_security_descriptor..permissions",
             "document_key_security_descriptor.session_duration=document_key_security_descriptor..session_duration",
             "document_key_security_descriptor.expiration_date=document_key_security_descriptor..expiration_date",
             "document_key_document_revision=document_key_document_revision",
             "document_key_document_name=document_name",
             "document_key_document_description=document_description",
             "document_key_document_properties=document_properties",
             "document_key_document_creation_date=document_creation_date",
             "document_key_document_modification_date=document_modification_date"};
  // Unlike the document key, this one asks for expiration_action and not for active_region; audits
  // is left out in both.
  QTest::newRow("document")
      << "document"
      << QStringList{"document_id=document_id",
                     "document_user_id=document_user_id",
                     "document_folder_id=document_folder_id",
                     "document_name=document_name",
                     "document_description=document_description",
                     "document_properties=document_properties",
                     "document_creation_date=document_creation_date",
                     "document_modification_date=document_modification_date",
                     "document_security_descriptor.active=document_security_descriptor..active",
                     "document_security_descriptor.active_from=document_security_descriptor..active_from",
                     "document_security_descriptor.active_to=document_security_descriptor..active_to",
                     "document_security_descriptor.password=document_security_descriptor..password",
                     "document_security_descriptor.permissions=document_security_descriptor..permissions",
                     "document_security_descriptor.session_duration=document_security_descriptor..session_duration",
                     "document_security_descriptor.expiration_date=document_security_descriptor..expiration_date",
                     "document_security_descriptor.expiration_action=document_security_descriptor..expiration_action"};
  // No descriptor columns at all. The five entries here are also the count that
  // emptyArgumentsGiveEmptyElements expects.
  QTest::newRow("folder") << "folder"
                          << QStringList{"folder_id=folder_id", "folder_user_id=folder_user_id",
                                         "folder_parent_id=folder_parent_id", "folder_name=folder_name",
                                         "folder_description=folder_description"};
  // The descriptor part names the same nine attributes that defaultSecurityDescriptorContent finds
  // set. The three name entries at the end ask for user columns, so a caller's table text has to
  // bring in the user table as well.
  QTest::newRow("message")
      << "message"
      << QStringList{"message_id=message_id",
                     "message_user_id=message_user_id",
                     "message_parent_id=message_parent_id",
                     "message_message_folder_id=message_message_folder_id",
                     "message_subject=message_subject",
                     "message_description=message_description",
                     "message_properties=message_properties",
                     "message_creation_date=message_creation_date",
                     "message_body=message_body",
                     "message_body_format=message_body_format",
                     "message_security_descriptor.active=message_security_descriptor..active",
                     "message_security_descriptor.active_from=message_security_descriptor..active_from",
                     "message_security_descriptor.active_to=message_security_descriptor..active_to",
                     "message_security_descriptor.audits=message_security_descriptor..audits",
                     "message_security_descriptor.password=message_security_descriptor..password",
                     "message_security_descriptor.permissions=message_security_descriptor..permissions",
                     "message_security_descriptor.session_duration=message_security_descriptor..session_duration",
                     "message_security_descriptor.expiration_date=message_security_descriptor..expiration_date",
                     "message_security_descriptor.expiration_action=message_security_descriptor..expiration_action",
                     "message_user_last_name=user_last_name",
                     "message_user_middle_name=user_middle_name",
                     "message_user_first_name=user_first_name"};
  // The six entries match the field count that userColumnsAreWrittenInNumberOrder expects.
  QTest::newRow("user") << "user"
                        << QStringList{"user_id=user_id",
                                       "user_group_id=user_group_id",
                                       "user_last_name=user_last_name",
                                       "user_first_name=user_first_name",
                                       "user_middle_name=user_middle_name",
                                       "user_description=user_description"};
}

void TestCannedRequests::selectBuilders() {
  QFETCH(QString, builder);
  QFETCH(QStringList, columns);
  // Doubled quotes, spaces and a join show that the builders pass the text on as it is: quoting it
  // again would turn O''Brien into something else, and splitting it would give more than one
  // element.
  const std::string where = "a = 'O''Brien'", orderBy = "b DESC", table = "t JOIN u ON x = y";
  const QString w = QString::fromStdString(where), o = QString::fromStdString(orderBy),
                t = QString::fromStdString(table);

  QStringList actual;
  // The branches cannot share one variable for the request, because each builder returns a
  // different type; only the flattened list of columns leaves the branch.
  if (builder == "documentkey") {
    const auto request = makeSelectDocumentKeyRequest(where, orderBy, table);
    checkClauses(request, w, o, t);
    actual = setFields(request.document_key_columns());
  } else if (builder == "document") {
    const auto request = makeSelectDocumentRequest(where, orderBy, table);
    checkClauses(request, w, o, t);
    actual = setFields(request.document_columns());
  } else if (builder == "folder") {
    const auto request = makeSelectFolderRequest(where, orderBy, table);
    checkClauses(request, w, o, t);
    actual = setFields(request.folder_columns());
  } else if (builder == "message") {
    const auto request = makeSelectMessageRequest(where, orderBy, table);
    checkClauses(request, w, o, t);
    actual = setFields(request.message_columns());
  } else {
    // Reached for "user" and for any name not matched above, so a row for a new builder needs its
    // own branch before this one.
    const auto request = makeSelectUserRequest(where, orderBy, table);
    checkClauses(request, w, o, t);
    actual = setFields(request.user_columns());
  }
  // setFields lists by field number, while the rows are written in a readable order. Sorting both
  // makes the comparison independent of order, but an entry that is missing, extra or doubled
  // still fails.
  actual.sort();
  columns.sort();
  QCOMPARE(actual, columns);
}

void TestCannedRequests::emptyArgumentsGiveEmptyElements() {
  const SelectFolderRequest request = makeSelectFolderRequest({}, {}, {});
  // Each empty argument must still yield one element holding an empty string, so the where clause
  // list has size 1, not 0.
  checkClauses(request, QString(), QString(), QString());
  // The columns do not depend on the arguments.
  QCOMPARE(setFields(request.folder_columns()).size(), 5);
}

void TestCannedRequests::userColumnsAreWrittenInNumberOrder() {
  SelectUserRequest request = makeSelectUserRequest("w", "o", "t");
  std::string bytes;
  QVERIFY(serializeMessage(request.user_columns(), bytes));
  // The tags of the set fields, read back in the order they appear on the wire.
  google::protobuf::UnknownFieldSet fields;
  // An UnknownFieldSet needs no message definition and keeps the fields in the order they were
  // read. Parsing into the columns message would lose that order.
  QVERIFY(fields.ParseFromString(bytes));
  // Field numbers start at 1, so the first field passes. The strict comparison also rejects a
  // number that appears twice.
  int previous = 0;
  for (int i = 0; i < fields.field_count(); ++i) {
    QVERIFY(fields.field(i).number() > previous);
    previous = fields.field(i).number();
  }
  // Without this count, an empty result would pass, as the loop would have nothing to check.
  QCOMPARE(fields.field_count(), 6);
}

void TestCannedRequests::descriptorAttributesByName() {
  SecurityDescriptorColumns columns;
  // Each name picks the field to set, and its text is the prefix, two dots and the name:
  // "permissions" gives "folder_key_security_descriptor..permissions".
  selectDescriptorAttributes(&columns, "folder_key_security_descriptor", {"active_region", "permissions"});
  QCOMPARE(columns.active_region(), std::string("folder_key_security_descriptor..active_region"));
  QCOMPARE(columns.permissions(), std::string("folder_key_security_descriptor..permissions"));
  // An attribute that is not named stays unset, not merely empty.
  QVERIFY(!columns.has_active());

  // A misspelt name is the caller's mistake: it must not quietly drop a column.
  SecurityDescriptorColumns misspelt;
  // "permission" lacks its final s. The valid "active" ahead of it does not save the call.
  QVERIFY_EXCEPTION_THROWN(
      selectDescriptorAttributes(&misspelt, "document_key_security_descriptor", {"active", "permission"}),
      std::invalid_argument);
}

// Runs with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestCannedRequests)
#include "tst_cannedrequests.moc"
