// Fuzzing of the replies the server component reads itself: the logon (its session key of
// sixteen elements, the user and the descriptor), and a recipient's own view of messages (the
// listing merged with the user's rows, and the per-user replies that stand for a delete or an
// update). The input is a reply script (replyscript.h): its selector picks the operation, and
// each exchange the component makes takes the next outcome.

#include "replyscript.h"
#include "tests/testsupport/scriptedexchange.h"
#include "application/servercomponent.h"

#include "authenticateuserrequest.pb.h"
#include "deletemessagerequest.pb.h"
#include "network/registry.h"
#include "core/replyrecords.h"
#include "selectmessagereply.pb.h"
#include "selectmessagerequest.pb.h"
#include "network/serverrequest.h"
#include "updatemessagerequest.pb.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QByteArray>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The user the component works for, and the author of the messages it deletes or updates.
constexpr std::uint32_t Me = 100004;
constexpr std::uint32_t Author = 100005;

void setUp() {
  static QGuiApplication *application = nullptr;
  if (application != nullptr)
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_servercomponent";
  static char *argv[] = {name, nullptr};
  application = new QGuiApplication(argc, argv);
  ACE_LOG_MSG->priority_mask(0, ACE_Log_Msg::PROCESS);
}

vorn::Message othersMessage() {
  vorn::Message message;
  message.set_message_id(77);
  message.set_message_user_id(Author);
  message.set_message_message_folder_id(3);
  message.set_message_properties(1);
  return message;
}

std::string logonRequest() {
  AuthenticateUserRequest request;
  request.mutable_user()->set_user_name("alice");
  return request.SerializeAsString();
}

std::string selectRequest() {
  vorn::SelectMessageRequest request;
  request.add_table_name("vorn_message");
  return request.SerializeAsString();
}

std::string deleteRequest() {
  vorn::DeleteMessageRequest request;
  *request.mutable_message() = othersMessage();
  return request.SerializeAsString();
}

std::string updateRequest() {
  vorn::UpdateMessageRequest request;
  *request.mutable_message() = othersMessage();
  return request.SerializeAsString();
}

std::unique_ptr<ScriptedExchange> exchangeOf(const ReplyScript &script) {
  auto exchange = std::make_unique<ScriptedExchange>();
  for (const ScriptedReply &reply : script.replies) {
    switch (reply.kind) {
    case ScriptedReply::Answered:
      exchange->answer(reply.majorErcode, reply.minorErcode, reply.bytes);
      break;
    case ScriptedReply::NoHeader:
      exchange->fail();
      break;
    case ScriptedReply::BrokenAfterHeader:
      exchange->breakAfterHeader(reply.majorErcode, reply.minorErcode);
      break;
    case ScriptedReply::CipherFailure:
      exchange->throwCryptoError("EVP_DecryptFinal_ex");
      break;
    }
  }
  return exchange;
}

// The reply reader of the listings against the library's own parse: it accepts exactly what the
// parse of the whole reply accepts, and hands over the same records with the same diagnostic.
void compareReplyReader(const std::string &reply) {
  vorn::SelectMessageReply parsed;
  const bool whole = parsed.ParseFromString(reply);
  SQLDiagRec diagnostic;
  std::vector<std::string> records;
  const bool read =
      forEachReplyRecord<vorn::Message>(reply, &diagnostic, [&](const vorn::Message &message, int start, int length) {
        records.push_back(message.SerializeAsString());
        vorn::Message again;
        if (!again.ParseFromArray(reply.data() + start, length) || again.SerializeAsString() != records.back()) {
          std::fprintf(stderr, "a record's bytes are not the record\n");
          std::abort();
        }
      });
  if (whole != read) {
    std::fprintf(stderr, "the reader %s a reply the parse %s\n", read ? "accepts" : "refuses",
                 whole ? "accepts" : "refuses");
    std::abort();
  }
  if (!whole)
    return;
  bool same = records.size() == static_cast<std::size_t>(parsed.message_size()) &&
              diagnostic.SerializeAsString() == parsed.sql_diag_rec().SerializeAsString();
  for (std::size_t index = 0; same && index < records.size(); ++index)
    same = records[index] == parsed.message(static_cast<int>(index)).SerializeAsString();
  if (!same) {
    std::fprintf(stderr, "the reader's records differ from the parse's\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  setUp();
  const ReplyScript script = ReplyScript::read(data, size);
  registry()->setUserId(Me);
  ServerRequest::setSessionId(0);

  ServerComponent component;
  component.setExchange(exchangeOf(script));
  int replies = 0;
  QObject::connect(&component, &ServerComponent::deliverReply, [&replies] { ++replies; });
  switch (script.selector % 4) {
  case 0:
    component.receiveRequest(common::AuthenticateUser, common::NoOp, logonRequest());
    break;
  case 1:
    if (!script.replies.empty())
      compareReplyReader(script.replies.front().bytes);
    component.receiveRequest(common::SelectMessage, common::NoOp, selectRequest());
    break;
  case 2:
    component.receiveRequest(common::DeleteMessage, common::NoOp, deleteRequest());
    break;
  default:
    component.receiveRequest(common::UpdateMessage, common::NoOp, updateRequest());
    break;
  }
  // The component answers every request it accepts with exactly one reply.
  if (replies != 1) {
    std::fprintf(stderr, "operation %u answered with %d replies\n", script.selector % 4, replies);
    std::abort();
  }
  return 0;
}
