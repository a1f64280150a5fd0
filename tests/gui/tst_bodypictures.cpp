// The pictures of a body from the server or another user, in every widget that shows one: the
// document editor window, the message reader window, the message viewer with the document the
// toolkit gives it (the editor's chain of earlier messages), and the revision dialog. A body
// decides nothing about local files: only a program resource or a "pictures:" name of a
// bounded regular file inside the picture directories shows; devices, FIFOs, paths, URLs and
// escapes show as the missing picture and are never opened.

#include "picturesources.h"

#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "editor/texteditor.h"
#include "gui/dialog/documentrevisiondialog.h"
#include "gui/lib/prompter.h"
#include "gui/widgets/textreader.h"
#include "network/registry.h"
#include "view/documenteditorview.h"
#include "view/messagereaderview.h"
#include "view/messageviewer.h"

#include "document.pb.h"
#include "message.pb.h"
#include "selectmessagechainreply.pb.h"
#include "selectuserreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QtTest>

#include <memory>

namespace {

constexpr std::uint32_t Me = 100001;

enum Surface { EditorWindow, ReaderWindow, ChainViewer, RevisionDialog };

Document documentWithBody(const QString &body) {
  Document document;
  document.set_document_id(42);
  document.set_document_user_id(Me);
  document.set_document_name("Plan");
  document.set_document_body(body.toStdString());
  SecurityDescriptor *descriptor = document.mutable_document_security_descriptor();
  descriptor->set_active(0xfffff);
  descriptor->set_permissions(0xfff);
  return document;
}

vorn::Message messageWithBody(const QString &body) {
  vorn::Message message;
  message.set_message_id(30);
  message.set_message_user_id(Me + 1);
  message.set_message_user_first_name("Ann");
  message.set_message_user_last_name("Able");
  message.set_message_subject("Pictures");
  message.set_message_creation_date("2026-01-02 03:04:05.000000000000");
  message.set_message_body(body.toStdString());
  message.mutable_message_security_descriptor()->set_permissions(0xfff);
  return message;
}

}  // namespace

class TestBodyPictures : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void picturesOfBodies_data();
  void picturesOfBodies();

private:
  std::unique_ptr<TemporaryHome> m_home;
  std::unique_ptr<PictureFolder> m_folder;
  std::unique_ptr<DirectServer> m_server;
};

void TestBodyPictures::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  m_folder = std::make_unique<PictureFolder>();
  QVERIFY(m_folder->isValid());
  // A relative name must not be found in the working folder either.
  QVERIFY(QDir::setCurrent(m_folder->pictures()));
}

void TestBodyPictures::init() {
  Prompter::setScripted(true);
  ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUserId(Me);
  // The viewer's chain select answers no earlier message, its recipient selects one user.
  m_server = std::make_unique<DirectServer>([](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.majorOpcode == common::SelectUser) {
      SelectUserReply users;
      users.add_user()->set_user_id(Me);
      reply.body = users.SerializeAsString();
    } else {
      reply.body = vorn::SelectMessageChainReply().SerializeAsString();
    }
    return reply;
  });
}

void TestBodyPictures::cleanup() {
  m_server.reset();
  Prompter::setScripted(false);
}

void TestBodyPictures::picturesOfBodies_data() {
  QTest::addColumn<int>("surface");
  QTest::addColumn<QString>("source");
  QTest::addColumn<int>("shown");
  const std::pair<Surface, const char *> surfaces[] = {{EditorWindow, "document editor"},
                                                       {ReaderWindow, "message reader"},
                                                       {ChainViewer, "message viewer"},
                                                       {RevisionDialog, "revision dialog"}};
  for (const auto &[surface, name] : surfaces) {
    for (const PictureSource &each : pictureSources(*m_folder))
      QTest::addRow("%s: %s", name, each.name) << int(surface) << each.source << int(each.shown);
  }
}

void TestBodyPictures::picturesOfBodies() {
  QFETCH(int, surface);
  QFETCH(QString, source);
  QFETCH(int, shown);
  const QString body = bodyWithPicture(source);
  const FifoWatch fifo(m_folder->fifo());

  std::unique_ptr<QWidget> window;
  const QTextDocument *document = nullptr;
  std::unique_ptr<MessageViewer> viewer;
  switch (surface) {
  case EditorWindow: {
    auto *editorWindow = new DocumentEditorView(documentWithBody(body));
    window.reset(editorWindow);
    auto *editor = editorWindow->findChild<DocumentEditor *>();
    QVERIFY(editor != nullptr);
    document = editor->document();
    break;
  }
  case ReaderWindow: {
    auto *readerWindow = new MessageReaderView(messageWithBody(body));
    window.reset(readerWindow);
    document = readerWindow->reader()->document();
    break;
  }
  case ChainViewer:
    viewer = std::make_unique<MessageViewer>();
    viewer->showMessage(messageWithBody(body), false, false, false, false);
    document = viewer->reader()->document();
    break;
  case RevisionDialog: {
    auto *dialog =
        new DocumentRevisionDialog(QStringLiteral("Plan"), QStringLiteral("2026-01-02 03:04:05.000000000000"), body);
    window.reset(dialog);
    document = dialog->findChild<QTextEdit *>()->document();
    break;
  }
  }
  QVERIFY(document != nullptr);
  QVERIFY2(document->toPlainText().contains(QStringLiteral("before")), qPrintable(document->toPlainText()));
  // Laid out and painted, as a user sees it.
  QWidget *shownWidget = window != nullptr ? window.get() : viewer->reader();
  shownWidget->show();
  QVERIFY(QTest::qWaitForWindowExposed(shownWidget));
  QVERIFY(showsExpectedPicture(document, source, static_cast<Shown>(shown)));
  QVERIFY2(!fifo.opened(), "the FIFO was opened");
}

QTEST_MAIN(TestBodyPictures)
#include "tst_bodypictures.moc"
