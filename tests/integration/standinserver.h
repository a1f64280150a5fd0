#pragma once

#include "component.h"

#include <QApplication>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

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

  common::Opcode major = common::NoOp;
  bool ok = false;
  std::string bytes;
};

// The stand-in server that the ctest fixture started, as the integration tests reach it.
namespace standin {

// The fixture's ready.json (ports, certificate authority) from the folder DEVSERVER_STATE
// names; an empty object when it cannot be read.
QJsonObject readReady();

// readReady, and the stand-in's certificate authority trusted (SSL_CERT_FILE) when it was read;
// to be called before the first TLS context exists.
QJsonObject readReadyAndTrustCa();

// Sends one line to the control port and returns the one-line answer (empty when the
// port cannot be reached).
QString control(const QJsonObject &ready, const QString &command);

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

// Deletes every top-level window of the type. Deleting a window also deletes the windows it
// owns (its menus): the list is taken first.
template <class Window>
void deleteTopLevelWindows() {
  QList<QPointer<QWidget>> windows;
  for (QWidget *window : QApplication::topLevelWidgets())
    windows << window;
  for (const QPointer<QWidget> &window : windows) {
    if (qobject_cast<Window *>(window.data()) != nullptr)
      delete window.data();
  }
}

}  // namespace standin
