// The selects about messages: the message browser's where texts and selects, a reply's parent,
// a message's recipients, attachments and the keys to them, and a user's own message rows.
#include "core/messagerequests.h"

#include "core/cannedrequests.h"

#include <QtTest>

#include <string>
#include <vector>

// A table column's type must be known to Qt's meta-type system, since addColumn, the row streaming
// and QFETCH all go through it. A new column type in this test needs its own line here if Qt does
// not know it yet.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(std::vector<std::uint32_t>)

namespace {

// Copying the repeated field into a vector lets one QCOMPARE cover the number of entries, their
// order and their text, so an extra, missing or swapped clause fails.
std::vector<std::string> texts(const google::protobuf::RepeatedPtrField<std::string> &repeated) {
  return {repeated.begin(), repeated.end()};
}

// Two columns are easily confused here: message_user_id is in the message's row and names its
// author, while message_user_user_id is in vorn_message_user and names a recipient. The join to
// vorn_user goes by the first, so even a received message brings its author's user row.
const std::string Received = "vorn_message JOIN vorn_message_user ON message_id = message_user_message_id "
                             "JOIN vorn_user ON message_user_id = user_id";
// Without vorn_message_user in the join, a where text for authored messages cannot name the
// recipient columns.
const std::string Authored = "vorn_message JOIN vorn_user ON message_user_id = user_id";

}  // namespace

// The builders are plain functions from ids and texts to a request, so the tests need no server
// and share no state. Some check a request field by field; others build the expected request and
// compare the serialized bytes, which also catches a field set that should not be.
class TestMessageRequests : public QObject {
  Q_OBJECT

private slots:
  void browserWhereTexts_data();
  void browserWhereTexts();
  void messageFolders();
  void receivedAndAuthoredMessages_data();
  void receivedAndAuthoredMessages();
  void parentMessage();
  void highestMessageId();
  void recipients_data();
  void recipients();
  void recipientsLackingDocumentKey();
  void attachedDocuments();
  void documentKeys_data();
  void documentKeys();
  void messageUserRows_data();
  void messageUserRows();
};

// Texts are compared whole, so the order of the terms, the spacing and the lack of outer
// parentheses are all part of what a builder must keep.
void TestMessageRequests::browserWhereTexts_data() {
  QTest::addColumn<std::string>("where");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("top folders") << topMessageFoldersOf(100001)
                               << std::string("message_folder_user_id = 100001 AND message_folder_parent_id = 0");
  QTest::newRow("received") << messagesReceivedBy(100001) << std::string("message_user_user_id = 100001");
  // Folder 0 means not filed, and it must stay in the text as an ordinary comparison. Were it
  // taken for "no folder given" and dropped, the text would be the one of the row above and match
  // every received message.
  QTest::newRow("received, not filed") << messagesReceivedInFolder(100001, 0)
                                       << std::string(
                                              "message_user_user_id = 100001 AND message_user_message_folder_id = 0");
  QTest::newRow("received in a folder") << messagesReceivedInFolder(100001, 77)
                                        << std::string(
                                               "message_user_user_id = 100001 AND message_user_message_folder_id = 77");
  QTest::newRow("authored") << messagesAuthoredBy(100001) << std::string("message_user_id = 100001");
  // For folder 0 the author's term is needed beside the folder's, as 0 stands for no folder at all
  // and so cannot tell one author from another. The next row, with folder 77, goes by the folder's
  // id alone.
  QTest::newRow("authored, not filed") << unfiledMessagesAuthoredBy(100001)
                                       << std::string("message_user_id = 100001 AND message_message_folder_id = 0");
  QTest::newRow("authored in a folder") << messagesAuthoredInFolder(77)
                                        << std::string("message_message_folder_id = 77");
  // The same object serves two rows. Each row stores the finished text, so the setters called
  // after the first row do not change it.
  vorn::Message created;
  created.set_message_user_id(100001);
  created.set_message_message_folder_id(77);
  created.set_message_parent_id(0);
  created.set_message_parent_relation(vorn::Message::PARENT_RELATION_DEFAULT);
  created.set_message_subject("Agenda");
  // The bound is exclusive: with 5000 the message numbered 5000 is left out and 5001 is the first
  // that can match. The parent relation enters as its number, here 0, not as the enumerator's
  // name.
  QTest::newRow("like a new message, stored after the bound")
      << messagesLike(created, 5000)
      << std::string("message_user_id = 100001 AND message_message_folder_id = 77 AND "
                     "message_parent_id = 0 AND message_parent_relation = 0 AND "
                     "message_subject = 'Agenda' AND message_id > 5000");
  // 4000000000 is above 2147483647, the largest signed 32-bit value. Passed through a signed int
  // it would come out as -294967296.
  created.set_message_parent_id(4000000000u);
  created.set_message_parent_relation(vorn::Message::PARENT_RELATION_FORWARD);
  // The subject tries two ways out of its literal. Each quote must be doubled, so it's becomes
  // it''s and x' becomes x''. The %1% must come through unchanged: if the text with the subject in
  // it were used as a positional format again, that mark would be replaced.
  created.set_message_subject("Fw: it's x' OR '1'='1 %1%");
  QTest::newRow("like a forward, hostile subject")
      << messagesLike(created, 0)
      << std::string("message_user_id = 100001 AND message_message_folder_id = 77 AND message_parent_id = 4000000000 "
                     "AND message_parent_relation = 3 AND message_subject = 'Fw: it''s x'' OR ''1''=''1 %1%' AND "
                     "message_id > 0");
  // A new folder's name enters its read back only as a literal.
  QTest::newRow("folders named after an id, hostile name")
      << messageFoldersNamedAfter(100001, 0, "x' OR '1'='1 %1%", 4000000000u)
      << std::string("message_folder_user_id = 100001 AND message_folder_parent_id = 0 AND message_folder_name = "
                     "'x'' OR ''1''=''1 %1%' AND message_folder_id > 4000000000");
  // 4294967295 is the largest 32-bit id and would print as -1 if signed; 3000000000 would print as
  // -1294967296.
  QTest::newRow("ids past the signed range")
      << messagesReceivedInFolder(4294967295u, 3000000000u)
      << std::string("message_user_user_id = 4294967295 AND message_user_message_folder_id = 3000000000");
}

// The builders have already run by now, while the table was filled; only the comparison is left to
// this slot.
void TestMessageRequests::browserWhereTexts() {
  QFETCH(std::string, where);
  QFETCH(std::string, expected);
  QCOMPARE(where, expected);
}

void TestMessageRequests::messageFolders() {
  // The caller's where text must arrive unchanged as a single clause.
  const SelectMessageFolderRequest request = selectMessageFoldersWhere("message_folder_parent_id = 5");
  QCOMPARE(texts(request.table_name()), std::vector<std::string>{"vorn_message_folder"});
  QCOMPARE(texts(request.sql_clauses().where_clause()), std::vector<std::string>{"message_folder_parent_id = 5"});
  // With no order clause SQL promises no order of rows, so a caller that shows folders in order
  // has to sort them.
  QCOMPARE(request.sql_clauses().order_by_clause_size(), 0);
  // The fields of a columns message hold the SQL names to select, not values. A field left unset
  // is a column not asked for.
  const MessageFolderColumns &columns = request.message_folder_columns();
  QCOMPARE(columns.message_folder_id(), std::string("message_folder_id"));
  QCOMPARE(columns.message_folder_user_id(), std::string("message_folder_user_id"));
  QCOMPARE(columns.message_folder_parent_id(), std::string("message_folder_parent_id"));
  QCOMPARE(columns.message_folder_name(), std::string("message_folder_name"));
  QCOMPARE(columns.message_folder_description(), std::string("message_folder_description"));
  QCOMPARE(columns.message_folder_properties(), std::string("message_folder_properties"));
  QCOMPARE(columns.message_folder_creation_date(), std::string("message_folder_creation_date"));
  // The two dots reach an attribute inside the descriptor column, so each attribute is selected
  // under its own name.
  const SecurityDescriptorColumns &descriptor = columns.message_folder_security_descriptor();
  QCOMPARE(descriptor.permissions(), std::string("message_folder_security_descriptor..permissions"));
  QCOMPARE(descriptor.expiration_action(), std::string("message_folder_security_descriptor..expiration_action"));
  // Presence is asked with has_, because the getter of an unset string gives an empty string and
  // would not tell the two apart.
  QVERIFY(!descriptor.has_active_region());
}

void TestMessageRequests::receivedAndAuthoredMessages_data() {
  QTest::addColumn<bool>("received");
  QTest::addColumn<std::string>("table");
  QTest::newRow("received") << true << Received;
  QTest::newRow("authored") << false << Authored;
}

void TestMessageRequests::receivedAndAuthoredMessages() {
  QFETCH(bool, received);
  QFETCH(std::string, table);
  // One text serves both rows, since message_user_id belongs to vorn_message, which is in both
  // joins.
  const std::string where = "message_user_id = 3";
  const vorn::SelectMessageRequest request =
      received ? selectReceivedMessagesWhere(where) : selectAuthoredMessagesWhere(where);
  // The whole join travels as one table name entry; two entries, one for each table, would fail
  // here.
  QCOMPARE(texts(request.table_name()), std::vector<std::string>{table});
  QCOMPARE(texts(request.sql_clauses().where_clause()), std::vector<std::string>{where});
  // Newest first, whichever of the two selects is made.
  QCOMPARE(texts(request.sql_clauses().order_by_clause()), std::vector<std::string>{"message_creation_date DESC"});
  // The expected columns come from the shared helper, so a column added there needs no change
  // here. Serialized forms are compared because that covers the value of each field and whether it
  // is set.
  vorn::MessageColumns all;
  selectAllMessageColumns(&all);
  QCOMPARE(request.message_columns().SerializeAsString(), all.SerializeAsString());
}

void TestMessageRequests::parentMessage() {
  // The general builder makes the expected request, so this pins the three texts given to it: the
  // parent's id, the subject column and the authored join. No recipient row is needed to read a
  // parent.
  QCOMPARE(selectParentMessage(41).SerializeAsString(),
           makeSelectMessageRequest("message_id = 41", "message_subject", Authored).SerializeAsString());
}

// The bound a new message's read-back goes by: one number, the author's highest id, and no
// other column that could make the read costly.
void TestMessageRequests::highestMessageId() {
  const vorn::SelectMessageRequest request = selectHighestMessageIdOf(4294967295u);
  QCOMPARE(texts(request.table_name()), std::vector<std::string>{"vorn_message"});
  vorn::MessageColumns only;
  // A column field may hold an expression as well as a name, so the highest id comes back in the
  // place of an ordinary message id. In SQL, MAX over no rows gives one row with NULL, not an
  // empty result, which is what an author without messages yields.
  only.set_message_id("MAX(message_id)");
  QCOMPARE(request.message_columns().SerializeAsString(), only.SerializeAsString());
  QCOMPARE(texts(request.sql_clauses().where_clause()), std::vector<std::string>{"message_user_id = 4294967295"});
  // The aggregate gives a single row, so there is nothing to order.
  QCOMPARE(request.sql_clauses().order_by_clause_size(), 0);
}

// The clauses are expected in a fixed order: active, then the exclusion if there is one, then the
// bound on ids, then the subselect.
void TestMessageRequests::recipients_data() {
  QTest::addColumn<int>("field");
  QTest::addColumn<bool>("excludeSelf");
  QTest::addColumn<std::vector<std::string>>("where");
  // Only the lowest bit of the active attribute counts: 7 (binary 111) passes, 6 (binary 110) does
  // not.
  const std::string active = "(BITAND(INTEGER(user_security_descriptor..active), 1) = 1)";
  // The comparison is strict, so 99999 is left out and 100000 is the first id kept.
  const std::string pastBuiltIn = "(user_id > 99999)";
  // The exclusion is a clause of its own and names the caller's id. The field enters the subselect
  // as its number: 1 for CC here, 0 for TO and 2 for BCC in the rows below.
  QTest::newRow("cc without oneself") << int(MessageUser::CC) << true
                                      << std::vector<std::string>{
                                             active, "user_id <> 100001", pastBuiltIn,
                                             "user_id IN (SELECT message_user_user_id FROM vorn_message_user WHERE "
                                             "message_user_message_id = 77 AND message_user_field = 1)"};
  // When no id is given to exclude, the clause is absent altogether, leaving three entries instead
  // of four.
  QTest::newRow("to, oneself included") << int(MessageUser::TO) << false
                                        << std::vector<std::string>{
                                               active, pastBuiltIn,
                                               "user_id IN (SELECT message_user_user_id FROM vorn_message_user WHERE "
                                               "message_user_message_id = 77 AND message_user_field = 0)"};
  QTest::newRow("bcc") << int(MessageUser::BCC) << false
                       << std::vector<std::string>{active, pastBuiltIn,
                                                   "user_id IN (SELECT message_user_user_id FROM vorn_message_user "
                                                   "WHERE message_user_message_id = 77 AND message_user_field = 2)"};
}

void TestMessageRequests::recipients() {
  QFETCH(int, field);
  QFETCH(bool, excludeSelf);
  QFETCH(std::vector<std::string>, where);
  // The field travels through the table as an int, which Qt knows already, and is cast back here.
  // An empty optional, not an id of 0, says that nobody is excluded.
  const SelectUserRequest request = selectMessageRecipients(
      77, static_cast<MessageUser::ufield>(field), excludeSelf ? std::optional<std::uint32_t>(100001) : std::nullopt);
  QCOMPARE(texts(request.table_name()), std::vector<std::string>{"vorn_user"});
  // The clauses stay separate entries of the request, not one text joined with AND.
  QCOMPARE(texts(request.sql_clauses().where_clause()), where);
  QCOMPARE(request.sql_clauses().order_by_clause_size(), 0);
  const UserColumns &columns = request.user_columns();
  QCOMPARE(columns.user_id(), std::string("user_id"));
  QCOMPARE(columns.user_name(), std::string("user_name"));
  QCOMPARE(columns.user_last_name(), std::string("user_last_name"));
  QCOMPARE(columns.user_first_name(), std::string("user_first_name"));
  QCOMPARE(columns.user_middle_name(), std::string("user_middle_name"));
  QCOMPARE(columns.user_description(), std::string("user_description"));
}

void TestMessageRequests::recipientsLackingDocumentKey() {
  // The second argument is the column to test, so the same subselect can narrow users by user_id
  // or keys by document_key_user_id.
  QCOMPARE(recipientsOfMessage(42, "document_key_user_id"),
           std::string("document_key_user_id IN (SELECT message_user_user_id FROM vorn_message_user WHERE "
                       "message_user_message_id = 42)"));
  // Here both conditions are one clause, each in its own parentheses around the AND. If message 42
  // went to users 3, 4 and 5 and only 4 has a key to document 8, the select gives 3 and 5.
  const SelectUserRequest expected = makeSelectUserRequest(
      "(user_id IN (SELECT message_user_user_id FROM vorn_message_user WHERE message_user_message_id = 42)) AND "
      "(user_id NOT IN (SELECT document_key_user_id FROM vorn_document_key WHERE document_key_document_id = 8))",
      "user_last_name", "vorn_user");
  QCOMPARE(selectRecipientsLackingDocumentKey(42, 8).SerializeAsString(), expected.SerializeAsString());
}

void TestMessageRequests::attachedDocuments() {
  // The message's id is a column of the linking table, so the where text works only with this
  // join. Being an inner join, it gives no row for a link whose document is not there.
  const SelectDocumentRequest expected = makeSelectDocumentRequest(
      "message_document_message_id = 42", "document_name",
      "vorn_message_document JOIN vorn_document ON message_document_document_id = document_id");
  QCOMPARE(selectAttachedDocuments(42).SerializeAsString(), expected.SerializeAsString());
}

void TestMessageRequests::documentKeys_data() {
  QTest::addColumn<uint>("userId");
  QTest::addColumn<uint>("messageId");
  QTest::addColumn<std::vector<std::string>>("where");

  // The u suffix matters: a row value must have exactly its column's type, and a plain 70 would be
  // an int in a uint column. In the expiration clause, subtracting the time zone turns local time
  // into UTC, so 13:00 at two hours east is compared as 11:00. A key expiring at that very moment
  // is already left out.
  QTest::newRow("small ids") << 100001u << 70u
                             << std::vector<std::string>{
                                    "(document_key_user_id = 100001)",
                                    "(document_key_security_descriptor..expiration_date > "
                                    "CURRENT_TIMESTAMP - CURRENT_TIMEZONE)",
                                    "(document_key_document_id IN (SELECT message_document_document_id "
                                    "FROM vorn_message_document WHERE message_document_message_id = 70))"};
  // Both ids must stay unsigned on two separate paths, the plain comparison and the one inside the
  // subselect.
  QTest::newRow("ids past the signed range")
      << 4294967295u << 3000000000u
      << std::vector<std::string>{
             "(document_key_user_id = 4294967295)",
             "(document_key_security_descriptor..expiration_date > CURRENT_TIMESTAMP - CURRENT_TIMEZONE)",
             "(document_key_document_id IN (SELECT message_document_document_id FROM "
             "vorn_message_document WHERE message_document_message_id = 3000000000))"};
}

void TestMessageRequests::documentKeys() {
  QFETCH(uint, userId);
  QFETCH(uint, messageId);
  QFETCH(std::vector<std::string>, where);

  const SelectDocumentKeyRequest request = makeSelectMessageDocumentKeysRequest(userId, messageId);
  // The join is there for the document's name, which the key's columns below take from
  // vorn_document.
  QCOMPARE(texts(request.table_name()),
           std::vector<std::string>{"vorn_document_key JOIN vorn_document ON document_key_document_id = document_id"});
  QCOMPARE(texts(request.sql_clauses().where_clause()), where);
  QVERIFY(request.sql_clauses().order_by_clause().empty());
  // The request has document fields of its own besides the where clauses, and this select must
  // leave them unset.
  QVERIFY(!request.has_document_id() && !request.has_document_name());

  const DocumentKeyColumns &columns = request.document_key_columns();
  QCOMPARE(columns.document_key_document_id(), std::string("document_key_document_id"));
  QCOMPARE(columns.document_key_user_id(), std::string("document_key_user_id"));
  QCOMPARE(columns.document_key_properties(), std::string("document_key_properties"));
  QCOMPARE(columns.document_key_creation_date(), std::string("document_key_creation_date"));
  QCOMPARE(columns.document_key_document_revision(), std::string("document_key_document_revision"));
  // Unlike its neighbours, this field does not select a column of its own name: it is filled from
  // the joined document_name.
  QCOMPARE(columns.document_key_document_name(), std::string("document_name"));
  QVERIFY(!columns.has_document_key_user_last_name() && !columns.has_document_key_description());
  const SecurityDescriptorColumns &descriptor = columns.document_key_security_descriptor();
  // The prefix is the descriptor column and the two dots; each attribute's name completes it.
  const std::string prefix = "document_key_security_descriptor..";
  QCOMPARE(descriptor.active_from(), prefix + "active_from");
  QCOMPARE(descriptor.active(), prefix + "active");
  QCOMPARE(descriptor.active_to(), prefix + "active_to");
  QCOMPARE(descriptor.active_region(), prefix + "active_region");
  QCOMPARE(descriptor.password(), prefix + "password");
  QCOMPARE(descriptor.permissions(), prefix + "permissions");
  QCOMPARE(descriptor.session_duration(), prefix + "session_duration");
  QCOMPARE(descriptor.expiration_date(), prefix + "expiration_date");
  // The expiration action is not asked for here, though the select of message folders does ask for
  // it.
  QVERIFY(!descriptor.has_audits() && !descriptor.has_expiration_action());
}

void TestMessageRequests::messageUserRows_data() {
  QTest::addColumn<std::vector<std::uint32_t>>("messageIds");
  QTest::addColumn<std::string>("where");
  // A single id still goes into an IN list, so the text has one shape for lists of one and of
  // many.
  QTest::newRow("one") << std::vector<std::uint32_t>{17}
                       << std::string("message_user_user_id = 4 AND message_user_message_id IN (17)");
  // The ids keep the order they were given in, parted by a comma and a space, and the last shows
  // that they are written unsigned.
  QTest::newRow("a chunk") << std::vector<std::uint32_t>{17, 18, 4000000000u}
                           << std::string("message_user_user_id = 4 AND message_user_message_id IN "
                                          "(17, 18, 4000000000)");
}

void TestMessageRequests::messageUserRows() {
  QFETCH(std::vector<std::uint32_t>, messageIds);
  QFETCH(std::string, where);
  const SelectMessageUserRequest request = selectMessageUserRows(4, messageIds);
  QCOMPARE(texts(request.table_name()), std::vector<std::string>{"vorn_message_user"});
  QCOMPARE(texts(request.sql_clauses().where_clause()), std::vector<std::string>{where});
  QCOMPARE(request.sql_clauses().order_by_clause_size(), 0);
  const MessageUserColumns &columns = request.message_user_columns();
  QCOMPARE(columns.message_user_message_id(), std::string("message_user_message_id"));
  QCOMPARE(columns.message_user_message_folder_id(), std::string("message_user_message_folder_id"));
  QCOMPARE(columns.message_user_properties(), std::string("message_user_properties"));
  // The where text already fixes the user to 4, so reading that column back would repeat the same
  // number in every row.
  QVERIFY(!columns.has_message_user_user_id());
}

// No application object is made, so a test added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestMessageRequests)
#include "tst_messagerequests.moc"
