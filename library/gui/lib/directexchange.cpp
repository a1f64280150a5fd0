#include "directexchange.h"

#include "helpers.h"
#include "core/wireformat.h"
#include "network/serverrequest.h"

#include <ace/Log_Msg.h>

#include <exception>

common::Ercode DirectExchangeResult::ercode() const {
  if (!answered)
    return replyTooLong  ? common::ServiceReplyTooLongEr
           : requestSent ? common::ServiceOutcomeUnknownEr
                         : common::ServiceNoReplyEr;
  return majorErcode != common::NoEr ? majorErcode : minorErcode;
}

DirectExchangeResult exchangeDirectly(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const google::protobuf::MessageLite &request) {
  DirectExchangeResult result;
  std::string bytes;
  if (!serializeMessage(request, bytes))
    return result;
  const WaitCursor waitCursor;
  ServerRequest exchange(majorOpcode, minorOpcode, std::move(bytes));
  try {
    result.answered = exchange.execute();
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("[%N:%l] %C\n"), error.what()));
    return result;
  }
  result.replyTooLong = exchange.replyTooLong();
  result.requestSent = exchange.requestSent();
  result.majorErcode = exchange.majorErcode();
  result.minorErcode = exchange.minorErcode();
  if (result.answered)
    result.reply = exchange.reply();
  return result;
}
