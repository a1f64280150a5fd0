// The document editor's revision history: the list query and the body query of a version,
// answered in-process, the read-only view of a version with the session running on, the edited
// body brought back when the dock hides, and what a click on a version shows for each reply.

#include "documenteditortestsupport.h"

#include "core/clock.h"
#include "gui/lib/settings.h"

#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QApplication>
#include <QFont>
#include <QTextDocument>
#include <QWidget>
#include <QtTest>

using namespace editortest;

class TestDocumentEditorRevisions : public DocumentEditorTest {
  Q_OBJECT

private slots:
  void revisionHistory();
  void revisionHistoryWhileAnotherWindowIsActive();
  void revisionClickOutcomes_data();
  void revisionClickOutcomes();
  void revisionRowsShowWholeAtOpeningSize();
};

// --- revision history ----------------------------------------------------------------------------

namespace {

SelectDocumentReply revisions() {
  SelectDocumentReply reply;
  Document *newer = reply.add_document();
  newer->set_document_id(DocumentId);
  newer->set_document_name("Plan");
  newer->set_document_modification_date("2026-06-16 09:30:15.000000");
  newer->set_sys_start("2026-06-16 09:30:15.123456789012");
  newer->set_sys_end("2026-06-17 08:00:00.000000000000");
  Document *older = reply.add_document();
  older->set_document_id(DocumentId);
  older->set_document_name("Old plan");
  older->set_document_modification_date("not a date");
  older->set_sys_start("2026-06-01 10:00:00.000000000000");
  older->set_sys_end("2026-06-16 09:30:15.123456789012");
  return reply;
}

SelectDocumentReply revisionBody(const std::string &body, int count = 1) {
  SelectDocumentReply reply;
  for (int index = 0; index < count; ++index)
    reply.add_document()->set_document_body(body);
  return reply;
}

}  // namespace

void TestDocumentEditorRevisions::revisionHistory() {
  m_server->setHandler([](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.minorOpcode == common::ListRevisions)
      reply.body = revisions().SerializeAsString();
    else if (request.minorOpcode == common::ShowRevision)
      reply.body = revisionBody("<html><body><p>Version one</p></body></html>").SerializeAsString();
    return reply;
  });
  EditorWindow *window = newWindow(makeDocument(Me, All, 3600));
  window->show();
  QApplication::setActiveWindow(window);
  edit(window, QStringLiteral(" unsaved"));
  QTextDocument *body = window->editorWidget()->document();

  window->revisionDock()->toggleViewAction()->trigger();
  QVERIFY(!window->revisionDock()->isHidden());

  // The list query.
  QCOMPARE(m_server->requests().size(), std::size_t(1));
  const DirectServer::Request &list = m_server->requests().at(0);
  QCOMPARE(list.majorOpcode, int(common::SelectDocument));
  QCOMPARE(list.minorOpcode, int(common::ListRevisions));
  SelectDocumentRequest listRequest;
  QVERIFY(listRequest.ParseFromString(list.body));
  QCOMPARE(listRequest.table_name_size(), 1);
  QCOMPARE(listRequest.table_name(0), std::string("vorn_document"));
  QCOMPARE(listRequest.document_columns().document_name(), std::string("document_name"));
  QCOMPARE(listRequest.document_columns().sys_start(), std::string("sys_start"));
  QVERIFY(!listRequest.document_columns().has_document_body());
  QCOMPARE(listRequest.sql_clauses().for_clause(),
           std::string("system_time FROM '1753-01-01 00:00:00.000000000000' TO '9999-12-31 00:00:00.000000000000'"));
  QCOMPARE(listRequest.sql_clauses().where_clause(0),
           std::string("(document_user_id = 7) AND (document_id = 42) AND (sys_end <> "
                       "'9999-12-31 00:00:00.000000000000') AND (document_modification_date > "
                       "'1753-01-01 00:00:00.000000000000')"));
  QCOMPARE(listRequest.sql_clauses().order_by_clause(0), std::string("sys_start DESC"));

  // Newest first as the server sent them; an unparsable date leaves "revised" and a space.
  QListWidget *versions = window->revisionList();
  QCOMPARE(texts(versions),
           QStringList({QStringLiteral("Plan revised 2026-06-16 09:30:15"), QStringLiteral("Old plan revised ")}));
  QCOMPARE(versions->item(0)->data(Qt::UserRole).toString(), QStringLiteral("2026-06-16 09:30:15.123456789012"));

  // The revision view: read-only with copy, no tool bar, no saving; the session runs on.
  QVERIFY(window->editorWidget()->document() != body);
  QVERIFY(window->editorWidget()->isReadOnly());
  QVERIFY(!window->save()->isEnabled());
  QVERIFY(window->copy()->isEnabled());
  QVERIFY(window->standardBar()->isHidden());
  QVERIFY(!window->urlButton("AddButton")->isEnabled());
  QCOMPARE(window->countdown()->text(), QStringLiteral("Session Duration [01:00]"));

  // Clicking a version shows exactly its body.
  m_server->clearRequests();
  emit versions->itemClicked(versions->item(0));
  QCOMPARE(m_server->requests().size(), std::size_t(1));
  QCOMPARE(m_server->requests().at(0).minorOpcode, int(common::ShowRevision));
  SelectDocumentRequest showRequest;
  QVERIFY(showRequest.ParseFromString(m_server->requests().at(0).body));
  QCOMPARE(showRequest.document_columns().document_body(), std::string("document_body"));
  QCOMPARE(showRequest.sql_clauses().for_clause(),
           std::string("system_time BETWEEN '2026-06-16 09:30:15.123456789012' AND "
                       "'2026-06-16 09:30:15.123456789012'"));
  QCOMPARE(showRequest.sql_clauses().where_clause(0),
           std::string("document_user_id = 7 AND document_id = 42 AND sys_end <> '9999-12-31 00:00:00.000000000000'"));
  QCOMPARE(window->editorWidget()->toPlainText(), QStringLiteral("Version one"));
  // Closing now asks nothing: the revision document is never modified.
  QVERIFY(!window->editorWidget()->document()->isModified());

  // Hiding the dock brings back the edited body and its mark; the countdown goes on from where
  // it is, never from the start.
  Clock::setFixedTime(fixedNow() + boost::posix_time::minutes(10));
  window->receiveEvent(common::ClockTick);
  QCOMPARE(window->countdown()->text(), QStringLiteral("Session Duration [00:50]"));
  window->revisionDock()->toggleViewAction()->trigger();
  QCOMPARE(window->editorWidget()->document(), body);
  QVERIFY(body->isModified());
  QVERIFY(window->editorWidget()->toPlainText().endsWith(QStringLiteral(" unsaved")));
  QCOMPARE(versions->count(), 0);
  QVERIFY(window->save()->isEnabled());
  QVERIFY(!window->standardBar()->isHidden());
  QCOMPARE(window->countdown()->text(), QStringLiteral("Session Duration [00:50]"));

  // Showing it again queries anew.
  m_server->clearRequests();
  window->revisionDock()->toggleViewAction()->trigger();
  QCOMPARE(m_server->requests().size(), std::size_t(1));
  QCOMPARE(versions->count(), 2);
}

void TestDocumentEditorRevisions::revisionHistoryWhileAnotherWindowIsActive() {
  m_server->setHandler([](const DirectServer::Request &) {
    DirectServer::Reply reply;
    reply.body = revisions().SerializeAsString();
    return reply;
  });
  EditorWindow *window = newWindow(makeDocument(Me, All));
  window->show();
  // The list answers the window's own query: it is shown whichever window is active.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  window->revisionDock()->toggleViewAction()->trigger();
  QCOMPARE(m_server->requests().size(), std::size_t(1));
  QCOMPARE(window->revisionList()->count(), 2);
}

void TestDocumentEditorRevisions::revisionClickOutcomes_data() {
  QTest::addColumn<bool>("refuse");
  QTest::addColumn<int>("ercode");
  QTest::addColumn<int>("documents");
  QTest::addColumn<QString>("shown");

  QTest::newRow("one version") << false << int(common::NoEr) << 1 << "Version two";
  QTest::newRow("no reply keeps the view") << true << int(common::NoEr) << 1 << "Before";
  QTest::newRow("error reply empties") << false << 2 << 0 << "";
  QTest::newRow("two documents empty") << false << int(common::NoEr) << 2 << "";
}

void TestDocumentEditorRevisions::revisionClickOutcomes() {
  QFETCH(bool, refuse);
  QFETCH(int, ercode);
  QFETCH(int, documents);
  QFETCH(QString, shown);

  m_server->setHandler([ercode, documents](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.minorOpcode == common::ListRevisions) {
      reply.body = revisions().SerializeAsString();
    } else {
      reply.majorErcode = ercode;
      reply.body = revisionBody("<p>Version two</p>", documents).SerializeAsString();
    }
    return reply;
  });
  EditorWindow *window = newWindow(makeDocument(Me, All));
  window->show();
  QApplication::setActiveWindow(window);
  window->revisionDock()->toggleViewAction()->trigger();
  QCOMPARE(window->revisionList()->count(), 2);
  window->editorWidget()->setPlainText(QStringLiteral("Before"));

  m_server->setRefuseConnections(refuse);
  QListWidget *list = window->revisionList();
  emit list->itemClicked(list->item(1));
  QCOMPARE(window->editorWidget()->toPlainText(), shown);
}

// At the size the window opens at, the dock at its side is as wide as the rows, so that each
// row's date shows whole beside the document's name.
void TestDocumentEditorRevisions::revisionRowsShowWholeAtOpeningSize() {
  // The font of the screenshots' display (9 points at 75 dots an inch), not the larger one the
  // test gets at 96.
  const QFont platformFont = QApplication::font();
  QFont screenFont = platformFont;
  screenFont.setPixelSize(9 * 75 / 72);
  QApplication::setFont(screenFont);
  SelectDocumentReply reply = revisions();
  for (Document &revision : *reply.mutable_document())
    revision.set_document_name("Project plan of the northern branch");
  m_server->setHandler([reply](const DirectServer::Request &) {
    DirectServer::Reply answer;
    answer.body = reply.SerializeAsString();
    return answer;
  });
  EditorWindow *window = newWindow(makeDocument(Me, All));
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QCOMPARE(window->size(), QSize(Settings::DefaultWidth, Settings::DefaultHeight));
  window->revisionDock()->toggleViewAction()->trigger();
  QListWidget *versions = window->revisionList();
  QCOMPARE(versions->count(), 2);
  QVERIFY2(
      versions->sizeHintForColumn(0) <= versions->viewport()->width(),
      qPrintable(QStringLiteral("%1 > %2").arg(versions->sizeHintForColumn(0)).arg(versions->viewport()->width())));
  QApplication::setFont(platformFont);
}

QTEST_MAIN(TestDocumentEditorRevisions)
#include "tst_documenteditorrevisions.moc"
