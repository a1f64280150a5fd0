#pragma once

#include "network/cryptographer.h"
#include "inprocessserver.h"
#include "network/serverrequest.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QByteArray>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A server answered in-process for the direct exchanges of the dialogs and wizards: each
// request is opened under the session key and written down, and the handler gives the error
// codes and reply bytes. While alive, every exchange goes to it.
class DirectServer {
public:
  struct Request {
    int majorOpcode = 0;
    int minorOpcode = 0;
    std::string body;
  };
  struct Reply {
    int majorErcode = 1;
    int minorErcode = 1;
    std::string body;
    // Nothing comes back after the whole request arrived: a lost reply, whose outcome the
    // client cannot know (setRefuseConnections stands for a server that cannot be reached).
    bool silent = false;
  };
  using Handler = std::function<Reply(const Request &)>;

  explicit DirectServer(Handler handler = Handler()) : m_state(std::make_shared<State>()) {
    m_state->handler = std::move(handler);
    const QByteArray key = QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    std::memcpy(cryptographer()->key(), key.constData(), 16);
    setServerHost("localhost");
    setServerPort(4433);
    std::shared_ptr<State> state = m_state;
    m_server = std::make_unique<testsupport::InProcessServer>([state, key](const QByteArray &sent) {
      testsupport::WireEnvelope request;
      if (!testsupport::WireEnvelope::decode(sent, request) || !request.open(key))
        return QByteArray();
      Request seen{request.majorOpcode, request.minorOpcode, request.body.toStdString()};
      state->requests.push_back(seen);
      const Reply answer = state->handler ? state->handler(seen) : Reply();
      if (answer.silent)
        return QByteArray();
      testsupport::WireEnvelope reply;
      reply.sessionId = request.sessionId;
      reply.majorOpcode = request.majorOpcode;
      reply.minorOpcode = request.minorOpcode;
      reply.majorErcode = answer.majorErcode;
      reply.minorErcode = answer.minorErcode;
      reply.body = QByteArray::fromStdString(answer.body);
      reply.seal(key);
      return reply.encode();
    });
  }

  void setHandler(Handler handler) { m_state->handler = std::move(handler); }
  const std::vector<Request> &requests() const { return m_state->requests; }
  void clearRequests() { m_state->requests.clear(); }
  // No connection succeeds while set.
  void setRefuseConnections(bool refuse) { m_server->setRefuseConnections(refuse); }
  // Every connection an exchange made, refused ones included.
  const std::vector<std::shared_ptr<testsupport::InProcessConnection>> &connections() const {
    return m_server->connections();
  }

private:
  struct State {
    Handler handler;
    std::vector<Request> requests;
  };
  std::shared_ptr<State> m_state;
  std::unique_ptr<testsupport::InProcessServer> m_server;
};
