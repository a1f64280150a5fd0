// The document editor's web pages: the addresses it accepts, the pages listed from the server
// (answered in-process), adding, dropping, editing and removing them with their requests and the
// refusals, texts from outside shown as typed, and the dock's buttons and their drag condition.

#include "documenteditortestsupport.h"

#include "gui/lib/prompter.h"
#include "gui/lib/url.h"
#include "view/urldockwidget.h"
#include "view/urltoolbutton.h"

#include "deletedocumentwebpagerequest.pb.h"
#include "insertdocumentwebpagerequest.pb.h"
#include "selectdocumentwebpagereply.pb.h"
#include "selectdocumentwebpagerequest.pb.h"
#include "updatedocumentwebpagerequest.pb.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QtTest>

using namespace editortest;

// Drives the web-page side of the document editor through its dock, buttons and dialogs, and
// checks both what the list shows and what goes out. Reads of the list reach the in-process
// m_server, whose handler plays the stored state, while changes are collected in m_sent and
// answered with m_webpageErcode in the failure tests. Dialogs and message boxes run through
// Prompter, so their answers have to be set before the click that opens them. Handlers capture
// locals of the test by reference and therefore work only while that test runs.
class TestDocumentEditorWebPages : public DocumentEditorTest {
  Q_OBJECT

private slots:
  // QTest runs the private slots as tests and pairs them by name: a slot ending in _data fills the
  // table, and its partner then runs once per row. Renaming one of a pair without the other leaves
  // the test without its rows.
  void urlSecurity_data();
  void urlSecurity();
  void webPagesListed();
  void webPageRequests();
  void webPageDrops_data();
  void webPageDrops();
  void editDescription_data();
  void editDescription();
  void webPageRefusals_data();
  void webPageRefusals();
  void webPageLostReplies_data();
  void webPageLostReplies();
  void outsideTextShownAsTyped_data();
  void outsideTextShownAsTyped();
  void setButtonEnabledRange();
  void toolButtonDragCondition_data();
  void toolButtonDragCondition();
};

// --- web pages -----------------------------------------------------------------------------------

void TestDocumentEditorWebPages::urlSecurity_data() {
  // The columns are the input, isSecure() before any change, the result of toSecure(), and the
  // flag toSecure() writes through its pointer. The last two differ for an address that is https
  // already: true, but nothing changed.
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("secure");
  QTest::addColumn<bool>("madeSecure");
  QTest::addColumn<bool>("changed");

  QTest::newRow("https") << "https://example.org/a" << true << true << false;
  QTest::newRow("HTTPS in capitals") << "HTTPS://example.org/" << true << true << false;
  // An insecure address is upgraded rather than rejected: isSecure() is false at first, then
  // toSecure() returns true and reports a change. The ftp row expects the same, so the upgrade is
  // not limited to http.
  QTest::newRow("http in capitals") << "HTTP://example.org/" << false << true << true;
  QTest::newRow("ftp") << "ftp://example.org/file" << false << true << true;
  // With no address there is nothing to upgrade, so toSecure() returns false and also reports no
  // change. The https prefix is not checked for this row.
  QTest::newRow("empty") << "" << false << false << false;
}

void TestDocumentEditorWebPages::urlSecurity() {
  QFETCH(QString, text);
  QFETCH(bool, secure);
  QFETCH(bool, madeSecure);
  QFETCH(bool, changed);

  Url url(text);
  QCOMPARE(url.isSecure(), secure);
  // Starts as the opposite of the expected value, so the comparison below passes only if
  // toSecure() really writes the flag, including when it has to write false.
  bool reported = !changed;
  QCOMPARE(url.toSecure(&reported), madeSecure);
  QCOMPARE(reported, changed);
  if (madeSecure)
    QVERIFY(url.toString().startsWith(QStringLiteral("https://")));
}

void TestDocumentEditorWebPages::webPagesListed() {
  // The rows come out of order, with one http address and one address twice. From these four the
  // dock is expected to list two, a before b: the http row is left out, the repeated one is listed
  // once, and the rest are sorted.
  m_server->setHandler([](const DirectServer::Request &) {
    SelectDocumentWebpageReply pages;
    for (const char *address :
         {"https://b.example.org/", "http://plain.example.org/", "https://a.example.org/", "https://b.example.org/"}) {
      DocumentWebpage *row = pages.add_document_webpage();
      row->set_document_webpage_document_id(DocumentId);
      row->set_document_webpage_url(address);
      row->set_document_webpage_description(std::string("About ") + address);
    }
    DirectServer::Reply reply;
    reply.body = pages.SerializeAsString();
    return reply;
  });
  EditorWindow *window = newWindow(makeDocument(Me, All));
  window->show();
  UrlDockWidget *dock = window->urlDock();
  // Triggering the toggle action shows the dock as the View of a user would, and showing it is
  // what reads the list.
  dock->toggleViewAction()->trigger();
  QVERIFY(!dock->isHidden());

  // The count covers everything since the window was made, so creating and showing the window must
  // not read the web pages by themselves.
  QCOMPARE(m_server->requests().size(), std::size_t(1));
  QCOMPARE(m_server->requests().at(0).majorOpcode, int(common::SelectDocumentWebpage));
  SelectDocumentWebpageRequest request;
  QVERIFY(request.ParseFromString(m_server->requests().at(0).body));
  QCOMPARE(request.table_name(0), std::string("vorn_document_webpage"));
  QCOMPARE(request.document_webpage_columns().document_webpage_url(), std::string("document_webpage_url"));
  // The 42 is DocumentId written out as text; the two have to change together.
  QCOMPARE(request.sql_clauses().where_clause(0), std::string("document_webpage_document_id = 42"));

  QListWidget *list = dock->urlListWidget();
  // Compares the whole list in order, so an extra, missing or unsorted row fails here.
  QCOMPARE(texts(list),
           QStringList({QStringLiteral("https://a.example.org/"), QStringLiteral("https://b.example.org/")}));
  // The description travels as the item's status tip, which is where the other tests in this class
  // look for it too.
  QCOMPARE(list->item(0)->statusTip(), QStringLiteral("About https://a.example.org/"));

  // Hiding and showing again lists anew without doubling what is listed.
  dock->toggleViewAction()->trigger();
  // The second trigger shows the dock again, which brings the number of reads to two; the same
  // four rows arrive, and the list has to stay at two items.
  dock->toggleViewAction()->trigger();
  QCOMPARE(m_server->requests().size(), std::size_t(2));
  QCOMPARE(list->count(), 2);

  // Clicking shows the description; the description label keeps it.
  QLabel *label = dock->findChild<QLabel *>(QStringLiteral("DescriptionLabel"));
  QVERIFY(label != nullptr);
  // The signal is emitted by hand, so the dock's handler runs at once without a mouse event or a
  // visible item position.
  emit list->itemClicked(list->item(1));
  QCOMPARE(label->text(), QStringLiteral("About https://b.example.org/"));
  // An item without a description leaves the label as it was.
  dock->addUrl(Url(QStringLiteral("https://c.example.org/")));
  // The item is looked up by its text because the list is sorted and a row number would depend on
  // the other addresses.
  emit list->itemClicked(list->findItems(QStringLiteral("https://c.example.org/"), Qt::MatchExactly).at(0));
  QCOMPARE(label->text(), QStringLiteral("About https://b.example.org/"));
}

void TestDocumentEditorWebPages::webPageRequests() {
  EditorWindow *window = newWindow(makeDocument(Me, All));
  UrlDockWidget *dock = window->urlDock();
  QListWidget *list = dock->urlListWidget();

  // Adding through the dialog: an insert and one item; the same address again is listed
  // already, and is not sent again.
  for (int round = 0; round < 2; ++round) {
    // The answer has to be in place before the click, since the dialog opens and closes inside
    // click(). The first line edit takes the address and the second the description, so the order
    // of the fields in the dialog matters here.
    Prompter::setNextDialog([](QDialog &dialog) {
      const QList<QLineEdit *> lines = dialog.findChildren<QLineEdit *>();
      lines.at(0)->setText(QStringLiteral("https://example.org/page"));
      lines.at(1)->setText(QStringLiteral("The page"));
      return int(QDialog::Accepted);
    });
    window->urlButton("AddButton")->click();
  }
  QCOMPARE(m_sent.size(), std::size_t(1));
  QCOMPARE(list->count(), 1);
  // Dialogs count as prompts as well: two rounds of the add dialog plus the message about the
  // repeated address make three.
  QCOMPARE(Prompter::prompts().size(), 3);
  QCOMPARE(Prompter::prompts().last().kind, Prompter::Kind::Information);
  QCOMPARE(Prompter::prompts().last().text,
           QStringLiteral("The web page https://example.org/page is attached to the document already."));
  InsertDocumentWebpageRequest insert;
  QCOMPARE(m_sent[0].major, common::InsertDocumentWebpage);
  QVERIFY(insert.ParseFromString(m_sent[0].request));
  QCOMPARE(insert.document_webpage().document_webpage_document_id(), DocumentId);
  QCOMPARE(insert.document_webpage().document_webpage_url(), std::string("https://example.org/page"));
  QCOMPARE(insert.document_webpage().document_webpage_description(), std::string("The page"));
  // The properties field has to stay unset, which in protobuf differs from being set to an empty
  // value.
  QVERIFY(!insert.document_webpage().has_document_webpage_properties());

  // Opening the selected page.
  m_sent.clear();
  // The Load, Edit and Remove buttons act on the selected items, so a test selects before it
  // clicks.
  list->item(0)->setSelected(true);
  window->urlButton("LoadButton")->click();
  QCOMPARE(m_sent.size(), std::size_t(1));
  QCOMPARE(m_sent[0].major, common::OpenUrl);
  // The request for opening a page is the bare address, not a serialized message as for the
  // insert, update and delete requests.
  QCOMPARE(m_sent[0].request, std::string("https://example.org/page"));
  // An address that is not https is never opened or inserted.
  m_sent.clear();
  const Url plain(QStringLiteral("http://x.org/"));
  // The slots are called by name, past the buttons and the dialog. invokeMethod returns false when
  // no slot matches the name and argument type, so the QVERIFY proves that the slot ran and that
  // the empty m_sent afterwards means a refusal. The direct connection makes the call finish
  // before the check.
  for (const char *slot : {"loadUrl", "newUrl"})
    QVERIFY(QMetaObject::invokeMethod(window, slot, Qt::DirectConnection, Q_ARG(Url, plain)));
  QVERIFY(m_sent.empty());

  // Removing two selected pages: two deletes, no question.
  dock->addUrl(Url(QStringLiteral("https://example.org/other")));
  QCOMPARE(list->count(), 2);
  list->selectAll();
  window->urlButton("RemoveButton")->click();
  QCOMPARE(list->count(), 0);
  QCOMPARE(m_sent.size(), std::size_t(2));
  for (const Sent &sent : m_sent) {
    QCOMPARE(sent.major, common::DeleteDocumentWebpage);
    DeleteDocumentWebpageRequest remove;
    QVERIFY(remove.ParseFromString(sent.request));
    QCOMPARE(remove.document_webpage().document_webpage_document_id(), DocumentId);
  }
  // Still the three prompts from the adding above, so the removal showed neither a question nor a
  // message.
  QCOMPARE(Prompter::prompts().size(), 3);
}

void TestDocumentEditorWebPages::webPageDrops_data() {
  QTest::addColumn<std::uint32_t>("bits");
  QTest::addColumn<QStringList>("addresses");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<int>("inserts");

  const QStringList three = {QStringLiteral("https://one.example.org/"), QStringLiteral("https://two.example.org/"),
                             QStringLiteral("https://three.example.org/")};
  // One http address in the middle has to turn down the whole drag; the two https addresses beside
  // it are not taken on their own.
  QStringList withPlain = three;
  withPlain[1] = QStringLiteral("http://two.example.org/");
  // QTest checks the type of a value against its column when the row is filled, so the permission
  // bits are cast to the exact column type.
  QTest::newRow("three https") << std::uint32_t(All) << three << true << 3;
  QTest::newRow("one http among three") << std::uint32_t(All) << withPlain << false << 0;
  // The addresses are fine in this row; the drag is turned down because the document's permission
  // bits hold View without the right to update.
  QTest::newRow("without update") << std::uint32_t(View) << three << false << 0;
}

void TestDocumentEditorWebPages::webPageDrops() {
  QFETCH(std::uint32_t, bits);
  QFETCH(QStringList, addresses);
  QFETCH(bool, accepted);
  QFETCH(int, inserts);

  EditorWindow *window = newWindow(makeDocument(Me, bits));
  UrlDockWidget *dock = window->urlDock();
  QMimeData data;
  QList<QUrl> urls;
  for (const QString &address : addresses)
    urls << QUrl(address);
  data.setUrls(urls);

  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // The event starts out ignored, so an accepted state afterwards can only have been set by a
  // handler.
  enter.ignore();
  QApplication::sendEvent(dock, &enter);
  QCOMPARE(enter.isAccepted(), accepted);
  // Qt sends no drop to a widget that refused the enter, so a refused row ends here.
  if (!accepted)
    return;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dock, &drop);
  // A drop of three addresses makes three separate inserts and three list items, with no dialog in
  // between.
  QCOMPARE(int(m_sent.size()), inserts);
  QCOMPARE(dock->urlListWidget()->count(), inserts);
  InsertDocumentWebpageRequest first;
  // m_sent keeps the order of sending, so its first entry belongs to the first address dropped,
  // whatever order the list shows.
  QVERIFY(first.ParseFromString(m_sent[0].request));
  QCOMPARE(first.document_webpage().document_webpage_url(), addresses.at(0).toStdString());
}

void TestDocumentEditorWebPages::editDescription_data() {
  QTest::addColumn<QString>("description");
  QTest::addColumn<int>("result");
  QTest::addColumn<bool>("taken");

  // These two rows hold the limit from both sides: 255 characters are taken and sent, 256 leave
  // the old description and send nothing.
  QTest::newRow("255 characters") << QString(255, QLatin1Char('d')) << int(QDialog::Accepted) << true;
  QTest::newRow("256 characters") << QString(256, QLatin1Char('d')) << int(QDialog::Accepted) << false;
  // Accepting an empty text does not clear a description; the old one stays.
  QTest::newRow("empty") << QString() << int(QDialog::Accepted) << false;
  // The new text is typed before the dialog is rejected, so the row shows that the result decides
  // and not the content of the field.
  QTest::newRow("cancelled") << QStringLiteral("New") << int(QDialog::Rejected) << false;
}

void TestDocumentEditorWebPages::editDescription() {
  QFETCH(QString, description);
  QFETCH(int, result);
  QFETCH(bool, taken);

  EditorWindow *window = newWindow(makeDocument(Me, All));
  UrlDockWidget *dock = window->urlDock();
  Url page(QStringLiteral("https://example.org/page"));
  page.setDescription(QStringLiteral("Old"));
  dock->addUrl(page);
  QListWidget *list = dock->urlListWidget();
  list->item(0)->setSelected(true);

  QString title;
  QString prefilled;
  // The lambda runs inside the click below and writes to title and prefilled by reference. It has
  // to read the prefilled text before it sets the new one, or the check for the old description
  // would see the new text.
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *input = qobject_cast<QInputDialog *>(&dialog);
    title = dialog.windowTitle();
    prefilled = input->textValue();
    input->setTextValue(description);
    return result;
  });
  window->urlButton("EditButton")->click();
  QCOMPARE(title, QStringLiteral("Edit URL Description [https://example.org/page]"));
  QCOMPARE(prefilled, QStringLiteral("Old"));
  // A description that is not taken has to leave the item as it was, and the next check makes sure
  // that nothing was sent for it either.
  QCOMPARE(list->item(0)->statusTip(), taken ? description : QStringLiteral("Old"));
  QCOMPARE(m_sent.size(), std::size_t(taken ? 1 : 0));
  if (taken) {
    UpdateDocumentWebpageRequest update;
    QCOMPARE(m_sent[0].major, common::UpdateDocumentWebpage);
    QVERIFY(update.ParseFromString(m_sent[0].request));
    QCOMPARE(update.document_webpage().document_webpage_description(), description.toStdString());
    QCOMPARE(update.document_webpage().document_webpage_url(), std::string("https://example.org/page"));
  }
}

void TestDocumentEditorWebPages::webPageRefusals_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("address");  // the address added or dropped
  QTest::addColumn<bool>("elsewhere");   // another window attached that address first
  QTest::addColumn<int>("sent");
  QTest::addColumn<QStringList>("listed");
  QTest::addColumn<QString>("warning");
  QTest::addColumn<QString>("information");

  const QString page = QStringLiteral("https://example.org/page");
  const QString added = QStringLiteral("https://example.org/new");
  const QString refused = QStringLiteral("The web page has not been attached: database execute statement error.");
  // The request does go out, so one is counted, but the new address must not stay in the list
  // after the server turned it down. Dropping expects the same text as adding.
  QTest::newRow("adding") << "add" << added << false << 1 << QStringList{page} << refused << QString();
  QTest::newRow("dropping") << "drop" << added << false << 1 << QStringList{page} << refused << QString();
  QTest::newRow("editing") << "edit" << QString() << false << 1 << QStringList{page}
                           << "The web page's description has not been changed: database execute statement error."
                           << QString();
  QTest::newRow("removing") << "remove" << QString() << false << 1 << QStringList{page}
                            << "The web page has not been removed: database execute statement error." << QString();
  // A page the list shows is not sent again; one that another window attached is refused, and
  // the list read back shows it: neither is told as an error.
  const QString already = QStringLiteral("The web page %1 is attached to the document already.");
  // Nothing is sent here because the list already has the address, and the user gets an
  // information message instead of a warning.
  QTest::newRow("adding a page listed") << "add" << page << false << 0 << QStringList{page} << QString()
                                        << already.arg(page);
  QTest::newRow("dropping a page listed")
      << "drop" << page << false << 0 << QStringList{page} << QString() << already.arg(page);
  // The list does not know the address yet, so one insert goes out and is refused. The read after
  // it returns both pages, and the sorted list then has the new address before the old page.
  QTest::newRow("adding a page attached elsewhere")
      << "add" << added << true << 1 << QStringList{added, page} << QString() << already.arg(added);
}

// The list shows what the server holds: a refused change leaves it as it was and says why.
void TestDocumentEditorWebPages::webPageRefusals() {
  QFETCH(QString, change);
  QFETCH(QString, address);
  QFETCH(bool, elsewhere);
  QFETCH(int, sent);
  QFETCH(QStringList, listed);
  QFETCH(QString, warning);
  QFETCH(QString, information);

  // The code given to the web-page changes in this test; the expected warnings word it as
  // "database execute statement error".
  m_webpageErcode = common::DatabaseExecuteStatementEr;
  // What the server holds when the list is read back.
  m_server->setHandler([&](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    // Requests other than the read of the list get an empty reply.
    if (request.majorOpcode != common::SelectDocumentWebpage)
      return reply;
    SelectDocumentWebpageReply held;
    const auto add = [&held](const QString &url, const char *description) {
      DocumentWebpage *row = held.add_document_webpage();
      row->set_document_webpage_document_id(DocumentId);
      row->set_document_webpage_url(url.toStdString());
      row->set_document_webpage_description(description);
    };
    add(QStringLiteral("https://example.org/page"), "Old");
    // The other window's page is in the stored state from the start. The dock is not opened in
    // this test, so its list knows nothing of that page until it is read back after the refusal.
    if (elsewhere)
      add(address, "Theirs");
    held.SerializeToString(&reply.body);
    return reply;
  });
  EditorWindow *window = newWindow(makeDocument(Me, All));
  UrlDockWidget *dock = window->urlDock();
  Url page(QStringLiteral("https://example.org/page"));
  page.setDescription(QStringLiteral("Old"));
  dock->addUrl(page);
  QListWidget *list = dock->urlListWidget();
  list->item(0)->setSelected(true);
  const QLabel *label = dock->findChild<QLabel *>(QStringLiteral("DescriptionLabel"));
  // Kept so that the end of the test can show that a refused change leaves the description label
  // alone.
  const QString labelBefore = label->text();

  if (change == QLatin1String("add")) {
    Prompter::setNextDialog([&address](QDialog &dialog) {
      const QList<QLineEdit *> lines = dialog.findChildren<QLineEdit *>();
      lines.at(0)->setText(address);
      lines.at(1)->setText(QStringLiteral("New"));
      return int(QDialog::Accepted);
    });
    window->urlButton("AddButton")->click();
  } else if (change == QLatin1String("drop")) {
    QMimeData data;
    data.setUrls({QUrl(address)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dock, &enter);
    // The drag is accepted even for an address that is listed already; that case is settled at the
    // drop, with a message.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dock, &drop);
  } else if (change == QLatin1String("edit")) {
    Prompter::setNextDialog([](QDialog &dialog) {
      qobject_cast<QInputDialog *>(&dialog)->setTextValue(QStringLiteral("New"));
      return int(QDialog::Accepted);
    });
    window->urlButton("EditButton")->click();
  } else {
    window->urlButton("RemoveButton")->click();
  }

  // The count is one for a change the server refused and zero for one the editor stopped itself.
  QCOMPARE(int(m_sent.size()), sent);
  QCOMPARE(texts(list), listed);
  // The last item is the original page in each row, since "new" sorts before "page". Its
  // description has to be the old one even after an edit that was refused.
  QCOMPARE(list->item(list->count() - 1)->statusTip(), QStringLiteral("Old"));
  QCOMPARE(label->text(), labelBefore);
  // Compares the full list of warnings, so a second warning, or one in a row that expects none,
  // fails as well.
  QCOMPARE(warningTexts(), warning.isEmpty() ? QStringList() : QStringList(warning));
  QStringList told;
  for (const Prompter::Prompt &prompt : Prompter::prompts()) {
    // The add and edit dialogs are among the prompts too, so the information messages are picked
    // out by kind.
    if (prompt.kind == Prompter::Kind::Information)
      told << prompt.text;
  }
  QCOMPARE(told, information.isEmpty() ? QStringList() : QStringList(information));
}

void TestDocumentEditorWebPages::webPageLostReplies_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("arrived");        // the server made the change before the reply was lost
  QTest::addColumn<int>("failedReads");     // the first reads of the list that get no reply
  QTest::addColumn<QStringList>("listed");  // afterwards, address:description
  QTest::addColumn<QString>("warning");
  QTest::addColumn<QString>("status");
  QTest::addColumn<int>("sent");

  // The expected entries join address and description and stand in the list's sorted order.
  const QStringList old{QStringLiteral("https://example.org/page:Old")};
  const QStringList both{QStringLiteral("https://example.org/new:New"), QStringLiteral("https://example.org/page:Old")};
  // Fills the %1 of the three warnings for a change that did not arrive; only the first half of
  // the sentence differs between adding, editing and removing.
  const QString notArrived = QStringLiteral(
      "no reply was received from the server, and the list read back from it shows the change did not arrive");
  QTest::newRow("adding, arrived") << "add" << true << 0 << both << QString()
                                   << "Attached: the server's reply was lost, and the web pages read back include "
                                      "the page."
                                   << 1;
  QTest::newRow("adding, not arrived") << "add" << false << 0 << old
                                       << QStringLiteral("The web page has not been attached: %1.").arg(notArrived)
                                       << QString() << 1;
  // The read after the loss fails too; the dialog opens again, and the retry reads the list
  // first and finds the page there: no second insert.
  QTest::newRow("adding, arrived, read lost, retried")
      << "add" << true << 1 << both
      << "The web page may have been attached: no reply was received from the server, and reading the web pages back "
         "failed: no reply was received from the server. Adding it again reads the list first."
      << QString() << 1;
  QTest::newRow("editing, arrived") << "edit" << true << 0
                                    << QStringList{QStringLiteral("https://example.org/page:New")} << QString()
                                    << "Description changed: the server's reply was lost, and the web pages read back "
                                       "show the new description."
                                    << 1;
  // The page is still listed, with the description it had: the edit did not arrive.
  QTest::newRow("editing, not arrived")
      << "edit" << false << 0 << old
      << QStringLiteral("The web page's description has not been changed: %1.").arg(notArrived) << QString() << 1;
  QTest::newRow("removing, arrived") << "remove" << true << 0 << QStringList() << QString()
                                     << "Removed: the server's reply was lost, and the web pages read back no longer "
                                        "include the page."
                                     << 1;
  QTest::newRow("removing, not arrived") << "remove" << false << 0 << old
                                         << QStringLiteral("The web page has not been removed: %1.").arg(notArrived)
                                         << QString() << 1;
}

// A web-page change whose reply was lost is never told as refused: the list is read again and
// shows what the server holds, and an added page is never sent twice.
void TestDocumentEditorWebPages::webPageLostReplies() {
  QFETCH(QString, change);
  QFETCH(bool, arrived);
  QFETCH(int, failedReads);
  QFETCH(QStringList, listed);
  QFETCH(QString, warning);
  QFETCH(QString, status);
  QFETCH(int, sent);

  // Stands for a change whose outcome is unknown, unlike the plain refusal of the test before; the
  // editor has to read the list to find out what happened.
  m_webpageErcode = common::ServiceOutcomeUnknownEr;
  // What the server holds: the page, and the change once it has arrived.
  int reads = 0;
  m_server->setHandler([&](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.majorOpcode != common::SelectDocumentWebpage)
      return reply;
    // Only reads of the list are counted. With failedReads at 1, the first read compares 0 < 1 and
    // stays silent, and the second compares 1 < 1 and is answered.
    if (reads++ < failedReads) {
      reply.silent = true;
      return reply;
    }
    // The stored state changes at the moment a change has been sent, so a read before that still
    // returns the old list. This needs m_sent to be filled before the editor reads back.
    const bool changed = arrived && !m_sent.empty();
    SelectDocumentWebpageReply held;
    const auto add = [&held](const char *address, const char *description) {
      DocumentWebpage *row = held.add_document_webpage();
      row->set_document_webpage_document_id(DocumentId);
      row->set_document_webpage_url(address);
      row->set_document_webpage_description(description);
    };
    // Builds the state after the change: a removal that arrived leaves the page out, and an edit
    // that arrived gives it the new description. Otherwise it is returned as "Old".
    if (!(changed && change == QLatin1String("remove")))
      add("https://example.org/page", changed && change == QLatin1String("edit") ? "New" : "Old");
    if (changed && change == QLatin1String("add"))
      add("https://example.org/new", "New");
    held.SerializeToString(&reply.body);
    return reply;
  });
  EditorWindow *window = newWindow(makeDocument(Me, All));
  UrlDockWidget *dock = window->urlDock();
  Url page(QStringLiteral("https://example.org/page"));
  page.setDescription(QStringLiteral("Old"));
  dock->addUrl(page);
  QListWidget *list = dock->urlListWidget();
  list->item(0)->setSelected(true);

  QStringList addressesShown;
  if (change == QLatin1String("add")) {
    const auto answer = [&addressesShown](QDialog &dialog) {
      const QList<QLineEdit *> lines = dialog.findChildren<QLineEdit *>();
      // The address is noted before it is overwritten, so addressesShown records what the dialog
      // opened with each time.
      addressesShown << lines.at(0)->text();
      lines.at(0)->setText(QStringLiteral("https://example.org/new"));
      lines.at(1)->setText(QStringLiteral("New"));
      return int(QDialog::Accepted);
    };
    Prompter::setNextDialog(answer);
    // Two answers are lined up because a failed add opens the dialog again within the same click.
    // When the first read fails, the second dialog is answered like the first, which is the retry;
    // otherwise it is cancelled, which ends the adding.
    if (failedReads > 0) {
      Prompter::setNextDialog(answer);
    } else {
      Prompter::setNextDialog([&addressesShown](QDialog &dialog) {
        addressesShown << dialog.findChildren<QLineEdit *>().at(0)->text();
        return int(QDialog::Rejected);
      });
    }
    window->urlButton("AddButton")->click();
  } else if (change == QLatin1String("edit")) {
    Prompter::setNextDialog([](QDialog &dialog) {
      qobject_cast<QInputDialog *>(&dialog)->setTextValue(QStringLiteral("New"));
      return int(QDialog::Accepted);
    });
    window->urlButton("EditButton")->click();
  } else {
    window->urlButton("RemoveButton")->click();
  }

  QCOMPARE(int(m_sent.size()), sent);
  QStringList shown;
  for (int row = 0; row < list->count(); ++row)
    shown << list->item(row)->text() + QLatin1Char(':') + list->item(row)->statusTip();
  QCOMPARE(shown, listed);
  QCOMPARE(warningTexts(), warning.isEmpty() ? QStringList() : QStringList(warning));
  // The status bar carries the message for a change that turned out to have arrived; in the rows
  // with a warning it has to be empty.
  QCOMPARE(window->statusBar()->currentMessage(), status);
  if (change == QLatin1String("add")) {
    // After a failure the dialog opened again with the typed address (and was then cancelled
    // or answered); once the page is listed it does not.
    const QString start = QStringLiteral("https://");  // what the dialog starts with
    const QStringList expected = arrived && failedReads == 0
                                     ? QStringList{start}
                                     : QStringList{start, QStringLiteral("https://example.org/new")};
    QCOMPARE(addressesShown, expected);
  }
}

void TestDocumentEditorWebPages::outsideTextShownAsTyped_data() {
  QTest::addColumn<QString>("place");
  QTest::newRow("the close question naming the document") << "close";
  QTest::newRow("a web page's description written by a key holder") << "listed";
  QTest::newRow("a web page's description as typed here") << "edited";
}

void TestDocumentEditorWebPages::outsideTextShownAsTyped() {
  QFETCH(QString, place);
  Document record = makeDocument(Me, All);
  // The document's name is set in all three rows, but only the close question displays it in a
  // checked place.
  record.set_document_name(HostileText.toStdString());
  EditorWindow *window = newWindow(record);
  if (place == QLatin1String("close")) {
    // Closing asks only when there are unsaved changes, so the window is edited first. The Cancel
    // answer then keeps it open, and close() returns false.
    edit(window);
    Prompter::setNextAnswer(QMessageBox::Cancel);
    QVERIFY(!window->close());
    QCOMPARE(Prompter::prompts().size(), 1);
    const Prompter::Prompt asked = Prompter::prompts().first();
    // The text format is passed along with the text because Qt can read markup in a message as
    // rich text; the comparison has to be made on what the user would see.
    QCOMPARE(shownText(asked.text, asked.textFormat),
             QStringLiteral("Do you want to save changes you made to %1?").arg(HostileText));
    return;
  }
  UrlDockWidget *dock = window->urlDock();
  Url page(QStringLiteral("https://example.org/page"));
  // In the "listed" row the text comes in with the page itself; in the "edited" row the page
  // starts with a plain description and the text is typed into the dialog.
  page.setDescription(place == QLatin1String("listed") ? HostileText : QStringLiteral("Old"));
  dock->addUrl(page);
  QListWidget *list = dock->urlListWidget();
  list->item(0)->setSelected(true);
  if (place == QLatin1String("listed")) {
    emit list->itemClicked(list->item(0));
  } else {
    Prompter::setNextDialog([](QDialog &dialog) {
      qobject_cast<QInputDialog *>(&dialog)->setTextValue(HostileText);
      return int(QDialog::Accepted);
    });
    // No click on the item follows, so the label has to be updated by the edit itself.
    window->urlButton("EditButton")->click();
  }
  const QLabel *label = dock->findChild<QLabel *>(QStringLiteral("DescriptionLabel"));
  QVERIFY(label != nullptr);
  QCOMPARE(shownText(label), HostileText);
}

void TestDocumentEditorWebPages::setButtonEnabledRange() {
  UrlDockWidget dock;
  const QList<QToolButton *> buttons = dock.findChildren<QToolButton *>();
  dock.setButtonEnabled(UrlDockWidget::AllButtons, false);
  // The expected warning has to be announced before the call, and QTest fails the test if it does
  // not appear.
  QTest::ignoreMessage(QtWarningMsg, "UrlDockWidget::setButtonEnabled: bad button");
  // An index out of range has to change nothing: the buttons were all switched off just before,
  // and the loop below finds none of the named ones switched on.
  dock.setButtonEnabled(6, true);
  for (QToolButton *button : buttons)
    if (!button->objectName().isEmpty())
      QVERIFY(!button->isEnabled());
  // Enabling a single button has to leave the others off, which the Load button stands for.
  dock.setButtonEnabled(UrlDockWidget::CloseButton, true);
  QVERIFY(dock.findChild<QToolButton *>(QStringLiteral("CloseButton"))->isEnabled());
  QVERIFY(!dock.findChild<QToolButton *>(QStringLiteral("LoadButton"))->isEnabled());
}

namespace {

// Makes the inherited drag condition callable from the test. It can then be asked directly,
// without sending mouse moves or starting a real drag, which would wait for the user.
class ProbeButton : public UrlToolButton {
public:
  using UrlToolButton::shouldStartDrag;
};

}  // namespace

void TestDocumentEditorWebPages::toolButtonDragCondition_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("leftHeld");
  QTest::addColumn<int>("distance");
  QTest::addColumn<bool>("starts");

  // One pixel more than Qt's start distance. With a distance of 10, a move of 11 starts a drag and
  // a move of exactly 10 does not, so the limit itself is still too short.
  const int far = QApplication::startDragDistance() + 1;
  QTest::newRow("https, far enough") << "https://example.org/" << true << far << true;
  QTest::newRow("no address") << "" << true << far << false;
  QTest::newRow("http") << "http://example.org/" << true << far << false;
  QTest::newRow("too short a move") << "https://example.org/" << true << QApplication::startDragDistance() << false;
  // Address and distance would both do here, so the row shows that the left button has to be held
  // as well.
  QTest::newRow("button not held") << "https://example.org/" << false << far << false;
}

void TestDocumentEditorWebPages::toolButtonDragCondition() {
  QFETCH(QString, address);
  QFETCH(bool, leftHeld);
  QFETCH(int, distance);
  QFETCH(bool, starts);

  ProbeButton button;
  button.setUrl(QUrl(address));
  // The move is purely horizontal, so its length equals the distance of the row however the length
  // is measured.
  QCOMPARE(button.shouldStartDrag(leftHeld ? Qt::LeftButton : Qt::NoButton, QPoint(distance, 0)), starts);
}

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestDocumentEditorWebPages)
#include "tst_documenteditorwebpages.moc"
