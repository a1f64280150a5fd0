// The SQL text of the search criteria and the selects of the document and message searches:
// each condition builder by predicate, typed values as string literals, the joining of row
// conditions, and the where texts, tables and orderings the searches send.
#include "core/searchrequests.h"

#include <QtTest>

#include <string>
#include <vector>

// Compares the text that the search builders return with complete expected SQL, without any
// database. Each _data method fills a table of cases that the method of the same name fetches row
// by row, so column names and types must agree in both. The columns hold std::string and vectors
// of it, which Qt's metatype system has to know before their first use. The first tests cover
// single conditions and their joining; the later ones pass finished conditions into the selects,
// which carry them unchanged.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Copies a repeated field into a vector, so that a whole list, its order and its length are
// checked in one comparison.
std::vector<std::string> texts(const google::protobuf::RepeatedPtrField<std::string> &repeated) {
  return {repeated.begin(), repeated.end()};
}

// The bounds of 5 March 2019 in Berlin (UTC+1), as the search editor writes them.
const std::string March5Start = "2019-03-04 23:00:00";
// The first moment after the day, not its last one: midnight of 6 March in Berlin is 23:00 UTC on
// the 5th. It is meant as an exclusive bound.
const std::string March6Start = "2019-03-05 23:00:00";

}  // namespace

class TestSearchRequests : public QObject {
  Q_OBJECT

private slots:
  void documentName_data();
  void documentName();
  void content_data();
  void content();
  void dayRange_data();
  void dayRange();
  void messageFrom_data();
  void messageFrom();
  void messageSubject_data();
  void messageSubject();
  void joinConditions_data();
  void joinConditions();
  void messageSearches_data();
  void messageSearches();
  void folderDocuments_data();
  void folderDocuments();
  void folderKeyDocuments();
};

// Predicates 0 to 3 stand for =, <>, LIKE and NOT LIKE. Any other number, and an empty text, must
// give an empty condition, which joinSearchConditions() then leaves out.
void TestSearchRequests::documentName_data() {
  QTest::addColumn<std::string>("text");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("equal") << std::string("Plan") << 0 << std::string("(document_name = 'Plan')");
  QTest::newRow("quote doubled") << std::string("O'Brien") << 0 << std::string("(document_name = 'O''Brien')");
  // Each of the four quotes in the text is doubled, so the literal never closes early and the OR
  // remains part of the name searched for.
  QTest::newRow("injection stays a value")
      << std::string("x' OR '1'='1") << 0 << std::string("(document_name = 'x'' OR ''1''=''1')");
  QTest::newRow("not equal") << std::string("Plan") << 1 << std::string("(document_name <> 'Plan')");
  // The percent sign isn't escaped, so the user's own wildcards work: this finds any name
  // beginning with Report.
  QTest::newRow("like keeps wildcards") << std::string("Report%") << 2 << std::string("(document_name LIKE 'Report%')");
  // The underscore stays a wildcard for one character, so this also excludes a name such as axb.
  QTest::newRow("not like") << std::string("a_b") << 3 << std::string("(document_name NOT LIKE 'a_b')");
  // The literal is split because the c of "cher" is a hex digit and would otherwise be read as
  // part of the \xbc escape. The UTF-8 bytes go into the clause unchanged.
  QTest::newRow("non-ASCII") << std::string("B\xc3\xbc"
                                            "cher")
                             << 0
                             << std::string("(document_name = 'B\xc3\xbc"
                                            "cher')");
  QTest::newRow("empty text") << std::string() << 0 << std::string();
  QTest::newRow("predicate 4") << std::string("Plan") << 4 << std::string();
  // Together with the row above this tests both ends of the range, since a negative predicate must
  // not slip through as a small one.
  QTest::newRow("predicate -1") << std::string("Plan") << -1 << std::string();
}

void TestSearchRequests::documentName() {
  QFETCH(std::string, text);
  QFETCH(int, predicate);
  QFETCH(std::string, expected);
  QCOMPARE(documentNameSearchClause(text, predicate), expected);
}

void TestSearchRequests::content_data() {
  QTest::addColumn<std::string>("text");
  QTest::addColumn<std::string>("column");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<std::string>("expected");
  // The inner parentheses enclose the comparison with 1 and the outer ones the whole condition;
  // both belong to the exact text.
  QTest::newRow("document") << std::string("budget") << std::string("document_body") << 0
                            << std::string("((CONTAINS(document_body, 'budget') = 1))");
  // Only the searched text is turned into a literal with its quote doubled. The column name goes
  // in as it stands.
  QTest::newRow("message quote") << std::string("it's") << std::string("message_body") << 0
                                 << std::string("((CONTAINS(message_body, 'it''s') = 1))");
  QTest::newRow("empty text") << std::string() << std::string("document_body") << 0 << std::string();
  // Full-text search knows predicate 0 alone. Predicate 1, which means "not equal" for a name,
  // yields no condition here.
  QTest::newRow("predicate 1") << std::string("budget") << std::string("document_body") << 1 << std::string();
}

void TestSearchRequests::content() {
  QFETCH(std::string, text);
  QFETCH(std::string, column);
  QFETCH(int, predicate);
  QFETCH(std::string, expected);
  QCOMPARE(contentSearchClause(text, column, predicate), expected);
}

// A stored time almost never equals a bare date, so each predicate is expressed through the start
// of the day and the start of the next. Predicate numbers differ from those for texts: 2 is "less"
// here, not LIKE.
void TestSearchRequests::dayRange_data() {
  QTest::addColumn<int>("predicate");
  QTest::addColumn<std::string>("expected");
  const std::string c = "document_creation_date";
  const std::string fromStart = "(" + c + " >= '" + March5Start + "')";
  const std::string beforeStart = "(" + c + " < '" + March5Start + "')";
  const std::string untilNext = "(" + c + " < '" + March6Start + "')";
  const std::string fromNext = "(" + c + " >= '" + March6Start + "')";
  // The day includes its start and excludes the next one: 2019-03-05 22:59:59 is in, 2019-03-05
  // 23:00:00 is already the 6th.
  QTest::newRow("equal") << 0 << "(" + fromStart + " AND " + untilNext + ")";
  // The exact negation of the row above, so the bounds flip and AND becomes OR.
  QTest::newRow("not equal") << 1 << "(" + beforeStart + " OR " + fromNext + ")";
  QTest::newRow("less") << 2 << beforeStart;
  // Later than the day means from the next day's start on. Comparing with March5Start instead
  // would let in times on the 5th itself, such as noon.
  QTest::newRow("greater") << 3 << fromNext;
  // Includes the whole day, hence the bound at the next day's start and not at March5Start.
  QTest::newRow("less or equal") << 4 << untilNext;
  QTest::newRow("greater or equal") << 5 << fromStart;
  QTest::newRow("predicate 6") << 6 << std::string();
  QTest::newRow("predicate -1") << -1 << std::string();
}

void TestSearchRequests::dayRange() {
  QFETCH(int, predicate);
  QFETCH(std::string, expected);
  QCOMPARE(dayRangeSearchClause("document_creation_date", March5Start, March6Start, predicate), expected);
}

// A sender matches if any of the three name parts does. The negated predicates therefore need all
// three parts to differ, which is why they join with AND where the others use OR.
void TestSearchRequests::messageFrom_data() {
  QTest::addColumn<std::string>("text");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("equal") << std::string("O'Neil") << 0
                         << std::string("((user_last_name = 'O''Neil') OR (user_first_name = 'O''Neil') OR "
                                        "(user_middle_name = 'O''Neil'))");
  // A missing name part is no match, so the negations hold for it.
  QTest::newRow("not equal") << std::string("Ann") << 1
                             << std::string("(((user_last_name IS NULL) OR (user_last_name <> 'Ann')) AND "
                                            "((user_first_name IS NULL) OR (user_first_name <> 'Ann')) AND "
                                            "((user_middle_name IS NULL) OR (user_middle_name <> 'Ann')))");
  // LIKE works on the columns converted with VARCHAR, while = and <> compare them directly.
  QTest::newRow("like") << std::string("A%") << 2
                        << std::string("((VARCHAR(user_last_name) LIKE 'A%') OR (VARCHAR(user_first_name) LIKE "
                                       "'A%') OR (VARCHAR(user_middle_name) LIKE 'A%'))");
  QTest::newRow("not like") << std::string("A%") << 3
                            << std::string("(((user_last_name IS NULL) OR (VARCHAR(user_last_name) NOT LIKE 'A%')) "
                                           "AND ((user_first_name IS NULL) OR (VARCHAR(user_first_name) NOT LIKE "
                                           "'A%')) AND ((user_middle_name IS NULL) OR (VARCHAR(user_middle_name) "
                                           "NOT LIKE 'A%')))");
  QTest::newRow("empty text") << std::string() << 0 << std::string();
  QTest::newRow("predicate 4") << std::string("Ann") << 4 << std::string();
}

void TestSearchRequests::messageFrom() {
  QFETCH(std::string, text);
  QFETCH(int, predicate);
  QFETCH(std::string, expected);
  QCOMPARE(messageFromSearchClause(text, predicate), expected);
}

void TestSearchRequests::messageSubject_data() {
  QTest::addColumn<std::string>("text");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("equal") << std::string("Lunch?") << 0 << std::string("(message_subject = 'Lunch?')");
  // Unlike the name parts, the subject is compared without an IS NULL branch.
  QTest::newRow("not equal") << std::string("Lunch?") << 1 << std::string("(message_subject <> 'Lunch?')");
  // The subject is converted with VARCHAR for LIKE, as the name parts are; document_name is
  // matched without conversion.
  QTest::newRow("like") << std::string("Re%") << 2 << std::string("(VARCHAR(message_subject) LIKE 'Re%')");
  QTest::newRow("not like") << std::string("Re%") << 3 << std::string("(VARCHAR(message_subject) NOT LIKE 'Re%')");
  QTest::newRow("quote") << std::string("Bob's") << 0 << std::string("(message_subject = 'Bob''s')");
  QTest::newRow("empty text") << std::string() << 2 << std::string();
  QTest::newRow("predicate 9") << std::string("x") << 9 << std::string();
}

void TestSearchRequests::messageSubject() {
  QFETCH(std::string, text);
  QFETCH(int, predicate);
  QFETCH(std::string, expected);
  QCOMPARE(messageSubjectSearchClause(text, predicate), expected);
}

void TestSearchRequests::joinConditions_data() {
  QTest::addColumn<std::vector<std::string>>("conditions");
  QTest::addColumn<bool>("allOf");
  QTest::addColumn<std::string>("expected");
  // No conditions give an empty text and not a pair of empty parentheses, which would be invalid
  // SQL.
  QTest::newRow("none") << std::vector<std::string>{} << true << std::string();
  QTest::newRow("only empty ones") << std::vector<std::string>{"", ""} << false << std::string();
  // The outer pair is added even around a single condition, so the result has the same form
  // however many rows the user filled in.
  QTest::newRow("one keeps the outer parentheses")
      << std::vector<std::string>{"(a = 1)"} << true << std::string("((a = 1))");
  QTest::newRow("all of") << std::vector<std::string>{"(a = 1)", "(b = 2)"} << true
                          << std::string("((a = 1) AND (b = 2))");
  // Here the outer pair is essential: AND binds tighter than OR, so without it a further condition
  // joined by AND would apply to the last alternative only.
  QTest::newRow("any of") << std::vector<std::string>{"(a = 1)", "(b = 2)"} << false
                          << std::string("((a = 1) OR (b = 2))");
  // Empty conditions at the start, middle and end are the places where a stray AND could appear.
  // The conjunction goes only between the two that remain.
  QTest::newRow("empty ones leave no conjunction")
      << std::vector<std::string>{"", "(a = 1)", "", "(b = 2)", ""} << true << std::string("((a = 1) AND (b = 2))");
}

void TestSearchRequests::joinConditions() {
  QFETCH(std::vector<std::string>, conditions);
  QFETCH(bool, allOf);
  QFETCH(std::string, expected);
  QCOMPARE(joinSearchConditions(conditions, allOf), expected);
}

void TestSearchRequests::messageSearches_data() {
  QTest::addColumn<bool>("own");
  QTest::addColumn<std::string>("rows");
  QTest::addColumn<std::string>("table");
  QTest::addColumn<std::vector<std::string>>("where");
  // message_user_id is both the column compared with user 100 and the one joined to vorn_user, so
  // the name columns belong to the message's own user.
  const std::string own = "vorn_message JOIN vorn_user ON message_user_id = user_id";
  // Received messages are reached through vorn_message_user, but vorn_user is still joined on
  // message_user_id. The names are thus those of the message's user and not of the recipient.
  const std::string received = "vorn_message JOIN vorn_message_user ON message_id = message_user_message_id "
                               "JOIN vorn_user ON message_user_id = user_id";
  // The recipient condition also demands that bit 128 is set in the permissions: 192 passes
  // because 192 & 128 = 128, while 64 gives 0 and fails.
  const std::string recipient =
      "message_user_user_id = 100 AND BITAND(CAST(message_security_descriptor..permissions AS INTEGER),128)=128";
  // Has the form joinSearchConditions() returns for one row: the builder's own parentheses inside
  // the outer pair.
  const std::string rows = "((VARCHAR(message_subject) LIKE 'Re%'))";
  // With no usable criterion the select still goes out, with an empty last where element.
  QTest::newRow("own, no rows") << true << std::string() << own
                                << std::vector<std::string>{"message_user_id = 100", ""};
  QTest::newRow("received, no rows") << false << std::string() << received << std::vector<std::string>{recipient, ""};
  QTest::newRow("own") << true << rows << own << std::vector<std::string>{"message_user_id = 100", rows};
  QTest::newRow("received") << false << rows << received << std::vector<std::string>{recipient, rows};
}

void TestSearchRequests::messageSearches() {
  QFETCH(bool, own);
  QFETCH(std::string, rows);
  QFETCH(std::string, table);
  QFETCH(std::vector<std::string>, where);
  const vorn::SelectMessageRequest request =
      own ? selectOwnMessagesMatching(100, rows) : selectReceivedMessagesMatching(100, rows);
  QCOMPARE(texts(request.table_name()), std::vector<std::string>{table});
  QCOMPARE(texts(request.sql_clauses().where_clause()), where);
  QCOMPARE(texts(request.sql_clauses().order_by_clause()), std::vector<std::string>{"message_creation_date DESC"});
  // Message searches have no folder tree to walk, so the clause must be absent and not merely
  // empty.
  QVERIFY(!request.sql_clauses().has_common_table_expression_clause());
  // The columns are those of the bare search request.
  QCOMPARE(request.message_columns().SerializeAsString(),
           makeMessageSearchRequest().message_columns().SerializeAsString());
  const vorn::MessageColumns &columns = request.message_columns();
  // The field named after the message is filled with a column of vorn_user, which works only
  // because both table texts join that table.
  QCOMPARE(columns.message_user_last_name(), std::string("user_last_name"));
  QCOMPARE(columns.message_parent_relation(), std::string("message_parent_relation"));
  QCOMPARE(columns.message_security_descriptor().expiration_action(),
           std::string("message_security_descriptor..expiration_action"));
  // A column whose selector field is unset isn't requested, so this shows that active_region is
  // left out of the search.
  QVERIFY(!columns.message_security_descriptor().has_active_region());
}

void TestSearchRequests::folderDocuments_data() {
  QTest::addColumn<uint>("folderId");
  QTest::addColumn<bool>("subfolders");
  QTest::addColumn<std::vector<std::string>>("folderCondition");
  QTest::addColumn<std::string>("cte");
  QTest::newRow("home") << 0u << false << std::vector<std::string>{"document_folder_id = 0"} << std::string();
  // The recursion starts with the direct children of the folder at depth 1 and adds one level at a
  // time. The folder itself isn't in vorn_cte, hence the separate equality before the OR. The
  // depth limit stops the counter before it overflows a signed 32-bit integer.
  QTest::newRow("home and below")
      << 0u << true
      << std::vector<std::string>{"(document_folder_id = 0 OR document_folder_id IN (SELECT folder_id FROM vorn_cte))"}
      << std::string("WITH vorn_cte (depth, folder_id) AS (SELECT 1, folder_id FROM vorn_folder WHERE "
                     "folder_parent_id = 0 UNION ALL SELECT parent.depth + 1, child.folder_id FROM vorn_folder AS "
                     "child, vorn_cte AS parent WHERE child.folder_parent_id = parent.folder_id AND parent.depth < "
                     "2147483647)");
  QTest::newRow("folder") << 42u << false << std::vector<std::string>{"document_folder_id = 42"} << std::string();
  // The folder id has to appear in two places, the equality and the seed of the recursion. With
  // home alone, a hard-coded 0 in either would go unnoticed.
  QTest::newRow("folder and below")
      << 42u << true
      << std::vector<std::string>{"(document_folder_id = 42 OR document_folder_id IN (SELECT folder_id FROM vorn_cte))"}
      << std::string("WITH vorn_cte (depth, folder_id) AS (SELECT 1, folder_id FROM vorn_folder WHERE "
                     "folder_parent_id = 42 UNION ALL SELECT parent.depth + 1, child.folder_id FROM vorn_folder AS "
                     "child, vorn_cte AS parent WHERE child.folder_parent_id = parent.folder_id AND parent.depth < "
                     "2147483647)");
  // Ids are unsigned: formatted as a signed 32-bit number, 4000000000 would come out as
  // -294967296.
  QTest::newRow("ids past the signed range")
      << 4000000000u << false << std::vector<std::string>{"document_folder_id = 4000000000"} << std::string();
}

void TestSearchRequests::folderDocuments() {
  QFETCH(uint, folderId);
  QFETCH(bool, subfolders);
  QFETCH(std::vector<std::string>, folderCondition);
  QFETCH(std::string, cte);
  const SelectDocumentRequest request =
      selectFolderDocumentsMatching(100, folderId, subfolders, "((document_name = 'O''Brien'))");
  QCOMPARE(texts(request.table_name()), std::vector<std::string>{"vorn_document"});
  // The search rows come first, then the user, then the folder. The list is compared in order, so
  // moving a condition in the builder fails here.
  std::vector<std::string> where{"((document_name = 'O''Brien'))", "document_user_id = 100"};
  where.insert(where.end(), folderCondition.begin(), folderCondition.end());
  QCOMPARE(texts(request.sql_clauses().where_clause()), where);
  QCOMPARE(texts(request.sql_clauses().order_by_clause()), std::vector<std::string>{"document_name"});
  // Presence is checked apart from the text, because a clause set to an empty string would still
  // equal the empty expectation in the next line.
  QCOMPARE(request.sql_clauses().has_common_table_expression_clause(), !cte.empty());
  QCOMPARE(request.sql_clauses().common_table_expression_clause(), cte);
  QVERIFY(request.document_columns().has_document_name());
  // The list of hits needs names only; the body can be searched without being fetched.
  QVERIFY(!request.document_columns().has_document_body());
}

void TestSearchRequests::folderKeyDocuments() {
  const SelectDocumentKeyRequest request =
      selectFolderKeyDocumentsMatching(100, 42, "(((CONTAINS(document_body, 'budget') = 1)))");
  QCOMPARE(texts(request.table_name()),
           std::vector<std::string>{"vorn_document_key JOIN vorn_document on document_id = document_key_document_id"});
  // The document is reached through a key granted to user 100, so the key needs permission bit 64
  // and must not have expired. Subtracting the time zone turns local time into UTC: 10:00 at UTC+1
  // becomes 09:00 before it is compared with the expiration date.
  const std::vector<std::string> where{"(((CONTAINS(document_body, 'budget') = 1)))",
                                       "BITAND(CAST(document_key_security_descriptor..permissions AS INTEGER),64)=64",
                                       "document_key_user_id = 100", "document_folder_id = 42",
                                       // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one clause in two pieces
                                       "document_key_security_descriptor..expiration_date > CURRENT_TIMESTAMP - "
                                       "CURRENT_TIMEZONE"};
  QCOMPARE(texts(request.sql_clauses().where_clause()), where);
  QCOMPARE(texts(request.sql_clauses().order_by_clause()), std::vector<std::string>{"document_name"});
  // This search takes one folder and no choice of subfolders, so the plain equality on
  // document_folder_id is enough.
  QVERIFY(!request.sql_clauses().has_common_table_expression_clause());
  // The name isn't a column of the key table; it comes from the joined vorn_document.
  QCOMPARE(request.document_key_columns().document_key_document_name(), std::string("document_name"));
}

// The tests run without an application object, since building these strings needs no event loop.
QTEST_APPLESS_MAIN(TestSearchRequests)
#include "tst_searchrequests.moc"
