#pragma once

#include "network/buscodes.h"
#include "gui/lib/directexchange.h"
#include "gui/lib/helpers.h"

// Typed selects over exchangeDirectly, for the dialogs and panes that look records up
// themselves.

// One blocking select whose reply is parsed: false when no reply arrived or it does not
// parse. The reply's error codes are not examined: whatever records a parsed reply holds are
// the result.
template <class Request, class Reply>
bool directSelect(common::Opcode majorOpcode, common::Opcode minorOpcode, const Request &request, Reply *reply) {
  const DirectExchangeResult result = exchangeDirectly(majorOpcode, minorOpcode, request);
  return result.answered && reply->ParseFromString(result.reply);
}

template <class Request, class Reply>
bool directSelect(common::Opcode majorOpcode, const Request &request, Reply *reply) {
  return directSelect(majorOpcode, common::NoOp, request, reply);
}

// A select whose refusal counts as a failure too: NoEr when a reply arrived with both error
// codes 1 and parsed; otherwise the code to report (the server's, ServiceNoReplyEr when no
// reply arrived, ProtoParseFromStringEr when it did not parse).
template <class Request, class Reply>
common::Ercode checkedSelect(common::Opcode majorOpcode, common::Opcode minorOpcode, const Request &request,
                             Reply *reply) {
  const DirectExchangeResult result = exchangeDirectly(majorOpcode, minorOpcode, request);
  if (!result.succeeded())
    return result.ercode();
  return reply->ParseFromString(result.reply) ? common::NoEr : common::ProtoParseFromStringEr;
}

template <class Request, class Reply>
common::Ercode checkedSelect(common::Opcode majorOpcode, const Request &request, Reply *reply) {
  return checkedSelect(majorOpcode, common::NoOp, request, reply);
}
