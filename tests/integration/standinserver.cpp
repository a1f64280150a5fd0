/*
 * Speaks to the fixture's server in plain text over the loopback interface. The object that
 * readReady returns carries the control port, so it has to be handed to control and addUser, and
 * each command opens a connection of its own.
 */
#include "standinserver.h"

#include <QFile>
#include <QJsonDocument>
#include <QUuid>

#include <ace/INET_Addr.h>
#include <ace/SOCK_Connector.h>
#include <ace/SOCK_Stream.h>

namespace standin {

QJsonObject readReady() {
  QFile readyFile(qEnvironmentVariable("DEVSERVER_STATE") + QStringLiteral("/ready.json"));
  if (!readyFile.open(QIODevice::ReadOnly))
    return QJsonObject();
  return QJsonDocument::fromJson(readyFile.readAll()).object();
}

QString control(const QJsonObject &ready, const QString &command) {
  ACE_INET_Addr address(static_cast<u_short>(ready.value(QStringLiteral("control_port")).toInt()), "127.0.0.1");
  ACE_SOCK_Stream stream;
  ACE_SOCK_Connector connector;
  ACE_Time_Value timeout(10);
  if (connector.connect(stream, address, &timeout) == -1)
    return QString();
  const QByteArray line = command.toUtf8() + '\n';
  stream.send_n(line.constData(), static_cast<size_t>(line.size()), &timeout);
  QByteArray answer;
  char c = 0;
  // The answer ends at the newline, which is dropped. A read that fails or times out ends it too,
  // and what has arrived by then is returned.
  while (stream.recv_n(&c, 1, &timeout) == 1 && c != '\n')
    answer.append(c);
  stream.close();
  return QString::fromUtf8(answer);
}

QString addUser(const QJsonObject &ready, const QString &prefix, QString *name, QString *password) {
  const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
  *name = prefix + tag;
  *password = QStringLiteral("pw-") + tag;
  return control(ready, QStringLiteral("adduser %1 %2").arg(*name, *password));
}

}  // namespace standin
