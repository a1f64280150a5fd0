// The keyring and keys windows against the stand-in server over TLS. One user grants keys on
// a document and a folder to another (and one more key that has expired); the holder's
// windows list the unexpired keys, and opening the document through its key fetches it into
// an editor window and clears the key's unopened mark on the server and in the list. An owner
// changes and deletes keys in a document keyring window, and the server keeps the result.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "gui/widgets/abstractviewwindow.h"
#include "application/applicationcomponent.h"
#include "network/cryptographer.h"
#include "view/documenteditorview.h"
#include "model/documentkeyitemmodel.h"
#include "view/documentkeyringview.h"
#include "model/documentkeysitemmodel.h"
#include "view/documentkeysview.h"
#include "view/folderkeysview.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "core/keyrequests.h"
#include "core/securitydescriptorbits.h"
#include "network/serverrequest.h"
#include "tests/testsupport/standinserver.h"

#include "insertdocumentkeyrequest.pb.h"
#include "insertdocumentreply.pb.h"
#include "insertdocumentrequest.pb.h"
#include "insertfolderkeyrequest.pb.h"
#include "insertfolderreply.pb.h"
#include "insertfolderrequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentkeyrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QFont>
#include <QJsonObject>
#include <QPointer>
#include <QSettings>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

QTreeView *treeOf(QWidget *window) { return window->findChild<QTreeView *>(); }

// The keys the server holds on a document, read by the logged-on owner.
std::vector<DocumentKey> storedKeys(quint32 documentId) {
  Document document;
  document.set_document_id(documentId);
  SelectDocumentKeyRequest select = selectDocumentKeyring(document);
  ServerRequest exchange(common::SelectDocumentKey, common::NoOp, select.SerializeAsString());
  SelectDocumentKeyReply stored;
  if (!exchange.execute() || !stored.ParseFromString(exchange.reply()))
    return {};
  return {stored.document_key().begin(), stored.document_key().end()};
}

// A loopback port nothing listens on (the system's choice of a free one, let go again): the
// server is gone.
int closedPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (probe >= 0 && bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
      getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  if (probe >= 0)
    close(probe);
  return port;
}

}  // namespace

class TestHeldKeys : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void holderListsAndOpensTheKeys();
  void unopenedMarkClearedUnderALostReply_data();
  void unopenedMarkClearedUnderALostReply();
  void ownerChangesAndDeletesKeys();
  void keyringTellsWhatTheServerHolds_data();
  void keyringTellsWhatTheServerHolds();

private:
  void logOn(const QString &name, const QString &password);
  quint32 addUser(QString *name, QString *password);

  std::unique_ptr<TemporaryHome> m_home;
  QJsonObject m_ready;
  ApplicationComponent *m_app = nullptr;
  LastReply *m_bus = nullptr;
};

void TestHeldKeys::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  Prompter::setScripted(true);
  m_ready = standin::readReadyAndTrustCa();
  QVERIFY2(!m_ready.isEmpty(), "the stand-in server's ready.json cannot be read");
  const QSettings shared(qEnvironmentVariable("CLIENT_SETTINGS"), QSettings::IniFormat);
  QVERIFY(cryptographer()->loadDigestSuffixes(shared));
  resetServerRequestState();
  setServerHost("localhost");
  QVERIFY(setServerPort(m_ready.value(QStringLiteral("port")).toInt()));
}

void TestHeldKeys::init() {
  m_app = new ApplicationComponent();
  m_bus = new LastReply();
  QVERIFY(m_app->attachView(m_bus));
}

void TestHeldKeys::cleanup() {
  deleteTopLevelWindows<AbstractViewWindow>();
  delete m_bus;
  delete m_app;
  m_bus = nullptr;
  m_app = nullptr;
}

quint32 TestHeldKeys::addUser(QString *name, QString *password) {
  const QString answer = standin::addUser(m_ready, QStringLiteral("keys-"), name, password);
  return answer.startsWith(QLatin1String("ok ")) ? answer.mid(3).toUInt() : 0;
}

void TestHeldKeys::logOn(const QString &name, const QString &password) {
  m_bus->send(common::AuthenticateUser, standin::logonRequest(name, password));
}

void TestHeldKeys::holderListsAndOpensTheKeys() {
  QString ownerName, ownerPassword, holderName, holderPassword;
  const quint32 owner = addUser(&ownerName, &ownerPassword);
  const quint32 holder = addUser(&holderName, &holderPassword);
  QVERIFY(owner != 0 && holder != 0);

  // The owner's folder and two documents, with keys for the holder.
  logOn(ownerName, ownerPassword);
  QCOMPARE(registry()->userId(), owner);
  InsertFolderRequest folderRequest;
  folderRequest.mutable_folder()->set_folder_name("Shared");
  folderRequest.mutable_folder()->set_folder_parent_id(0);
  InsertFolderReply folderReply;
  QVERIFY(folderReply.ParseFromString(m_bus->send(common::InsertFolder, folderRequest.SerializeAsString())));
  const quint32 folderId = folderReply.folder().folder_id();

  quint32 documents[2] = {0, 0};
  const char *names[2] = {"Plan", "Old draft"};
  for (int i = 0; i < 2; ++i) {
    InsertDocumentRequest documentRequest;
    Document *document = documentRequest.mutable_document();
    document->set_document_folder_id(folderId);
    document->set_document_name(names[i]);
    document->set_document_body("<p>Body of " + std::string(names[i]) + "</p>");
    standin::describeViewAndSearch(document->mutable_document_security_descriptor(), DateTimeText::OpenEnd);
    InsertDocumentReply documentReply;
    QVERIFY(documentReply.ParseFromString(m_bus->send(common::InsertDocument, documentRequest.SerializeAsString())));
    documents[i] = documentReply.document().document_id();

    InsertDocumentKeyRequest keyRequest;
    DocumentKey *key = keyRequest.mutable_document_key();
    key->set_document_key_document_id(documents[i]);
    key->set_document_key_user_id(holder);
    key->set_document_key_document_revision(DateTimeText::OpenEnd);
    // The second key expired long ago.
    standin::describeViewAndSearch(key->mutable_document_key_security_descriptor(),
                                   i == 0 ? "2099-01-01 00:00:00.000000000000" : "2001-01-01 00:00:00.000000000000");
    m_bus->send(common::InsertDocumentKey, keyRequest.SerializeAsString());
  }
  InsertFolderKeyRequest folderKeyRequest;
  folderKeyRequest.mutable_folder_key()->set_folder_key_folder_id(folderId);
  folderKeyRequest.mutable_folder_key()->set_folder_key_user_id(holder);
  standin::describeViewAndSearch(folderKeyRequest.mutable_folder_key()->mutable_folder_key_security_descriptor(),
                                 "2099-01-01 00:00:00.000000000000");
  m_bus->send(common::InsertFolderKey, folderKeyRequest.SerializeAsString());

  // The holder's lists: the unexpired keys only, the new document key not opened yet.
  logOn(holderName, holderPassword);
  QCOMPARE(registry()->userId(), holder);
  auto *documentKeys = new DocumentKeysView();
  QVERIFY(m_app->attachView(documentKeys));
  QAbstractItemModel *shown = treeOf(documentKeys)->model();
  QCOMPARE(shown->rowCount(), 1);
  QCOMPARE(shown->index(0, DocumentKeysItemModel::DocumentColumn).data().toString(), QStringLiteral("Plan"));
  QVERIFY(!shown->index(0, DocumentKeysItemModel::CreatedColumn).data().toString().isEmpty());
  QCOMPARE(qvariant_cast<QFont>(shown->index(0, 0).data(Qt::FontRole)).weight(), int(QFont::Bold));
  DocumentKey listed;
  DocumentKeysItemModel::documentKey(listed,
                                     documentKeys->sourceModel()->item(documentKeys->sourceModel()->index(0, 0)));
  QCOMPARE(listed.document_key_document_id(), documents[0]);
  QCOMPARE(listed.document_key_user_id(), holder);

  FolderKeysView folderKeys;
  QCOMPARE(treeOf(&folderKeys)->model()->rowCount(), 1);
  QCOMPARE(treeOf(&folderKeys)->model()->index(0, 0).data().toString(), QStringLiteral("Shared"));

  // Opening the document through the key: an editor window for it, the mark gone.
  treeOf(documentKeys)->setCurrentIndex(shown->index(0, 0));
  documentKeys->openDocument();
  QList<DocumentEditorView *> editors;
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (auto *editor = qobject_cast<DocumentEditorView *>(window))
      editors << editor;
  }
  QCOMPARE(editors.size(), 1);
  QCOMPARE(editors[0]->document().document_id(), documents[0]);
  QVERIFY(Prompter::prompts().isEmpty());
  QCOMPARE(qvariant_cast<QFont>(shown->index(0, 0).data(Qt::FontRole)).weight(), int(QFont::Normal));
  documentKeys->refresh();
  shown = treeOf(documentKeys)->model();
  QCOMPARE(shown->rowCount(), 1);
  QVERIFY(!shown->index(0, 0).data(Qt::FontRole).isValid());
}

void TestHeldKeys::unopenedMarkClearedUnderALostReply_data() {
  QTest::addColumn<bool>("secondWindow");  // another keys window is open beside the one that opens
  QTest::newRow("in the window that opened it") << false;
  QTest::newRow("in another keys window") << true;
}

// The update that clears a key's unopened mark reaches the server, which cuts its reply: read
// back, the mark is gone there, and every keys window shows the key in normal type, as after
// the reply.
void TestHeldKeys::unopenedMarkClearedUnderALostReply() {
  QFETCH(bool, secondWindow);
  QString ownerName, ownerPassword, holderName, holderPassword;
  const quint32 owner = addUser(&ownerName, &ownerPassword);
  const quint32 holder = addUser(&holderName, &holderPassword);
  QVERIFY(owner != 0 && holder != 0);
  logOn(ownerName, ownerPassword);
  const quint32 documentId = standin::insertDocument(*m_bus, 0, "Minutes");
  QVERIFY(documentId != 0);
  standin::grantDocumentKey(*m_bus, documentId, holder, "2099-01-01 00:00:00.000000000000");

  logOn(holderName, holderPassword);
  QCOMPARE(registry()->userId(), holder);
  QList<DocumentKeysView *> windows;
  for (int each = 0; each < (secondWindow ? 2 : 1); ++each) {
    windows << new DocumentKeysView();
    QVERIFY(m_app->attachView(windows.last()));
    QCOMPARE(treeOf(windows.last())->model()->rowCount(), 1);
    QCOMPARE(qvariant_cast<QFont>(treeOf(windows.last())->model()->index(0, 0).data(Qt::FontRole)).weight(),
             int(QFont::Bold));
  }

  // The select that opens the document passes; the update's reply is cut.
  for (const char *fault : {"none", "close-after-header"})
    QCOMPARE(standin::control(m_ready, QStringLiteral("fault ") + fault), QStringLiteral("ok"));
  QTreeView *tree = treeOf(windows.first());
  tree->setCurrentIndex(tree->model()->index(0, 0));
  windows.first()->openDocument();
  QCOMPARE(windowsOf<DocumentEditorView>().size(), 1);

  const std::vector<DocumentKey> stored = storedKeys(documentId);
  QCOMPARE(stored.size(), std::size_t{1});
  QCOMPARE(stored[0].document_key_properties() & UnopenedMark, 0u);
  for (DocumentKeysView *window : windows) {
    const QModelIndex row = treeOf(window)->model()->index(0, 0);
    QCOMPARE(qvariant_cast<QFont>(row.data(Qt::FontRole)).weight(), int(QFont::Normal));
  }
}

void TestHeldKeys::ownerChangesAndDeletesKeys() {
  QString ownerName, ownerPassword, name, password;
  const quint32 owner = addUser(&ownerName, &ownerPassword);
  const quint32 first = addUser(&name, &password);
  const quint32 second = addUser(&name, &password);
  QVERIFY(owner != 0 && first != 0 && second != 0);
  logOn(ownerName, ownerPassword);
  const quint32 documentId = standin::insertDocument(*m_bus, 0, "Budget");
  QVERIFY(documentId != 0);
  standin::grantDocumentKey(*m_bus, documentId, first, "2099-01-01 00:00:00.000000000000");
  standin::grantDocumentKey(*m_bus, documentId, second, "2099-01-01 00:00:00.000000000000");

  // The document's keys, selected for its keyring window.
  SelectDocumentKeyRequest select;
  select.add_table_name("vorn_document_key");
  DocumentKeyColumns *columns = select.mutable_document_key_columns();
  columns->set_document_key_document_id("document_key_document_id");
  columns->set_document_key_user_id("document_key_user_id");
  columns->set_document_key_properties("document_key_properties");
  columns->set_document_key_creation_date("document_key_creation_date");
  columns->set_document_key_document_revision("document_key_document_revision");
  SecurityDescriptorColumns *descriptor = columns->mutable_document_key_security_descriptor();
  for (const char *attribute : {"active", "active_region", "active_from", "active_to", "password", "permissions",
                                "session_duration", "expiration_date"}) {
    const std::string column = std::string("document_key_security_descriptor..") + attribute;
    const google::protobuf::FieldDescriptor *field = descriptor->GetDescriptor()->FindFieldByName(attribute);
    descriptor->GetReflection()->SetString(descriptor, field, column);
  }
  select.mutable_sql_clauses()->add_where_clause("document_key_document_id = " + std::to_string(documentId));
  select.mutable_sql_clauses()->add_order_by_clause("document_key_user_id");
  select.set_document_id(documentId);
  select.set_document_name("Budget");
  emit m_bus->deliverRequest(common::SelectDocumentKey, common::OpenDocumentKeyring, select.SerializeAsString());
  QVERIFY(m_bus->ok);
  DocumentKeyringView *keyring = nullptr;
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (auto *each = qobject_cast<DocumentKeyringView *>(window); each != nullptr && each->id() == documentId)
      keyring = each;
  }
  QVERIFY(keyring != nullptr);
  QCOMPARE(keyring->keys().size(), std::size_t{2});
  QCOMPARE(keyring->keys()[0].document_key_user_id(), first);

  // The first key loses January and is saved; the server's update reply makes it the kept copy.
  AbstractItemModel *model = keyring->itemModel();
  const QModelIndex january = model->index(0, DocumentKeyItemModel::ActiveColumn + 1);
  model->setData(january, Qt::Unchecked, Qt::CheckStateRole);
  keyring->clicked(january);
  QVERIFY(keyring->hasUnsavedKeys());
  QTreeView *tree = treeOf(keyring);
  tree->setCurrentIndex(model->index(0, 0));
  keyring->saveKey();
  QVERIFY(m_bus->ok);
  QVERIFY(!keyring->hasUnsavedKeys());

  // The second key is deleted; its row goes with the reply.
  tree->setCurrentIndex(model->index(1, 0));
  Prompter::setNextAnswer(QMessageBox::Ok);
  keyring->deleteKey();
  QVERIFY(m_bus->ok);
  QCOMPARE(keyring->keys().size(), std::size_t{1});

  // What the server keeps.
  select.clear_document_id();
  select.clear_document_name();
  const std::string request = select.SerializeAsString();
  ServerRequest exchange(common::SelectDocumentKey, common::NoOp, request);
  QVERIFY(exchange.execute());
  SelectDocumentKeyReply stored;
  QVERIFY(stored.ParseFromString(exchange.reply()));
  QCOMPARE(stored.document_key_size(), 1);
  QCOMPARE(stored.document_key(0).document_key_user_id(), first);
  QCOMPARE(stored.document_key(0).document_key_security_descriptor().active(), 0xFFFFFu & ~(1u << January));
  QCOMPARE(stored.document_key(0).document_key_document_revision(), std::string(DateTimeText::OpenEnd));
}

void TestHeldKeys::keyringTellsWhatTheServerHolds_data() {
  QTest::addColumn<QString>("change");  // "new", "save", "delete"
  QTest::addColumn<QString>(
      "failure");                     // "lost reply" (the server acts, then cuts its reply), "refused", "server gone"
  QTest::addColumn<bool>("done");     // whether the server holds the change afterwards
  QTest::addColumn<QString>("told");  // a phrase of what the window says

  QTest::newRow("new, lost reply") << "new"
                                   << "lost reply" << true << "the key has been created.";
  QTest::newRow("new, refused") << "new"
                                << "refused" << false << "The key has not been created: ";
  QTest::newRow("new, server gone") << "new"
                                    << "server gone" << false << "The key has not been created: no reply was received";
  QTest::newRow("save, lost reply") << "save"
                                    << "lost reply" << true << "the key has been saved.";
  QTest::newRow("save, server gone") << "save"
                                     << "server gone" << false << "The key has not been saved: no reply was received";
  QTest::newRow("delete, lost reply") << "delete"
                                      << "lost reply" << true << "the key has been deleted.";
  QTest::newRow("delete, server gone") << "delete"
                                       << "server gone" << false
                                       << "The key has not been deleted: no reply was received";
}

// An owner's key request that fails in each way the network and the server can make it fail:
// the keyring window says what happened and shows the keys as the server holds them, and a
// lost reply is never told as a refusal.
void TestHeldKeys::keyringTellsWhatTheServerHolds() {
  QFETCH(QString, change);
  QFETCH(QString, failure);
  QFETCH(bool, done);
  QFETCH(QString, told);
  QTranslator translator;
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);
  QString ownerName, ownerPassword, name, password;
  const quint32 owner = addUser(&ownerName, &ownerPassword);
  const quint32 holder = addUser(&name, &password);
  const quint32 newcomer = addUser(&name, &password);
  QVERIFY(owner != 0 && holder != 0 && newcomer != 0);
  logOn(ownerName, ownerPassword);
  const quint32 documentId = standin::insertDocument(*m_bus, 0, "Budget");
  QVERIFY(documentId != 0);
  standin::grantDocumentKey(*m_bus, documentId, holder, "2099-01-01 00:00:00.000000000000");

  auto *keyring = new DocumentKeyringView(documentId, QStringLiteral("Budget"));
  keyring->addKeyItems(storedKeys(documentId));
  QVERIFY(m_app->attachView(keyring));
  QCOMPARE(keyring->keys().size(), std::size_t{1});
  AbstractItemModel *model = keyring->itemModel();
  treeOf(keyring)->setCurrentIndex(model->index(0, 0));
  // Saved: January off.
  if (change == QLatin1String("save")) {
    const QModelIndex january = model->index(0, DocumentKeyItemModel::ActiveColumn + 1);
    model->setData(january, Qt::Unchecked, Qt::CheckStateRole);
    keyring->clicked(january);
  }
  DocumentKey made = keyring->keys()[0];
  made.set_document_key_user_id(failure == QLatin1String("refused") ? 0x7fffff00u : newcomer);

  const int port = m_ready.value(QStringLiteral("port")).toInt();
  if (failure == QLatin1String("lost reply"))
    QCOMPARE(standin::control(m_ready, QStringLiteral("fault close-after-header")), QStringLiteral("ok"));
  else if (failure == QLatin1String("server gone"))
    QVERIFY(setServerPort(closedPort()));
  const int promptsBefore = Prompter::prompts().size();
  if (change == QLatin1String("new")) {
    keyring->insertKeys({made});
  } else if (change == QLatin1String("save")) {
    keyring->saveKey();
  } else {
    Prompter::setNextAnswer(QMessageBox::Ok);
    keyring->deleteKey();
  }
  QVERIFY(setServerPort(port));
  QCoreApplication::removeTranslator(&translator);

  // What the server holds ...
  const std::vector<DocumentKey> stored = storedKeys(documentId);
  QList<quint32> storedHolders;
  for (const DocumentKey &key : stored)
    storedHolders << key.document_key_user_id();
  QList<quint32> expected{holder};
  if (change == QLatin1String("new") && done)
    expected << newcomer;
  if (change == QLatin1String("delete") && done)
    expected.clear();
  std::sort(storedHolders.begin(), storedHolders.end());
  QCOMPARE(storedHolders, expected);
  const bool januaryOff =
      (stored.empty() ? 0u : stored[0].document_key_security_descriptor().active() & (1u << January)) == 0;
  if (!stored.empty())
    QCOMPARE(januaryOff, change == QLatin1String("save") && done);

  // ... is what the window shows: the same holders, the saved key no longer edited.
  QList<quint32> shownHolders;
  for (const DocumentKey &key : keyring->keys())
    shownHolders << key.document_key_user_id();
  std::sort(shownHolders.begin(), shownHolders.end());
  QCOMPARE(shownHolders, expected);
  QCOMPARE(keyring->hasUnsavedKeys(), change == QLatin1String("save") && !done);

  // And it says what happened, in one box.
  const QList<Prompter::Prompt> prompts = Prompter::prompts().mid(promptsBefore);
  QStringList texts;
  for (const Prompter::Prompt &prompt : prompts)
    texts << prompt.text;
  QVERIFY2(texts.join(QLatin1Char('|')).contains(told), qPrintable(texts.join(QLatin1Char('|'))));
  QCOMPARE(prompts.last().kind, done ? Prompter::Kind::Information : Prompter::Kind::Warning);
}

QTEST_MAIN(TestHeldKeys)
#include "tst_heldkeys.moc"
