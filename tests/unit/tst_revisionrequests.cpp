// The selects over the history of a user's documents, field by field.
#include "tests/testsupport/testsupport.h"

#include "requestfields.h"
#include "core/revisionrequests.h"

#include <QtTest>

namespace {

// The quotes are part of the value, because the constant is pasted into the expected SQL as a
// finished literal. All twelve fractional digits count, since the comparison is textual.
const QString Earliest = QStringLiteral("'1753-01-01 00:00:00.000000000000'");
// The end time of a row version that is still current. Conditions of the form sys_end <> this
// value therefore leave only versions that have ended.
const QString OpenEnd = QStringLiteral("'9999-12-31 00:00:00.000000000000'");
const QString WholeHistory = QStringLiteral("system_time FROM %1 TO %2").arg(Earliest, OpenEnd);

}  // namespace

class TestRevisionRequests : public QObject {
  Q_OBJECT

private slots:
  void requests_data();
  void requests();
};

// Each row pairs the fields set in a built request with the full list expected, so an extra column
// fails as surely as a missing one. For the deleted documents, the outer select covers the whole
// history while the NOT IN subquery has no time clause and sees current rows only. An id found in
// the first but not in the second belongs to a deleted document, and MAX(sys_end) is when its last
// version ended.
void TestRevisionRequests::requests_data() {
  QTest::addColumn<QStringList>("built");
  QTest::addColumn<QStringList>("expected");

  // This builder returns bare text rather than a request, so it is wrapped in a one-element list
  // to fit the same two columns.
  QTest::newRow("the whole history") << QStringList{QString::fromStdString(RevisionRequests::wholeHistory())}
                                     << QStringList{WholeHistory};

  // Two filters narrow the history: the sys_end condition drops the current version, and the date
  // condition drops versions whose modification date is still the earliest value.
  QTest::newRow("the editor's revision history")
      << setFields(RevisionRequests::selectRevisionHistory(7, 42))
      << QStringList{"table_name=vorn_document",
                     "document_columns.document_id=document_id",
                     "document_columns.document_name=document_name",
                     "document_columns.document_modification_date=document_modification_date",
                     "document_columns.sys_start=sys_start",
                     "document_columns.sys_end=sys_end",
                     "sql_clauses.where_clause=(document_user_id = 7) AND (document_id = 42) AND (sys_end <> " +
                         OpenEnd + ") AND (document_modification_date > " + Earliest + ")",
                     "sql_clauses.order_by_clause=sys_start DESC",
                     "sql_clauses.for_clause=" + WholeHistory};

  // Shared by both body rows, whose conditions differ only in the time clause. It has no
  // parentheses around its parts, unlike the history select above, and the text must match
  // exactly.
  const QString pastRows =
      "sql_clauses.where_clause=document_user_id = 7 AND document_id = 42 AND sys_end <> " + OpenEnd;
  // The start stands on both sides of BETWEEN. That form takes in a version beginning exactly at
  // the upper bound, so the one instant picks the revision that starts there.
  QTest::newRow("a revision's body")
      << setFields(RevisionRequests::selectRevisionBody(7, 42, "2026-06-16 09:30:15.123456789012"))
      << QStringList{"table_name=vorn_document", "document_columns.document_body=document_body", pastRows,
                     "sql_clauses.for_clause=system_time BETWEEN '2026-06-16 09:30:15.123456789012' AND "
                     "'2026-06-16 09:30:15.123456789012'"};
  // The start comes back from the server: it enters the clause as a literal all the same.
  QTest::newRow("a revision's body, start with a quote")
      << setFields(RevisionRequests::selectRevisionBody(7, 42, "x' OR '1'='1"))
      << QStringList{"table_name=vorn_document", "document_columns.document_body=document_body", pastRows,
                     "sql_clauses.for_clause=system_time BETWEEN 'x'' OR ''1''=''1' AND 'x'' OR ''1''=''1'"};

  // Asks for the id and the two times but not the body, newest first. The user and document ids
  // differ (31 and 77), so swapped arguments would show.
  QTest::newRow("the past versions")
      << setFields(RevisionRequests::selectPastVersions(31, 77))
      << QStringList{"table_name=vorn_document",
                     "document_columns.document_id=document_id",
                     "document_columns.sys_start=sys_start",
                     "document_columns.sys_end=sys_end",
                     "sql_clauses.where_clause=document_user_id = 31 AND document_id = 77 AND sys_end <> " + OpenEnd,
                     "sql_clauses.order_by_clause=sys_start DESC",
                     "sql_clauses.for_clause=" + WholeHistory};

  // NOLINTBEGIN(bugprone-suspicious-missing-comma): two clauses in two pieces each
  QTest::newRow("the deleted documents")
      << setFields(RevisionRequests::selectDeletedDocuments(31, "2024-03-01 09:00:00.000", "2024-03-02 09:00:00.000"))
      << QStringList{"table_name=vorn_document",
                     "document_columns.document_id=document_id",
                     "document_columns.sys_end=MAX(sys_end)",
                     "sql_clauses.where_clause=(document_user_id = 31) AND document_id NOT IN "
                     "(SELECT document_id FROM vorn_document)",
                     "sql_clauses.group_by_clause=document_id",
                     "sql_clauses.having_clause=MAX(sys_end) BETWEEN '2024-03-01 09:00:00.000' AND "
                     "'2024-03-02 09:00:00.000'",
                     "sql_clauses.order_by_clause=document_id DESC",
                     "sql_clauses.for_clause=" + WholeHistory};
  // NOLINTEND(bugprone-suspicious-missing-comma)

  QTest::newRow("a document's revisions")
      << setFields(RevisionRequests::selectRevisionEnds(31, 12))
      << QStringList{"table_name=vorn_document",
                     "document_columns.document_id=document_id",
                     "document_columns.sys_end=sys_end",
                     "sql_clauses.where_clause=(document_user_id = 31) AND (document_id = 12)",
                     "sql_clauses.order_by_clause=sys_start DESC",
                     "sql_clauses.for_clause=" + WholeHistory};

  // An ended revision is found by equality on its end time, so all twelve fractional digits must
  // reach the clause. A shortened time would match nothing.
  const QString endedAt = "sql_clauses.where_clause=(document_user_id = 31) AND (document_id = 12) AND "
                          "(sys_end = '2024-03-01 10:00:00.000000000000')";
  // Reads the history table directly, so there is neither a time clause nor a condition on the
  // open end. The ids stay in the order given, 12, 9, 40, without sorting.
  QTest::newRow("where the ended revisions were")
      << setFields(RevisionRequests::selectPlacesOfEndedRevisions(31, {12, 9, 40}))
      << QStringList{"table_name=vorn_document_history",
                     "document_columns.document_id=document_id",
                     "document_columns.document_folder_id=document_folder_id",
                     "document_columns.document_name=document_name",
                     "document_columns.sys_end=sys_end",
                     "sql_clauses.where_clause=(document_user_id = 31) AND (document_id IN (12, 9, 40))"};
  QTest::newRow("an ended revision") << setFields(RevisionRequests::selectEndedRevision(
                                            31, 12, "2024-03-01 10:00:00.000000000000"))
                                     << QStringList{"table_name=vorn_document_history",
                                                    "document_columns.document_name=document_name",
                                                    "document_columns.document_body=document_body", endedAt};
  // The text 2024' has its quote doubled and is then enclosed, which gives three quotes in a row
  // at the end of the literal.
  QTest::newRow("an ended revision, end with a quote")
      << setFields(RevisionRequests::selectEndedRevision(31, 12, "2024'"))
      << QStringList{"table_name=vorn_document_history", "document_columns.document_name=document_name",
                     "document_columns.document_body=document_body",
                     "sql_clauses.where_clause=(document_user_id = 31) AND (document_id = 12) AND "
                     "(sys_end = '2024''')"};
}

void TestRevisionRequests::requests() {
  QFETCH(QStringList, built);
  QFETCH(QStringList, expected);
  // The lists are compared element by element, so the order of the fields matters as well as their
  // values.
  QCOMPARE(built, expected);
}

QTEST_GUILESS_MAIN(TestRevisionRequests)
#include "tst_revisionrequests.moc"
