/*
 * Prepares each editor test and plays the bus for its windows. Fixed surroundings are made once
 * per program, while the settings, server, recorded requests and error codes are renewed before
 * each test. A window from newWindow() has its requests recorded in m_sent, and saves and web-page
 * changes are answered inside the same signal call, so a test can check the outcome right after
 * triggering the action.
 */
#include "documenteditortestsupport.h"

#include "core/clock.h"
#include "gui/lib/prompter.h"
#include "gui/lib/url.h"
#include "network/registry.h"
#include "network/serverrequest.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>
#include <QtTest>

namespace editortest {

Document makeDocument(std::uint32_t owner, std::uint32_t permissions, std::uint32_t sessionSeconds,
                      bool hasDescriptor) {
  Document document;
  document.set_document_id(DocumentId);
  document.set_document_user_id(owner);
  document.set_document_name(Name);
  document.set_document_body(Body);
  // Without a descriptor, permissions and sessionSeconds are ignored.
  if (hasDescriptor) {
    document.mutable_document_security_descriptor()->set_permissions(permissions);
    document.mutable_document_security_descriptor()->set_session_duration(sessionSeconds);
  }
  return document;
}

void edit(EditorWindow *window, const QString &text) {
  QTextCursor cursor(window->editorWidget()->document());
  // A new cursor starts at position 0, so without this move the text would go before the body.
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
}

}  // namespace editortest

using namespace editortest;

DocumentEditorTest::~DocumentEditorTest() = default;

void DocumentEditorTest::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  // A failed QVERIFY returns from this function at once, leaving the translator uninstalled.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
  qRegisterMetaType<Url>();
}

void DocumentEditorTest::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  Clock::setFixedTime(fixedNow());
  registry()->setUserId(Me);
  m_server = std::make_unique<DirectServer>();
  setServerHost("docs.example.org");
  m_sent.clear();
  m_saveErcode = common::NoEr;
  m_webpageErcode = common::NoEr;
}

void DocumentEditorTest::cleanup() {
  // A window the test already deleted reads as null here, and deleting null does nothing. The
  // windows go before the server they select from.
  for (const QPointer<EditorWindow> &window : m_windows)
    delete window.data();
  m_windows.clear();
  m_server.reset();
  Prompter::setScripted(false);
}

void DocumentEditorTest::cleanupTestCase() { Clock::setFixedTime(boost::posix_time::not_a_date_time); }

EditorWindow *DocumentEditorTest::newWindow(const Document &document) {
  auto *window = new EditorWindow(document);
  m_windows << window;
  // The error codes are read when a request arrives, so a test may set them after opening the
  // window. Requests with other opcodes are recorded but get no reply.
  connect(window, &AbstractViewWindow::deliverRequest, this,
          [this, window](common::Opcode major, common::Opcode minor, const std::string &request) {
            m_sent.push_back({major, minor, request});
            if (major == common::UpdateDocument)
              window->receiveReply(major, minor, request, m_saveErcode, common::NoEr, std::string());
            else if (major == common::InsertDocumentWebpage || major == common::UpdateDocumentWebpage ||
                     major == common::DeleteDocumentWebpage)
              window->receiveReply(major, minor, request, m_webpageErcode, common::NoEr, std::string());
          });
  return window;
}
