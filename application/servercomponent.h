#pragma once

#include "abstractservercomponent.h"
#include "gui/dialog/sessionrenewal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "messageuser.pb.h"

namespace vorn {
class Message;
}  // namespace vorn

// The server component of the bus: exchanges the server operations that come down, performs
// the logon, and gives a user who is not a message's author that user's own view of it (the
// user's folder and flags, kept in the user's row of vorn_message_user) for select, update
// and delete. Every request it accepts is answered with exactly one reply. It also logs on
// again for a session the server no longer knows (SessionRenewal).
class ServerComponent : public AbstractServerComponent, private SessionRenewal::LogOn {
  Q_OBJECT

public:
  // The most messages whose per-user rows one select asks for.
  static constexpr std::size_t MessagesPerUserRowSelect = 5000;

  explicit ServerComponent(QObject *parent = nullptr);
  ~ServerComponent() override;

public slots:
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;

private:
  void authenticateUser(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);
  // Clears the session registry, the session key and the session id, exchanges the logon
  // under the all-zero key, and on success fills the key and the registry (established).
  ExchangeResult logOn(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                       bool *established);
  // Sends the logon's outcome up: the reply when established; ServiceNoReplyEr for a success
  // without a usable session key; otherwise the exchange's outcome.
  void emitLogon(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                 const ExchangeResult &result, bool established);
  // The logon of a session renewal, sent up tagged RenewSession; the session of before is
  // put back when it fails.
  common::Ercode logOnAgain(const std::string &request) override;
  void deleteMessage(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);
  void deleteMessageUser(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                         const vorn::Message &message);
  void updateMessage(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);
  void updateMessageUser(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                         const vorn::Message &message);
  void selectMessage(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);
  // What a listing takes from the user's own row of another author's message.
  struct OwnFiling {
    std::uint32_t folderId = 0;
    std::uint32_t properties = 0;
  };
  using OwnFilings = std::unordered_map<std::uint32_t, OwnFiling>;
  // The user's own rows of a listing's messages of other authors, or why they could not be
  // read: then the listing fails with these codes and reply, as a select of its own would.
  struct PerUserRows {
    OwnFilings found;
    bool failed = false;
    common::Ercode majorErcode = common::UnsetEr;
    common::Ercode minorErcode = common::UnsetEr;
    std::string reply;
  };
  // The user's own row of each of these messages, by message id, fetched in chunks. A refused
  // select of a chunk is asked for again in halves, down to single messages, and a message
  // whose own select is refused is left out, as is one whose row is missing or ambiguous (each
  // logged). A select with no usable reply (no connection, a lost or cut reply, one that does
  // not parse) or refused for the session ends the reading at once: asking again, in ever
  // smaller parts, would only meet the same server.
  PerUserRows perUserRows(const std::vector<std::uint32_t> &messageIds);
  // Adds the rows of one chunk, or of its halves when its select is refused; false when the
  // reading ended.
  bool addPerUserRowsOrHalves(const std::vector<std::uint32_t> &messageIds, PerUserRows &rows);
  enum class ChunkOutcome { Read, Refused, Failed };
  // Adds the rows of one chunk; on a failure, notes the exchange that ended the reading.
  ChunkOutcome addPerUserRows(const std::vector<std::uint32_t> &messageIds, PerUserRows &rows);
};
