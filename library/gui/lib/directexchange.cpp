/*
 * Sends one serialised request to the server and waits for its reply, then sorts the outcome so
 * that callers can tell a lost read from a write that may have taken effect. When the session was
 * refused and then renewed, the same bytes go out a second time and the second outcome replaces
 * the first.
 */
#include "directexchange.h"

#include "helpers.h"
#include "gui/dialog/sessionrenewal.h"
#include "core/wireformat.h"
#include "network/serverrequest.h"

#include <ace/Log_Msg.h>

#include <exception>

// An opcode not listed counts as a write, so a lost reply to it is reported as an unknown outcome;
// a new select belongs in this list.
bool isSelect(common::Opcode majorOpcode) {
  switch (majorOpcode) {
  case common::SelectDictionary:
  case common::SelectDocumentKey:
  case common::SelectDocument:
  case common::SelectFolderKey:
  case common::SelectFolder:
  case common::SelectGroupKey:
  case common::SelectGroup:
  case common::SelectMessageChain:
  case common::SelectMessageFolder:
  case common::SelectMessage:
  case common::SelectMessageUser:
  case common::SelectUserGroup:
  case common::SelectUser:
  case common::SelectDocumentWebpage:
    return true;
  default:
    return false;
  }
}

common::Ercode DirectExchangeResult::ercode() const {
  if (!answered)
    return replyTooLong             ? common::ServiceReplyTooLongEr
           : requestSent && !select ? common::ServiceOutcomeUnknownEr
                                    : common::ServiceNoReplyEr;
  // The minor code counts only once the major one is NoEr.
  return majorErcode != common::NoEr ? majorErcode : minorErcode;
}

namespace {

// One exchange of the serialised request under the wait cursor.
DirectExchangeResult exchangeOnce(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &bytes) {
  DirectExchangeResult result;
  result.select = isSelect(majorOpcode);
  // Lasts for this exchange only, so it is gone before exchangeDirectly turns to SessionRenewal.
  const WaitCursor waitCursor;
  ServerRequest exchange(majorOpcode, minorOpcode, bytes);
  try {
    result.answered = exchange.execute();
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: %C\n"), error.what()));
    return result;
  }
  // Read even without an answer: ercode() chooses between its three no-reply codes by these two
  // flags.
  result.replyTooLong = exchange.replyTooLong();
  result.requestSent = exchange.requestSent();
  result.majorErcode = exchange.majorErcode();
  result.minorErcode = exchange.minorErcode();
  if (result.answered)
    result.reply = exchange.reply();
  return result;
}

}  // namespace

DirectExchangeResult exchangeDirectly(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const google::protobuf::MessageLite &request) {
  std::string bytes;
  // The default result has requestSent false, so its ercode() is ServiceNoReplyEr.
  if (!serializeMessage(request, bytes))
    return DirectExchangeResult();
  DirectExchangeResult result = exchangeOnce(majorOpcode, minorOpcode, bytes);
  // Refused for a session the server no longer knows, the request did nothing: once the user
  // has logged on again it goes out once more, under the new session.
  if (SessionRenewal::renewAfter(majorOpcode, result.answered, result.majorErcode))
    result = exchangeOnce(majorOpcode, minorOpcode, bytes);
  return result;
}
