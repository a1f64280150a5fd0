// The document editor window against the stand-in server over TLS: opened by the document
// editor manager on the reply to the document browser's open request, its body saved and
// read back, saved on closing, a save the server refuses keeping the modified mark, a rename
// in the browser surviving the next save, a body with long runs stored as it came after an
// unrelated edit, the window closed by the browser's deletion, the
// revision history listed and shown from the server's past rows, the web pages listed,
// added, described and removed in the server's table, and the audited clipboard and export
// actions ending as audit lines on the client without reaching the server.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "application/applicationcomponent.h"
#include "gui/bus/component.h"
#include "view/documentbrowserview.h"
#include "view/documenteditorview.h"
#include "gui/bus/eventcodes.h"
#include "tests/gui/longrunbodies.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "gui/widgets/textdocument.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "tests/testsupport/standinserver.h"
#include "editor/texteditor.h"
#include "view/urldockwidget.h"

#include "deletedocumentrequest.pb.h"
#include "insertdocumentwebpagerequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectdocumentwebpagereply.pb.h"
#include "selectdocumentwebpagerequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QFileInfo>
#include <QInputDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A component on the bus: sends the logon and the console's request for a browser, and keeps
// the replies and audit lines that come up to the windows.
class Probe : public Component {
public:
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode, const std::string &) override {
    if (majorEvcode == common::LogLine)
      logged << minorEvcode;
  }
  void receiveReply(common::Opcode majorOpcode, common::Opcode, const std::string &, common::Ercode majorErcode,
                    common::Ercode, const std::string &) override {
    replies.push_back({majorOpcode, majorErcode});
  }
  // The major error code of the last reply to the opcode; UnsetEr when none came.
  common::Ercode lastErcode(common::Opcode opcode) const {
    for (auto each = replies.rbegin(); each != replies.rend(); ++each)
      if (each->first == opcode)
        return each->second;
    return common::UnsetEr;
  }

  QList<common::Evcode> logged;
  std::vector<std::pair<common::Opcode, common::Ercode>> replies;
};

// An action of the window by its catalogue key in the editor windows' context.
QAction *editorAction(QWidget *window, const char *key) {
  const QString text = QCoreApplication::translate("AbstractTextEditorView", key);
  for (QAction *each : window->findChildren<QAction *>())
    if (each->text() == text)
      return each;
  return nullptr;
}

// Triggers an action of the browser's own (not of a window it made) by its catalogue key.
void triggerBrowserAction(DocumentBrowserView *browser, const char *key) {
  const QString text = QCoreApplication::translate("DocumentBrowserView", key);
  for (QAction *each : browser->findChildren<QAction *>())
    if (each->text() == text && each->parent() == browser)
      each->trigger();
}

DocumentEditor *editorOf(DocumentEditorView *window) { return qobject_cast<DocumentEditor *>(window->centralWidget()); }

// Replaces the whole body as a user types it.
void retype(DocumentEditorView *window, const QString &text) {
  QTextCursor cursor(editorOf(window)->document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
}

QToolButton *urlButton(DocumentEditorView *window, const char *name) {
  return window->findChild<UrlDockWidget *>()->findChild<QToolButton *>(QLatin1String(name));
}

// One exchange straight with the server, past the bus; the reply body, or nothing when the
// server refused.
bool direct(common::Opcode opcode, const google::protobuf::MessageLite &request, std::string *reply) {
  // The exchange keeps a reference to the bytes: they must outlive it.
  const std::string bytes = request.SerializeAsString();
  ServerRequest server(opcode, common::NoOp, bytes);
  if (!server.execute() || server.majorErcode() != common::NoEr)
    return false;
  if (reply != nullptr)
    *reply = server.reply();
  return true;
}

}  // namespace

class TestDocumentEditorStandIn : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void openEditAndSave();
  void saveOnClose_data();
  void saveOnClose();
  void refusedSaveKeepsTheMark();
  void renamedInBrowserThenSaved();
  void longRunsStoredAsTheyCame();
  void charactersOfSignsStoredAsTyped();
  void deletedFromBrowser_data();
  void deletedFromBrowser();
  void revisionHistory();
  void closingWhileShowingARevision();
  void webPages();
  void lostReplies_data();
  void lostReplies();
  void auditedActions_data();
  void auditedActions();

private:
  // A new user, logged on; the browser open on the home folder with one new document.
  DocumentEditorView *openNewDocument(const QString &name);
  DocumentEditorView *openFromBrowser(const QString &name);
  DocumentEditorView *editorWindow(const QString &name) const;
  std::uint32_t documentId(const QString &name) const;
  // A column the server stores for the document; empty when it cannot be read.
  QString stored(std::uint32_t documentId, const char *column) const;
  QString storedBody(std::uint32_t documentId) const { return stored(documentId, "document_body"); }
  // The web pages the server stores for the document: address and description.
  QMap<QString, QString> storedPages(std::uint32_t documentId) const;
  void save(DocumentEditorView *window);

  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  QJsonObject m_ready;
  ApplicationComponent *m_app = nullptr;
  Probe *m_probe = nullptr;
  QPointer<DocumentBrowserView> m_browser;
};

void TestDocumentEditorStandIn::initTestCase() {
  standin::setUpProgram(m_home, m_translator, m_ready, standin::Catalogue::LoadedOnly);
  Prompter::setScripted(true);
}

void TestDocumentEditorStandIn::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  QVERIFY(standin::resetSession());
  setServerHost("localhost");
  QVERIFY(setServerPort(m_ready.value(QStringLiteral("port")).toInt()));
  m_app = new ApplicationComponent();
  m_probe = new Probe();
  QVERIFY(m_app->attachView(m_probe));
}

void TestDocumentEditorStandIn::cleanup() {
  // Nothing unsaved may ask a question on the way out.
  for (QWidget *window : QApplication::topLevelWidgets())
    if (auto *editor = qobject_cast<DocumentEditorView *>(window))
      editorOf(editor)->document()->setModified(false);
  deleteTopLevelWindows<AbstractViewWindow>();
  delete m_probe;
  delete m_app;
  QCoreApplication::removeTranslator(&m_translator);
}

DocumentEditorView *TestDocumentEditorStandIn::openNewDocument(const QString &name) {
  QString user, password;
  const QString added = standin::addUser(m_ready, QStringLiteral("editor-"), &user, &password);
  if (!added.startsWith(QLatin1String("ok "))) {
    qWarning("%s", qPrintable(added));
    return nullptr;
  }
  emit m_probe->deliverRequest(common::AuthenticateUser, common::NoOp, standin::logonRequest(user, password));
  if (registry()->userId() != added.mid(3).toUInt())
    return nullptr;
  emit m_probe->deliverRequest(common::OpenDocumentBrowser, common::NoOp);
  for (QWidget *window : QApplication::topLevelWidgets())
    if (auto *browser = qobject_cast<DocumentBrowserView *>(window))
      m_browser = browser;
  if (!m_browser)
    return nullptr;
  QApplication::setActiveWindow(m_browser);
  const QList<QListWidgetItem *> home = m_browser->sidePane()->findItems(
      QCoreApplication::translate("DocumentBrowserView", "HomeFolder"), Qt::MatchExactly);
  if (home.isEmpty())
    return nullptr;
  m_browser->sidePane()->setCurrentItem(home.first());
  emit m_browser->sidePane()->itemClicked(home.first());
  Prompter::setNextDialog([name](QDialog &dialog) {
    const QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
    edits[0]->setText(name);
    return int(QDialog::Accepted);
  });
  triggerBrowserAction(m_browser, "NewDocument");
  return openFromBrowser(name);
}

DocumentEditorView *TestDocumentEditorStandIn::openFromBrowser(const QString &name) {
  if (!m_browser)
    return nullptr;
  const QList<QListWidgetItem *> found = m_browser->mainPane()->findItems(name, Qt::MatchExactly);
  if (found.size() != 1)
    return nullptr;
  m_browser->mainPane()->setCurrentItem(found.first());
  triggerBrowserAction(m_browser, "OpenItem");
  DocumentEditorView *window = editorWindow(name);
  if (window != nullptr)
    QApplication::setActiveWindow(window);
  return window;
}

DocumentEditorView *TestDocumentEditorStandIn::editorWindow(const QString &name) const {
  for (DocumentEditorView *editor : windowsOf<DocumentEditorView>())
    if (QString::fromStdString(editor->document().document_name()) == name)
      return editor;
  return nullptr;
}

std::uint32_t TestDocumentEditorStandIn::documentId(const QString &name) const {
  DocumentEditorView *window = editorWindow(name);
  return window == nullptr ? 0 : window->document().document_id();
}

QString TestDocumentEditorStandIn::stored(std::uint32_t documentId, const char *column) const {
  SelectDocumentRequest request;
  request.add_table_name("vorn_document");
  const std::string name(column);
  if (name == "document_name")
    request.mutable_document_columns()->set_document_name(name);
  else
    request.mutable_document_columns()->set_document_body(name);
  request.mutable_sql_clauses()->add_where_clause("document_id = " + std::to_string(documentId));
  std::string bytes;
  SelectDocumentReply reply;
  if (!direct(common::SelectDocument, request, &bytes) || !reply.ParseFromString(bytes) || reply.document_size() != 1)
    return QString();
  const Document &row = reply.document(0);
  return QString::fromStdString(name == "document_name" ? row.document_name() : row.document_body());
}

QMap<QString, QString> TestDocumentEditorStandIn::storedPages(std::uint32_t documentId) const {
  SelectDocumentWebpageRequest request;
  request.add_table_name("vorn_document_webpage");
  request.mutable_document_webpage_columns()->set_document_webpage_url("document_webpage_url");
  request.mutable_document_webpage_columns()->set_document_webpage_description("document_webpage_description");
  request.mutable_sql_clauses()->add_where_clause("document_webpage_document_id = " + std::to_string(documentId));
  std::string bytes;
  SelectDocumentWebpageReply reply;
  QMap<QString, QString> pages;
  if (!direct(common::SelectDocumentWebpage, request, &bytes) || !reply.ParseFromString(bytes))
    return pages;
  for (const DocumentWebpage &row : reply.document_webpage())
    pages.insert(QString::fromStdString(row.document_webpage_url()),
                 QString::fromStdString(row.document_webpage_description()));
  return pages;
}

void TestDocumentEditorStandIn::save(DocumentEditorView *window) {
  QAction *saveAction = editorAction(window, "Save");
  QVERIFY(saveAction != nullptr);
  QVERIFY(saveAction->isEnabled());
  saveAction->trigger();
}

// --- opening and saving ----------------------------------------------------------------------

void TestDocumentEditorStandIn::openEditAndSave() {
  DocumentEditorView *window = openNewDocument(QStringLiteral("Plan"));
  QVERIFY(window != nullptr);
  const std::uint32_t id = documentId(QStringLiteral("Plan"));
  QVERIFY(id != 0);
  QCOMPARE(window->document().document_user_id(), registry()->userId());
  QCOMPARE(window->windowTitle(), QStringLiteral("Plan [localhost]"));
  QVERIFY(m_probe->logged.contains(common::SelectDocumentLogged));

  // The body goes to the server as UTF-8 HTML and the mark goes with the reply to the save.
  const QString text = QStringLiteral("Caf\u00e9 at 9 \u2013 agenda");
  retype(window, text);
  QCOMPARE(window->windowTitle(), QStringLiteral("Plan* [localhost]"));
  save(window);
  QCOMPARE(m_probe->lastErcode(common::UpdateDocument), common::NoEr);
  QVERIFY(!editorOf(window)->document()->isModified());
  QCOMPARE(window->windowTitle(), QStringLiteral("Plan [localhost]"));
  QVERIFY(m_probe->logged.contains(common::UpdateDocumentLogged));
  const QString stored = storedBody(id);
  QVERIFY2(stored.contains(text), qPrintable(stored));

  // Nothing modified: Save sends nothing.
  const std::size_t replies = m_probe->replies.size();
  editorAction(window, "Save")->trigger();
  QCOMPARE(m_probe->replies.size(), replies);

  // Opening the document again raises the open window instead of making a second one.
  QCOMPARE(openFromBrowser(QStringLiteral("Plan")), window);
  QCOMPARE(windowsOf<DocumentEditorView>().size(), 1);

  // Closed and opened anew, the window shows the body read back from the server.
  const QPointer<DocumentEditorView> closed(window);
  QVERIFY(window->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(closed.isNull());
  window = openFromBrowser(QStringLiteral("Plan"));
  QVERIFY(window != nullptr);
  QCOMPARE(editorOf(window)->toPlainText(), text);
  QVERIFY(!editorOf(window)->document()->isModified());
}

void TestDocumentEditorStandIn::saveOnClose_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("stored");

  QTest::newRow("save") << int(QMessageBox::Save) << true << true;
  QTest::newRow("discard") << int(QMessageBox::Discard) << true << false;
  QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
}

void TestDocumentEditorStandIn::saveOnClose() {
  QFETCH(int, answer);
  QFETCH(bool, closed);
  QFETCH(bool, stored);

  DocumentEditorView *window = openNewDocument(QStringLiteral("Notes"));
  QVERIFY(window != nullptr);
  const std::uint32_t id = documentId(QStringLiteral("Notes"));
  retype(window, QStringLiteral("Written before closing"));

  const QPointer<DocumentEditorView> guard(window);
  Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  QCOMPARE(window->close(), closed);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(guard.isNull(), closed);
  QCOMPARE(storedBody(id).contains(QStringLiteral("Written before closing")), stored);
  if (!closed)
    QVERIFY(editorOf(window)->document()->isModified());
}

void TestDocumentEditorStandIn::refusedSaveKeepsTheMark() {
  DocumentEditorView *window = openNewDocument(QStringLiteral("Doomed"));
  QVERIFY(window != nullptr);
  const std::uint32_t id = documentId(QStringLiteral("Doomed"));

  // Deleted on the server behind the window's back: the update is refused.
  DeleteDocumentRequest remove;
  remove.mutable_document()->set_document_id(id);
  QVERIFY(direct(common::DeleteDocument, remove, nullptr));
  retype(window, QStringLiteral("Never stored"));
  save(window);
  QCOMPARE(m_probe->lastErcode(common::UpdateDocument), common::ServiceBadDocumentIdEr);
  QVERIFY(editorOf(window)->document()->isModified());
  QCOMPARE(window->windowTitle(), QStringLiteral("Doomed* [localhost]"));
}

void TestDocumentEditorStandIn::renamedInBrowserThenSaved() {
  DocumentEditorView *window = openNewDocument(QStringLiteral("Draft"));
  QVERIFY(window != nullptr);
  const std::uint32_t id = documentId(QStringLiteral("Draft"));
  retype(window, QStringLiteral("Typed while the browser renames"));

  // Renamed in the browser while the window is open; the window's unsaved text keeps its mark.
  MainPaneListWidget *main = m_browser->mainPane();
  main->setCurrentItem(main->findItems(QStringLiteral("Draft"), Qt::MatchExactly).value(0));
  Prompter::setNextDialog([](QDialog &dialog) {
    static_cast<QInputDialog &>(dialog).setTextValue(QStringLiteral("Final"));
    return int(QDialog::Accepted);
  });
  triggerBrowserAction(m_browser, "RenameItem");
  QCOMPARE(m_probe->lastErcode(common::UpdateDocument), common::NoEr);
  QCOMPARE(stored(id, "document_name"), QStringLiteral("Final"));
  QVERIFY(editorOf(window)->document()->isModified());

  // The save stores the text and must not put the old name back.
  save(window);
  QVERIFY(!editorOf(window)->document()->isModified());
  QVERIFY(storedBody(id).contains(QStringLiteral("Typed while the browser renames")));
  QCOMPARE(stored(id, "document_name"), QStringLiteral("Final"));
}

// A body the editor shows broken up for the layout (a key of 300 characters without a break, a
// paragraph of 20,000 characters), with one word edited elsewhere, is stored as it came with
// that edit: no zero width space, no split paragraph in the server's row.
void TestDocumentEditorStandIn::longRunsStoredAsTheyCame() {
  DocumentEditorView *window = openNewDocument(QStringLiteral("Keys"));
  QVERIFY(window != nullptr);
  const std::uint32_t id = documentId(QStringLiteral("Keys"));
  QByteArray bytes;
  for (int i = 0; i < 225; ++i)
    bytes += char((i * 53 + 7) & 0xff);
  const QString key = QString::fromLatin1(bytes.toBase64());
  QString paragraph;
  for (int i = 0; i < 1111; ++i)
    paragraph += QStringLiteral("lorem ipsum dolor ");
  editorOf(window)->document()->setHtml(QStringLiteral("<p>%1</p><p>%2</p><p>Last word</p>").arg(key, paragraph));
  save(window);
  const QString first = storedBody(id);
  QVERIFY(first.contains(key));
  QVERIFY(!first.contains(QChar(0x200b)));

  // Opened anew, the window shows the body bounded.
  const QPointer<DocumentEditorView> closed(window);
  QVERIFY(window->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(closed.isNull());
  window = openFromBrowser(QStringLiteral("Keys"));
  QVERIFY(window != nullptr);
  QVERIFY(editorOf(window)->toPlainText().contains(QChar(0x200b)));
  QTextCursor cursor(editorOf(window)->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringLiteral(" edited"));
  save(window);
  QCOMPARE(m_probe->lastErcode(common::UpdateDocument), common::NoEr);

  TextDocument expected;
  expected.setHtml(first);
  QTextCursor same(&expected);
  same.movePosition(QTextCursor::End);
  same.insertText(QStringLiteral(" edited"));
  const QString second = storedBody(id);
  QVERIFY(!second.contains(QChar(0x200b)));
  QCOMPARE(second, expected.toHtml(QByteArrayLiteral("utf-8")));
}

// Characters that are signs of a simplified body's joined lines (its line ends shown as return
// arrows and its tabs as tab arrows, as its lines hold pilcrows and right arrows), typed into
// them, are stored as the characters they are: the server's row holds the body's text with them.
void TestDocumentEditorStandIn::charactersOfSignsStoredAsTyped() {
  DocumentEditorView *window = openNewDocument(QStringLiteral("Lines"));
  QVERIFY(window != nullptr);
  const std::uint32_t id = documentId(QStringLiteral("Lines"));
  editorOf(window)->document()->setHtml(longrunbodies::joinedLines());
  save(window);
  const QString first = storedBody(id);
  QVERIFY(first.contains(QStringLiteral("line 2999 \u00b6\t\u2192 end")));

  // Opened anew, the window shows the body in its plain form, the lines past 2,000 joined.
  const QPointer<DocumentEditorView> closed(window);
  QVERIFY(window->close());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(closed.isNull());
  window = openFromBrowser(QStringLiteral("Lines"));
  QVERIFY(window != nullptr);
  QVERIFY(window->isBodySimplified());
  DocumentEditor *editor = editorOf(window);
  const QString line = QStringLiteral("line 2500 ");
  QTextCursor cursor = longrunbodies::endOfLine2500(*editor->document());
  QVERIFY(!cursor.isNull());
  QCOMPARE(editor->document()->characterAt(cursor.position()), QChar(0x21b5));
  editor->setTextCursor(cursor);
  const QString typed = QStringLiteral(" TYPED-A\u21b5B-\u00b6-C\u21e5D\u2192 END");
  for (const QChar c : typed) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(editor, &press);
  }
  Prompter::setNextAnswer(QMessageBox::Save);
  save(window);
  QCOMPARE(m_probe->lastErcode(common::UpdateDocument), common::NoEr);

  TextDocument expected;
  expected.setHtml(first);
  QString text = expected.toPlainText();
  text.insert(text.indexOf(line) + line.size() + 7, typed);
  TextDocument stored;
  stored.setHtml(storedBody(id));
  QCOMPARE(stored.toPlainText(), text);
}

void TestDocumentEditorStandIn::deletedFromBrowser_data() {
  QTest::addColumn<bool>("modified");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closed");

  QTest::newRow("unmodified") << false << int(QMessageBox::NoButton) << true;
  QTest::newRow("modified, discarded") << true << int(QMessageBox::Discard) << true;
  // The save on closing is refused, the document being gone: the text stays on the screen.
  QTest::newRow("modified, save refused") << true << int(QMessageBox::Save) << false;
}

void TestDocumentEditorStandIn::deletedFromBrowser() {
  QFETCH(bool, modified);
  QFETCH(int, answer);
  QFETCH(bool, closed);

  DocumentEditorView *window = openNewDocument(QStringLiteral("Short-lived"));
  QVERIFY(window != nullptr);
  if (modified)
    retype(window, QStringLiteral("Typed before the deletion"));
  const QPointer<DocumentEditorView> guard(window);

  // The browser's deletion, confirmed; its reply makes the manager close the document's window.
  MainPaneListWidget *main = m_browser->mainPane();
  main->setCurrentItem(main->findItems(QStringLiteral("Short-lived"), Qt::MatchExactly).value(0));
  Prompter::setNextAnswer(QMessageBox::Ok);
  if (modified)
    Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  triggerBrowserAction(m_browser, "DeleteItem");
  QCOMPARE(m_probe->lastErcode(common::DeleteDocument), common::NoEr);
  QCOMPARE(main->count(), 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(guard.isNull(), closed);
  if (!closed) {
    QCOMPARE(m_probe->lastErcode(common::UpdateDocument), common::ServiceBadDocumentIdEr);
    QVERIFY(editorOf(window)->document()->isModified());
  }
}

// --- revision history ------------------------------------------------------------------------

void TestDocumentEditorStandIn::revisionHistory() {
  DocumentEditorView *window = openNewDocument(QStringLiteral("Report"));
  QVERIFY(window != nullptr);
  const QStringList versions = {QStringLiteral("First version"), QStringLiteral("Second version"),
                                QStringLiteral("Third version")};
  for (const QString &version : versions) {
    retype(window, version);
    save(window);
    QVERIFY(!editorOf(window)->document()->isModified());
  }

  QAction *saveAction = editorAction(window, "Save");
  // The revision dates in the catalogue's date-time format.
  QCoreApplication::installTranslator(&m_translator);
  auto *dock = window->findChild<QDockWidget *>(QStringLiteral("RevisionHistoryDockWidget"));
  QVERIFY(dock != nullptr);
  QVERIFY(dock->toggleViewAction()->isEnabled());
  dock->toggleViewAction()->trigger();
  QVERIFY(dock->isVisible());
  auto *list = qobject_cast<QListWidget *>(dock->widget());

  // The past rows saved by this window, newest first: the current row and the never-modified
  // row of the insert are left out.
  QCOMPARE(list->count(), 2);
  const QRegularExpression shown(QStringLiteral("^Report revised \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
  QStringList starts;
  for (int row = 0; row < list->count(); ++row) {
    QVERIFY2(shown.match(list->item(row)->text()).hasMatch(), qPrintable(list->item(row)->text()));
    starts << list->item(row)->data(Qt::UserRole).toString();
    QCOMPARE(starts.last().size(), 32);
  }
  QVERIFY(starts.at(0) > starts.at(1));

  // Each revision shows exactly its own body, read-only.
  DocumentEditor *editor = editorOf(window);
  emit list->itemClicked(list->item(0));
  QCOMPARE(editor->toPlainText(), versions.at(1));
  emit list->itemClicked(list->item(1));
  QCOMPARE(editor->toPlainText(), versions.at(0));
  QVERIFY(editor->isReadOnly());
  QVERIFY(!saveAction->isEnabled());

  // Hiding the dock brings the current body back, editable.
  dock->toggleViewAction()->trigger();
  QCOMPARE(editor->toPlainText(), versions.at(2));
  QVERIFY(!editor->isReadOnly());
  QVERIFY(saveAction->isEnabled());
  QCOMPARE(list->count(), 0);
}

void TestDocumentEditorStandIn::closingWhileShowingARevision() {
  DocumentEditorView *window = openNewDocument(QStringLiteral("Minutes"));
  QVERIFY(window != nullptr);
  const std::uint32_t id = documentId(QStringLiteral("Minutes"));
  retype(window, QStringLiteral("Saved once"));
  save(window);
  retype(window, QStringLiteral("Unsaved words"));
  auto *dock = window->findChild<QDockWidget *>(QStringLiteral("RevisionHistoryDockWidget"));
  dock->toggleViewAction()->trigger();
  QVERIFY(dock->isVisible());

  // The unsaved body is not the one on the screen, yet closing must still offer to save it.
  const QPointer<DocumentEditorView> guard(window);
  Prompter::setNextAnswer(QMessageBox::Save);
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  int questions = 0;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    questions += prompt.kind == Prompter::Kind::Question ? 1 : 0;
  // Open fault: the window asks about the revision on the screen, not the body, and closes
  // without a word. Remove this mark together with the fix.
  QCOMPARE(questions, 1);
  QVERIFY(guard.isNull());
  QVERIFY2(storedBody(id).contains(QStringLiteral("Unsaved words")), qPrintable(storedBody(id)));
}

// --- web pages -------------------------------------------------------------------------------

void TestDocumentEditorStandIn::webPages() {
  DocumentEditorView *window = openNewDocument(QStringLiteral("Links"));
  QVERIFY(window != nullptr);
  // The boxes in the catalogue's words.
  QCoreApplication::installTranslator(&m_translator);
  const std::uint32_t id = documentId(QStringLiteral("Links"));
  auto *dock = window->findChild<UrlDockWidget *>();
  QListWidget *list = dock->urlListWidget();
  const auto showDock = [dock] {
    if (dock->isVisible())
      dock->toggleViewAction()->trigger();
    dock->toggleViewAction()->trigger();
  };
  showDock();
  QVERIFY(dock->isVisible());
  QCOMPARE(list->count(), 0);

  // Added through the dialog: one row each; the address in its default form, so that the
  // address the list shows finds the row again.
  const auto add = [window](const QString &address, const QString &description) {
    Prompter::setNextDialog([=](QDialog &dialog) {
      const QList<QLineEdit *> lines = dialog.findChildren<QLineEdit *>();
      lines.at(0)->setText(address);
      lines.at(1)->setText(description);
      return int(QDialog::Accepted);
    });
    urlButton(window, "AddButton")->click();
  };
  add(QStringLiteral("https://docs.example.org/guide"), QStringLiteral("The guide"));
  add(QStringLiteral("https://Wiki.Example.org/a page"), QStringLiteral("A page"));
  QCOMPARE(m_probe->lastErcode(common::InsertDocumentWebpage), common::NoEr);
  const QString guide = QStringLiteral("https://docs.example.org/guide");
  const QString page = QUrl(QStringLiteral("https://Wiki.Example.org/a page")).toString();
  QMap<QString, QString> expected{{guide, QStringLiteral("The guide")}, {page, QStringLiteral("A page")}};
  QCOMPARE(storedPages(id), expected);

  // The same address again: listed already, it is not sent; the server keeps the first
  // description, and the window says the page is attached already, not that anything failed.
  const std::size_t replies = m_probe->replies.size();
  add(guide, QStringLiteral("Twice"));
  QCOMPARE(m_probe->replies.size(), replies);
  QCOMPARE(storedPages(id), expected);
  QVERIFY(warningTexts().isEmpty());
  const QString already = QStringLiteral("The web page %1 is attached to the document already.");
  QCOMPARE(Prompter::prompts().last().text, already.arg(guide));
  QCOMPARE(texts(list), (QStringList{guide, page}));
  QCOMPARE(list->item(0)->statusTip(), QStringLiteral("The guide"));

  // Another window attaches a page this list does not show yet: adding it here is refused as a
  // duplicate, told as attached already, and the list then shows it.
  const QString notes = QStringLiteral("https://docs.example.org/notes");
  InsertDocumentWebpageRequest elsewhere;
  elsewhere.mutable_document_webpage()->set_document_webpage_document_id(id);
  elsewhere.mutable_document_webpage()->set_document_webpage_url(notes.toStdString());
  elsewhere.mutable_document_webpage()->set_document_webpage_description("Theirs");
  QVERIFY(direct(common::InsertDocumentWebpage, elsewhere, nullptr));
  expected.insert(notes, QStringLiteral("Theirs"));
  add(notes, QStringLiteral("Mine"));
  QCOMPARE(m_probe->lastErcode(common::InsertDocumentWebpage), common::DatabaseEr);
  QCOMPARE(storedPages(id), expected);
  QVERIFY(warningTexts().isEmpty());
  QCOMPARE(Prompter::prompts().last().text, already.arg(notes));
  QCOMPARE(texts(list), (QStringList{guide, notes, page}));
  expected.remove(notes);
  list->clearSelection();
  list->item(1)->setSelected(true);
  urlButton(window, "RemoveButton")->click();
  QCOMPARE(storedPages(id), expected);

  // Listed again from the server, with the descriptions as status tips.
  showDock();
  QCOMPARE(texts(list), (QStringList{guide, page}));
  QCOMPARE(list->item(1)->statusTip(), QStringLiteral("A page"));

  // A new description for the listed page.
  list->clearSelection();
  list->item(1)->setSelected(true);
  Prompter::setNextDialog([](QDialog &dialog) {
    static_cast<QInputDialog &>(dialog).setTextValue(QStringLiteral("Described anew"));
    return int(QDialog::Accepted);
  });
  urlButton(window, "EditButton")->click();
  QCOMPARE(m_probe->lastErcode(common::UpdateDocumentWebpage), common::NoEr);
  expected[page] = QStringLiteral("Described anew");
  QCOMPARE(storedPages(id), expected);

  // Removed: the row goes, the other stays.
  list->clearSelection();
  list->item(0)->setSelected(true);
  urlButton(window, "RemoveButton")->click();
  QCOMPARE(m_probe->lastErcode(common::DeleteDocumentWebpage), common::NoEr);
  expected.remove(guide);
  QCOMPARE(storedPages(id), expected);
  showDock();
  QCOMPARE(texts(list), QStringList{page});
  QCOMPARE(list->item(0)->statusTip(), QStringLiteral("Described anew"));
}

// --- audited actions -------------------------------------------------------------------------

// What the server holds after a save or an added web page whose reply was lost (the server
// acted, then cut its reply after the header) or that never reached it (nothing listens on
// the port), and what the window shows: a lost reply is read back, never told as a refusal.
// A save after the browser renamed the document with its reply lost, the rename settled by
// reading it back, keeps the server's new name, and the window shows it.
void TestDocumentEditorStandIn::lostReplies_data() {
  QTest::addColumn<bool>("webPage");  // an added web page rather than a saved body
  QTest::addColumn<bool>("reached");  // the server got the request (and cut its reply)
  QTest::addColumn<bool>("renamed");  // the browser renamed the document first, its reply lost
  QTest::newRow("save, reply cut") << false << true << false;
  QTest::newRow("save, server gone") << false << false << false;
  QTest::newRow("web page, reply cut") << true << true << false;
  QTest::newRow("web page, server gone") << true << false << false;
  QTest::newRow("save after a rename read back, reply cut") << false << true << true;
}

void TestDocumentEditorStandIn::lostReplies() {
  QFETCH(bool, webPage);
  QFETCH(bool, reached);
  QFETCH(bool, renamed);
  DocumentEditorView *window = openNewDocument(QStringLiteral("Fragile"));
  QVERIFY(window != nullptr);
  const std::uint32_t id = documentId(QStringLiteral("Fragile"));
  if (renamed) {
    // The server renames it and cuts its reply; the browser reads the name back and says so.
    MainPaneListWidget *main = m_browser->mainPane();
    main->setCurrentItem(main->findItems(QStringLiteral("Fragile"), Qt::MatchExactly).value(0));
    Prompter::setNextDialog([](QDialog &dialog) {
      static_cast<QInputDialog &>(dialog).setTextValue(QStringLiteral("Sturdy"));
      return int(QDialog::Accepted);
    });
    QCOMPARE(standin::control(m_ready, QStringLiteral("fault close-after-header")), QStringLiteral("ok"));
    triggerBrowserAction(m_browser, "RenameItem");
    QCOMPARE(stored(id, "document_name"), QStringLiteral("Sturdy"));
    QVERIFY2(warningTexts().isEmpty(), qPrintable(warningTexts().join(QLatin1Char('\n'))));
    QCOMPARE(texts(*main), QStringList{"Sturdy"});
  }
  QCoreApplication::installTranslator(&m_translator);
  auto *dock = window->findChild<UrlDockWidget *>();
  if (webPage)
    dock->toggleViewAction()->trigger();
  const int port = m_ready.value(QStringLiteral("port")).toInt();
  const QString address = QStringLiteral("https://docs.example.org/fragile");
  QStringList addressesShown;
  const auto act = [&] {
    if (webPage) {
      Prompter::setNextDialog([&](QDialog &dialog) {
        const QList<QLineEdit *> lines = dialog.findChildren<QLineEdit *>();
        addressesShown << lines.at(0)->text();
        lines.at(0)->setText(address);
        lines.at(1)->setText(QStringLiteral("Kept"));
        return int(QDialog::Accepted);
      });
      // After a failure the dialog opens again with what was typed; this test cancels it.
      Prompter::setNextDialog([&](QDialog &dialog) {
        addressesShown << dialog.findChildren<QLineEdit *>().at(0)->text();
        return int(QDialog::Rejected);
      });
      urlButton(window, "AddButton")->click();
    } else {
      retype(window, QStringLiteral("Typed before the fault"));
      save(window);
    }
  };
  if (reached) {
    QCOMPARE(standin::control(m_ready, QStringLiteral("fault close-after-header")), QStringLiteral("ok"));
    act();
  } else {
    QVERIFY(setServerPort(standin::closedPort()));
    act();
    QVERIFY(setServerPort(port));
  }

  // The server holds the change exactly when it got it; the window shows what it holds.
  if (webPage) {
    const QMap<QString, QString> expected =
        reached ? QMap<QString, QString>{{address, QStringLiteral("Kept")}} : QMap<QString, QString>{};
    QCOMPARE(storedPages(id), expected);
    const QStringList listed = reached ? QStringList{address} : QStringList{};
    QCOMPARE(texts(dock->urlListWidget()), listed);
    const QString start = QStringLiteral("https://");  // what the dialog starts with
    const QStringList shown = reached ? QStringList{start} : QStringList{start, address};
    QCOMPARE(addressesShown, shown);
  } else {
    QCOMPARE(storedBody(id).contains(QStringLiteral("Typed before the fault")), reached);
    QCOMPARE(editorOf(window)->document()->isModified(), !reached);
    QCOMPARE(editorOf(window)->toPlainText(), QStringLiteral("Typed before the fault"));
  }
  // A save changes the body alone: the name stays the server's, and the editor follows a rename
  // read back as it follows one whose reply came.
  QCOMPARE(stored(id, "document_name"), renamed ? QStringLiteral("Sturdy") : QStringLiteral("Fragile"));
  if (renamed)
    QVERIFY2(window->windowTitle().startsWith(QLatin1String("Sturdy")), qPrintable(window->windowTitle()));
  const QStringList warnings = warningTexts();
  if (reached) {
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
  } else {
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QStringLiteral("no reply was received from the server")) &&
                 !warnings.first().contains(QStringLiteral("may have")),
             qPrintable(warnings.first()));
  }
  QCoreApplication::removeTranslator(&m_translator);
}

void TestDocumentEditorStandIn::auditedActions_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("opcode");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("file");

  QTest::newRow("copy") << "Copy" << int(common::LogEventCopyDocumentToClipboard)
                        << int(common::CopyDocumentToClipboardLogged) << QString();
  QTest::newRow("paste") << "Paste" << int(common::LogEventPasteDocumentFromClipboard)
                         << int(common::PasteDocumentFromClipboardLogged) << QString();
  QTest::newRow("text file") << "ExportToTextFile" << int(common::LogEventExportDocumentToTextFile)
                             << int(common::ExportDocumentToTextFileLogged) << QStringLiteral("out.txt");
  QTest::newRow("pdf file") << "ExportToPdfFile" << int(common::LogEventExportDocumentToPdfFile)
                            << int(common::ExportDocumentToPdfFileLogged) << QStringLiteral("out.pdf");
}

void TestDocumentEditorStandIn::auditedActions() {
  QFETCH(QString, action);
  QFETCH(int, opcode);
  QFETCH(int, kind);
  QFETCH(QString, file);

  DocumentEditorView *window = openNewDocument(QStringLiteral("Audited"));
  QVERIFY(window != nullptr);
  retype(window, QStringLiteral("Words to copy"));
  save(window);
  editorOf(window)->selectAll();
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  QTemporaryDir folder;
  if (!file.isEmpty())
    Prompter::setNextFileName(folder.filePath(file));

  QAction *trigger = editorAction(window, action.toLatin1().constData());
  QVERIFY(trigger != nullptr);
  QVERIFY(trigger->isEnabled());
  m_probe->logged.clear();
  const std::size_t replies = m_probe->replies.size();
  trigger->trigger();

  // The line is written on the client; the request never reaches the server, which would
  // answer any opcode it does not serve.
  QCOMPARE(m_probe->logged, QList<common::Evcode>{common::Evcode(kind)});
  QCOMPARE(m_probe->replies.size(), replies);
  QVERIFY(m_probe->lastErcode(common::Opcode(opcode)) == common::UnsetEr);
  if (!file.isEmpty())
    QVERIFY(QFileInfo(folder.filePath(file)).size() > 0);
}

QTEST_MAIN(TestDocumentEditorStandIn)
#include "tst_documenteditor_standin.moc"
