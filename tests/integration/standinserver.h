#pragma once

#include <QJsonObject>
#include <QString>

// The stand-in server that the ctest fixture started, as the integration tests reach it.
namespace standin {

// The fixture's ready.json (ports, certificate authority) from the folder DEVSERVER_STATE
// names; an empty object when it cannot be read.
QJsonObject readReady();

// Sends one line to the control port and returns the one-line answer (empty when the
// port cannot be reached).
QString control(const QJsonObject &ready, const QString &command);

// Adds a user with a fresh name and password, both starting with prefix, and returns the
// server's answer ("ok ID" on success).
QString addUser(const QJsonObject &ready, const QString &prefix, QString *name, QString *password);

}  // namespace standin
