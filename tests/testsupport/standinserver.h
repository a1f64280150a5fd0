#pragma once

#include "gui/bus/component.h"
#include "guitestsupport.h"

#include "securitydescriptor.pb.h"

#include <QJsonObject>
#include <QString>
#include <QTranslator>
#include <QtTest>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <memory>
#include <string>

// A participant of the bus that keeps the last reply that reaches it.
class LastReply : public Component {
public:
  void receiveReply(common::Opcode majorOpcode, common::Opcode, const std::string &, common::Ercode majorErcode,
                    common::Ercode minorErcode, const std::string &reply) override {
    major = majorOpcode;
    ok = majorErcode == common::NoEr && minorErcode == common::NoEr;
    bytes = reply;
  }

  // Delivers a request through the bus and returns the reply's bytes; fails the running test
  // when no reply to it came or the reply carries an error.
  std::string send(common::Opcode majorOpcode, const std::string &request) {
    ok = false;
    major = common::NoOp;
    emit deliverRequest(majorOpcode, common::NoOp, request);
    [&] {
      QCOMPARE(major, majorOpcode);
      QVERIFY(ok);
    }();
    return bytes;
  }

  common::Opcode major = common::NoOp;
  bool ok = false;
  std::string bytes;
};

// The stand-in server that the ctest fixture started, as the integration tests reach it.
namespace standin {

// The fixture's ready.json (ports, certificate authority) from the folder DEVSERVER_STATE
// names, its certificate authority trusted (SSL_CERT_FILE); an empty object when it cannot be
// read. To be called before the first TLS context exists.
QJsonObject readReadyAndTrustCa();

// Whether a test program installs the English catalogue for all its cases, or only loads it and
// installs it where a text of the catalogue matters (elsewhere the windows show keys).
enum class Catalogue { Installed, LoadedOnly };

// What a test program of the windows sets up once, from its initTestCase: a private home
// folder and settings store, the English catalogue, and the fixture's ready.json with its
// certificate authority trusted. Fails the running test and returns false when the catalogue
// or the ready file cannot be read.
bool setUpProgram(std::unique_ptr<TemporaryHome> &home, QTranslator &translator, QJsonObject &ready,
                  Catalogue catalogue = Catalogue::Installed);

// Sends one line to the control port and returns the one-line answer (empty when the
// port cannot be reached).
QString control(const QJsonObject &ready, const QString &command);

// A loopback port on which nothing listens, for a server that cannot be reached: bound for a
// moment and let go; 0 when none could be had.
int closedPort();

// Moves the stand-in's clock on by the seconds, instead of waiting for its stored times to
// differ, and returns its time afterwards (UTC); not_a_date_time when the answer is not "ok".
// A test that moves it sends "clock system" when it ends.
boost::posix_time::ptime advanceClock(const QJsonObject &ready, int seconds);

// Adds a user with a fresh name and password, both starting with prefix, and returns the
// server's answer ("ok ID" on success).
QString addUser(const QJsonObject &ready, const QString &prefix, QString *name, QString *password);

// Forgets the previous test's session (the registry, the session key, the server request
// state) and loads the digest suffixes from the settings CLIENT_SETTINGS names; false when
// they cannot be loaded.
bool resetSession();

// Points the spell checker at a dictionary of the words (Hunspell's .dic text) written into
// the folder, with an affix file that only names the encoding; false when a file cannot be
// written.
bool useDictionary(const QString &folder, const QByteArray &words);

// The logon request as the client sends it: the digests of the user's name and password.
std::string logonRequest(const QString &name, const QString &password);

// Answers the next logon dialog as a user types it: name, password, server and port, then OK.
void answerLogOnDialog(const QString &name, const QString &password, int port,
                       const QString &server = QStringLiteral("localhost"));

// Fills the descriptor of a document or a key: viewing and searching, at any time, until the
// expiration date.
void describeViewAndSearch(SecurityDescriptor *descriptor, const char *expiration);

// Inserts a document into the folder through the bus, its body naming it, open to viewing and
// searching; its id, or 0 when the reply cannot be read.
quint32 insertDocument(LastReply &bus, quint32 folderId, const char *name);

// Grants the user a key to the document's current text through the bus, open to viewing and
// searching until the expiration date.
void grantDocumentKey(LastReply &bus, quint32 documentId, quint32 userId, const char *expiration);

}  // namespace standin
