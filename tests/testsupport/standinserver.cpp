/*
 * Connects the integration tests to a server running beside them and prepares the client's state
 * for each test. A program first reads the ready file, whose ports and certificate the rest
 * depends on. Commands to the server itself travel as single text lines over a loopback socket,
 * while documents and keys are inserted as serialized requests through the bus. The remaining
 * helpers reset process-wide singletons, supply dictionary files or script the logon dialog.
 */
#include "standinserver.h"

#include "network/cryptographer.h"
#include "guitestsupport.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "core/securitydescriptorbits.h"
#include "network/serverrequest.h"
#include "gui/lib/spellchecker.h"

#include "authenticateuserrequest.pb.h"
#include "insertdocumentkeyrequest.pb.h"
#include "insertdocumentreply.pb.h"
#include "insertdocumentrequest.pb.h"

#include <QDialog>
#include <QFile>
#include <QDir>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QUuid>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <ace/INET_Addr.h>
#include <ace/SOCK_Acceptor.h>
#include <ace/SOCK_Connector.h>
#include <ace/SOCK_Stream.h>

namespace standin {

QJsonObject readReadyAndTrustCa() {
  QFile readyFile(qEnvironmentVariable("DEVSERVER_STATE") + QStringLiteral("/ready.json"));
  if (!readyFile.open(QIODevice::ReadOnly))
    return QJsonObject();
  QJsonObject ready = QJsonDocument::fromJson(readyFile.readAll()).object();
  // A file that is not valid JSON also gives an empty object, so it is reported like a missing one
  // and SSL_CERT_FILE keeps its value.
  if (!ready.isEmpty())
    qputenv("SSL_CERT_FILE", QFile::encodeName(ready.value(QStringLiteral("ca")).toString()));
  return ready;
}

bool setUpProgram(std::unique_ptr<TemporaryHome> &home, QTranslator &translator, QJsonObject &ready,
                  Catalogue catalogue) {
  home = std::make_unique<TemporaryHome>();
  // QVERIFY leaves its function with a plain return, which a function returning bool cannot have.
  // The lambda takes that return, and currentTestFailed() then tells whether a check failed.
  [&] {
    QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
    if (catalogue == Catalogue::Installed)
      QCoreApplication::installTranslator(&translator);
    ready = readReadyAndTrustCa();
    QVERIFY2(!ready.isEmpty(), "the stand-in server's ready.json cannot be read");
  }();
  return !QTest::currentTestFailed();
}

int closedPort() {
  ACE_SOCK_Acceptor acceptor;
  // Port 0 lets the system pick a free port; get_local_addr then tells which one it was.
  ACE_INET_Addr any(static_cast<u_short>(0), "127.0.0.1");
  if (acceptor.open(any) == -1)
    return 0;
  ACE_INET_Addr bound;
  const int port = acceptor.get_local_addr(bound) == 0 ? bound.get_port_number() : 0;
  acceptor.close();
  return port;
}

QString control(const QJsonObject &ready, const QString &command) {
  ACE_INET_Addr address(static_cast<u_short>(ready.value(QStringLiteral("control_port")).toInt()), "127.0.0.1");
  ACE_SOCK_Stream stream;
  ACE_SOCK_Connector connector;
  // The limit of ten seconds applies to each socket call on its own, thus to each byte of the
  // answer and not to the whole exchange.
  ACE_Time_Value timeout(10);
  if (connector.connect(stream, address, &timeout) == -1)
    return QString();
  const QByteArray line = command.toUtf8() + '\n';
  stream.send_n(line.constData(), static_cast<size_t>(line.size()), &timeout);
  QByteArray answer;
  char c = 0;
  // A timeout or a closed connection ends the loop as a newline does, and what has arrived by then
  // is returned.
  while (stream.recv_n(&c, 1, &timeout) == 1 && c != '\n')
    answer.append(c);
  stream.close();
  return QString::fromUtf8(answer);
}

boost::posix_time::ptime advanceClock(const QJsonObject &ready, int seconds) {
  const QString answer = control(ready, QStringLiteral("clock advance %1").arg(seconds));
  if (!answer.startsWith(QLatin1String("ok ")))
    return boost::posix_time::not_a_date_time;
  // From "ok 2024-01-01 00:00:00.123456000000", mid(3, 26) skips "ok " and keeps "2024-01-01
  // 00:00:00.123456": ten characters of date, a space, eight of time, a point and six digits.
  try {
    // The stored form has twelve fractional digits; the first six are microseconds.
    return boost::posix_time::time_from_string(answer.mid(3, 26).toStdString());
  } catch (const std::exception &) {
    // A time that cannot be parsed is reported like a refused command.
    return boost::posix_time::not_a_date_time;
  }
}

QString addUser(const QJsonObject &ready, const QString &prefix, QString *name, QString *password) {
  // Id128 is 32 hexadecimal digits without braces or dashes; twelve of them keep the name short
  // and free of spaces, which separate the words of the command.
  const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
  *name = prefix + tag;
  *password = QStringLiteral("pw-") + tag;
  // The two-argument arg() replaces both places in one pass, so a "%2" inside the name would stay
  // as it is.
  return control(ready, QStringLiteral("adduser %1 %2").arg(*name, *password));
}

bool resetSession() {
  // close() destroys the registry, and the next access builds a new one, so nothing of the old
  // session is carried over.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  Cryptographer *cryptographer = ::cryptographer();
  cryptographer->clearKey();
  const QSettings shared(qEnvironmentVariable("CLIENT_SETTINGS"), QSettings::IniFormat);
  // The result is held back until the end so that the request state is reset even when loading
  // fails.
  const bool loaded = cryptographer->loadDigestSuffixes(shared);
  resetServerRequestState();
  return loaded;
}

bool useDictionary(const QString &folder, const QByteArray &words) {
  const QString dictionary = QDir(folder).filePath(QStringLiteral("words.dic"));
  const QString affix = QDir(folder).filePath(QStringLiteral("words.aff"));
  QFile dic(dictionary);
  QFile aff(affix);
  // The checker gets the new paths only after both writes succeeded; on failure it keeps those it
  // had.
  if (!dic.open(QIODevice::WriteOnly) || dic.write(words) != words.size() || !aff.open(QIODevice::WriteOnly) ||
      aff.write("SET UTF-8\n") < 0)
    return false;
  SpellChecker *checker = ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance();
  checker->setDictionaryPath(dictionary.toStdString());
  checker->setAffixPath(affix.toStdString());
  return true;
}

std::string logonRequest(const QString &name, const QString &password) {
  Cryptographer *cryptographer = ::cryptographer();
  AuthenticateUserRequest request;
  request.mutable_user()->set_user_name(cryptographer->userNameDigest(name.toStdString()));
  request.mutable_user()->mutable_user_security_descriptor()->set_password(
      cryptographer->passwordDigest(password.toStdString()));
  return request.SerializeAsString();
}

void describeViewAndSearch(SecurityDescriptor *descriptor, const char *expiration) {
  descriptor->set_active(0xFFFFF);
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_active_region("");
  descriptor->set_password("");
  // The permission enumerators are bit positions, not masks, hence the shifts: positions 0 and 3,
  // for example, would give 1 | 8 = 9.
  descriptor->set_permissions((1u << DocumentPermission::View) | (1u << DocumentPermission::Search));
  descriptor->set_session_duration(0);
  descriptor->set_expiration_date(expiration);
}

quint32 insertDocument(LastReply &bus, quint32 folderId, const char *name) {
  InsertDocumentRequest request;
  Document *document = request.mutable_document();
  document->set_document_folder_id(folderId);
  document->set_document_name(name);
  document->set_document_body("<p>Body of " + std::string(name) + "</p>");
  describeViewAndSearch(document->mutable_document_security_descriptor(), DateTimeText::OpenEnd);
  InsertDocumentReply reply;
  // An error reply already fails the test inside send(); the 0 covers bytes that do not parse.
  if (!reply.ParseFromString(bus.send(common::InsertDocument, request.SerializeAsString())))
    return 0;
  return reply.document().document_id();
}

void grantDocumentKey(LastReply &bus, quint32 documentId, quint32 userId, const char *expiration) {
  InsertDocumentKeyRequest request;
  DocumentKey *key = request.mutable_document_key();
  key->set_document_key_document_id(documentId);
  key->set_document_key_user_id(userId);
  // The revision stays OpenEnd whatever expiration says: the caller's date limits the key, not the
  // choice of text.
  key->set_document_key_document_revision(DateTimeText::OpenEnd);
  describeViewAndSearch(key->mutable_document_key_security_descriptor(), expiration);
  bus.send(common::InsertDocumentKey, request.SerializeAsString());
}

void answerLogOnDialog(const QString &name, const QString &password, int port, const QString &server) {
  // The lambda runs when the dialog opens, after this function has returned, so it captures its
  // values by copy. The object names must match those of the dialog's widgets.
  Prompter::setNextDialog([=](QDialog &dialog) {
    dialog.findChild<QLineEdit *>(QStringLiteral("userName"))->setText(name);
    dialog.findChild<QLineEdit *>(QStringLiteral("password"))->setText(password);
    dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->setText(server);
    dialog.findChild<QSpinBox *>(QStringLiteral("serverPort"))->setValue(port);
    return int(QDialog::Accepted);
  });
}

}  // namespace standin
