/*
 * Sends one protobuf request and waits for its outcome; the error codes are copied whether or not
 * a reply came.
 */
#include "wizardexchange.h"

#include "gui/dialog/directselect.h"
#include "network/serverrequest.h"
#include "core/wireformat.h"

WizardExchangeResult exchangeRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                     const google::protobuf::MessageLite &request) {
  WizardExchangeResult result;
  std::string bytes;
  // The result keeps its defaults here, so succeeded() is false and both codes stay UnsetEr.
  if (!serializeMessage(request, bytes))
    return result;
  ServerRequest exchange(majorOpcode, minorOpcode, bytes);
  result.answered = executeExchange(exchange);
  result.majorErcode = exchange.majorErcode();
  result.minorErcode = exchange.minorErcode();
  if (result.answered)
    result.reply = exchange.reply();
  return result;
}
