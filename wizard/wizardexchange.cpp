#include "wizardexchange.h"

#include "serverrequest.h"
#include "wireformat.h"

#include <ace/Log_Msg.h>

#include <exception>

WizardExchangeResult exchangeRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                     const google::protobuf::MessageLite &request) {
  WizardExchangeResult result;
  std::string bytes;
  if (!serializeMessage(request, bytes))
    return result;
  ServerRequest exchange(majorOpcode, minorOpcode, bytes);
  try {
    result.answered = exchange.execute();
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("[%N:%l] %C\n"), error.what()));
    result.answered = false;
  }
  result.majorErcode = exchange.majorErcode();
  result.minorErcode = exchange.minorErcode();
  if (result.answered)
    result.reply = exchange.reply();
  return result;
}
