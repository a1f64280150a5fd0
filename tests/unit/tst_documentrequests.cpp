// The selects of a user's folders and documents, field by field.
#include "tests/testsupport/testsupport.h"

#include "core/documentrequests.h"
#include "requestfields.h"

#include <QtTest>

#include <limits>
#include <set>

// Lets QVariant, and so a test data column, hold the set. The macro has to stand at global scope,
// outside the unnamed namespace and ahead of the addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(std::set<std::uint32_t>)

namespace {

// The columns of the canned folder select.
const QStringList CannedFolderColumns{
    "folder_columns.folder_id=folder_id", "folder_columns.folder_user_id=folder_user_id",
    "folder_columns.folder_parent_id=folder_parent_id", "folder_columns.folder_name=folder_name",
    "folder_columns.folder_description=folder_description"};

// The columns that place a document.
const QStringList PlaceColumns{
    "document_columns.document_id=document_id", "document_columns.document_user_id=document_user_id",
    "document_columns.document_folder_id=document_folder_id", "document_columns.document_name=document_name",
    "document_columns.document_description=document_description"};

// The descriptor attributes of a user's own documents.
QStringList ownDescriptor() {
  // The attributes are listed in the order the flattened request is expected to give them, as the
  // lists are compared position by position.
  QStringList fields;
  // arg replaces both %1 places at once, so "active" becomes
  // document_columns.document_security_descriptor.active=document_security_descriptor..active. The
  // two dots in the value are part of the expected text.
  for (const char *attribute : {"active", "active_from", "active_to", "password", "permissions", "session_duration",
                                "expiration_date", "expiration_action"})
    fields << QStringLiteral("document_columns.document_security_descriptor.%1=document_security_descriptor..%1")
                  .arg(QLatin1String(attribute));
  return fields;
}

}  // namespace

// Requests are flattened by setFields into "path=value" strings and compared with whole expected
// lists, so a field that is missing, extra or out of order fails a row. Ids in the rows mostly
// differ from one another, so swapped arguments show in the where clause.
class TestDocumentRequests : public QObject {
  Q_OBJECT

private slots:
  void requests_data();
  void requests();
  void documentsOfFolderExcept_data();
  void documentsOfFolderExcept();
};

void TestDocumentRequests::requests_data() {
  QTest::addColumn<QStringList>("built");
  QTest::addColumn<QStringList>("expected");

  const QStringList documentsTable{"table_name=vorn_document"};
  // Folder id 0 stands for the home folder and must appear as a condition like any other id, not
  // be dropped as if it were unset.
  QTest::newRow("home folder's folders")
      << setFields(DocumentRequests::selectFoldersOfFolder(7, 0))
      << QStringList{"table_name=vorn_folder"} + CannedFolderColumns +
             QStringList{"sql_clauses.where_clause=folder_user_id = 7 AND folder_parent_id = 0",
                         "sql_clauses.order_by_clause=folder_name"};
  // Both ids lie above the signed 32-bit range and differ by one, so neither a signed conversion
  // nor a swap can pass.
  QTest::newRow("largest ids")
      << setFields(DocumentRequests::selectFoldersOfFolder(4294967295u, 4294967294u))
      << QStringList{"table_name=vorn_folder"} + CannedFolderColumns +
             QStringList{"sql_clauses.where_clause=folder_user_id = 4294967295 AND folder_parent_id = 4294967294",
                         "sql_clauses.order_by_clause=folder_name"};
  // Listing documents does not ask for their bodies.
  QTest::newRow("folder's documents")
      << setFields(DocumentRequests::selectDocumentsOfFolder(7, 31))
      << documentsTable + PlaceColumns + ownDescriptor() +
             QStringList{"sql_clauses.where_clause=document_user_id = 7 AND document_folder_id = 31",
                         "sql_clauses.order_by_clause=document_name"};
  // Opening one does.
  QTest::newRow("a document with its body")
      << setFields(DocumentRequests::selectDocumentWithBody(90))
      << documentsTable + PlaceColumns +
             QStringList{"document_columns.document_body=document_body",
                         "document_columns.document_body_format=document_body_format"} +
             ownDescriptor() + QStringList{"sql_clauses.where_clause=document_id = 90"};
  // A narrower select than the one above: the body with its modification date, but no name, folder
  // or descriptor.
  QTest::newRow("a document's stored body")
      << setFields(DocumentRequests::selectStoredBody(90))
      << QStringList{"table_name=vorn_document", "document_columns.document_id=document_id",
                     "document_columns.document_modification_date=document_modification_date",
                     "document_columns.document_body=document_body", "sql_clauses.where_clause=document_id = 90"};
  // The user id comes first and the folder id second. Both go into the clause, so a folder
  // belonging to another user does not match.
  QTest::newRow("a user's folder") << setFields(DocumentRequests::selectFolderOfUser(31, 7))
                                   << QStringList{"table_name=vorn_folder", "folder_columns.folder_id=folder_id",
                                                  "folder_columns.folder_parent_id=folder_parent_id",
                                                  "folder_columns.folder_name=folder_name",
                                                  "sql_clauses.where_clause=folder_user_id = 31 AND folder_id = 7"};

  QTest::newRow("a document's web pages")
      << setFields(DocumentRequests::selectWebpagesOfDocument(42))
      << QStringList{"table_name=vorn_document_webpage",
                     "document_webpage_columns.document_webpage_document_id=document_webpage_document_id",
                     "document_webpage_columns.document_webpage_url=document_webpage_url",
                     "document_webpage_columns.document_webpage_description=document_webpage_description",
                     "document_webpage_columns.document_webpage_properties=document_webpage_properties",
                     "sql_clauses.where_clause=document_webpage_document_id = 42"};

  // A name enters the clause only as a literal, whatever it holds.
  const auto named = [](const char *name) { return setFields(DocumentRequests::selectDocumentsNamed(31, 7, name)); };
  // The single %1 is filled by one arg call. Inserted text is not scanned again, so a name that
  // itself contains %1 stays intact in the expected string.
  const QString namedWhere = QStringLiteral(
      "sql_clauses.where_clause=document_user_id = 31 AND document_folder_id = 7 AND document_name = %1");
  const QStringList namedHead{"table_name=vorn_document", "document_columns.document_id=document_id"};
  QTest::newRow("named") << named("Plan") << namedHead + QStringList{namedWhere.arg("'Plan'")};
  // A quote within the name is doubled, which is how SQL writes a quote inside a literal.
  QTest::newRow("named with quotes") << named("O'Brien's plan")
                                     << namedHead + QStringList{namedWhere.arg("'O''Brien''s plan'")};
  // Each of the four quotes in the name is doubled, so the OR stays inside the literal as text.
  // Left single, the first would end the literal and the rest would be read as part of the
  // condition.
  QTest::newRow("named to close the literal")
      << named("x' OR '1'='1") << namedHead + QStringList{namedWhere.arg("'x'' OR ''1''=''1'")};
  // Percent signs must come through as they are, whatever formatting puts the clause together.
  QTest::newRow("named with directives") << named("%1% 100%") << namedHead + QStringList{namedWhere.arg("'%1% 100%'")};
  // The string is split after \xbc because a hex escape takes every hex digit that follows, and
  // the c of "cher" would be drawn into it.
  QTest::newRow("named in utf-8") << named("B\xc3\xbc"
                                           "cher")
                                  << namedHead + QStringList{namedWhere.arg(QString::fromUtf8("'B\xc3\xbc"
                                                                                              "cher'"))};
  // An empty name still yields a condition, the literal ''. Leaving it out would select every
  // document in the folder.
  QTest::newRow("named nothing") << named("") << namedHead + QStringList{namedWhere.arg("''")};

  // What a new folder or document is told apart by, and where a lost insert's record is
  // looked for: the name only as a literal.
  QTest::newRow("highest folder id") << setFields(DocumentRequests::selectHighestFolderId(31))
                                     << QStringList{"table_name=vorn_folder", "folder_columns.folder_id=MAX(folder_id)",
                                                    "sql_clauses.where_clause=folder_user_id = 31"};
  // The id comparison is strict, so the folder with the given id is itself left out, and ordering
  // by id puts the oldest of the later ones first if ids are handed out in increasing order.
  QTest::newRow("folders named after an id")
      << setFields(DocumentRequests::selectFoldersNamedAfter(31, 7, "x' OR '1'='1", 4294967295u))
      << QStringList{"table_name=vorn_folder"} + CannedFolderColumns +
             QStringList{"sql_clauses.where_clause=folder_user_id = 31 AND folder_parent_id = 7 AND folder_name = "
                         "'x'' OR ''1''=''1' AND folder_id > 4294967295",
                         "sql_clauses.order_by_clause=folder_id"};
  // Asks for place and descriptor but not for the body. Home folder 0, a percent directive and a
  // non-ASCII letter are combined in this one row.
  QTest::newRow("documents named after an id")
      << setFields(DocumentRequests::selectDocumentsNamedAfter(31, 0, "%1% B\xc3\xbc", 90))
      << documentsTable + PlaceColumns + ownDescriptor() +
             QStringList{QString::fromUtf8("sql_clauses.where_clause=document_user_id = 31 AND document_folder_id = 0 "
                                           "AND document_name = '%1% B\xc3\xbc' AND document_id > 90"),
                         "sql_clauses.order_by_clause=document_id"};
}

void TestDocumentRequests::requests() {
  QFETCH(QStringList, built);
  QFETCH(QStringList, expected);
  // On a mismatch QCOMPARE reports the first index that differs, or the differing lengths, which
  // points at the field concerned.
  QCOMPARE(built, expected);
}

void TestDocumentRequests::documentsOfFolderExcept_data() {
  QTest::addColumn<std::uint32_t>("folderId");
  QTest::addColumn<std::set<std::uint32_t>>("excluded");
  QTest::addColumn<QString>("where");
  // With nothing to exclude the NOT IN part is left out altogether, since an empty list in
  // brackets is not valid in standard SQL.
  QTest::newRow("none excluded") << 10u << std::set<std::uint32_t>{}
                                 << "(document_user_id = 100000) AND (document_folder_id = 10)";
  QTest::newRow("one excluded") << 0u << std::set<std::uint32_t>{5}
                                << "(document_user_id = 100000) AND (document_folder_id = 0) AND "
                                   "(document_id NOT IN (5))";
  // The set is written out of order on purpose: std::set iterates in increasing order, so
  // 4294967295, 11, 3 comes out as 3, 11, 4294967295 and the text is predictable. The 11 excluded
  // is a document id and does not clash with folder 11.
  QTest::newRow("several, in increasing order")
      << 11u << std::set<std::uint32_t>{std::numeric_limits<std::uint32_t>::max(), 11, 3}
      << "(document_user_id = 100000) AND (document_folder_id = 11) AND (document_id NOT IN (3, 11, 4294967295))";
}

void TestDocumentRequests::documentsOfFolderExcept() {
  QFETCH(std::uint32_t, folderId);
  QFETCH(std::set<std::uint32_t>, excluded);
  QFETCH(QString, where);
  // The user id is the same in all rows; 100000 must be printed in plain digits, without grouping.
  QCOMPARE(QString::fromStdString(DocumentRequests::documentsOfFolderExcept(100000, folderId, excluded)), where);
}

QTEST_GUILESS_MAIN(TestDocumentRequests)
#include "tst_documentrequests.moc"
