#pragma once

#include "network/buscodes.h"
#include "gui/lib/helpers.h"
#include "network/serverrequest.h"

#include <ace/Log_Msg.h>

#include <exception>
#include <string>
#include <utility>

// Runs one direct exchange; a failure of the cipher library is logged and counts as an
// exchange without a reply.
inline bool executeExchange(ServerRequest &exchange) {
  try {
    return exchange.execute();
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("[%N:%l] %C\n"), error.what()));
    return false;
  }
}

// One blocking exchange of the caller's own, past the bus: serialises the request and
// exchanges it with the given opcodes under the wait cursor. False when serialising or the
// exchange fails; a failure of the cipher library is logged and counts as a failed exchange.
// The reply's error codes are not examined, but ercode, when given, takes the first of them
// that is not 1 (1 when both are; ServiceNoReplyEr when no reply arrived). The wait cursor
// goes in every case.
template <class Request>
bool directExchange(common::Opcode majorOpcode, common::Opcode minorOpcode, const Request &request,
                    std::string *replyBytes, common::Ercode *ercode = nullptr) {
  if (ercode != nullptr)
    *ercode = common::ServiceNoReplyEr;
  std::string bytes;
  if (!request.SerializeToString(&bytes))
    return false;
  WaitCursor waitCursor;
  ServerRequest exchange(majorOpcode, minorOpcode, std::move(bytes));
  if (!executeExchange(exchange))
    return false;
  *replyBytes = exchange.reply();
  if (ercode != nullptr)
    *ercode = exchange.majorErcode() != common::NoEr ? exchange.majorErcode() : exchange.minorErcode();
  return true;
}

// One blocking select (see directExchange) whose reply is parsed: false when the exchange or
// parsing fails. Whatever records a parsed reply holds are the result.
template <class Request, class Reply>
bool directSelect(common::Opcode majorOpcode, common::Opcode minorOpcode, const Request &request, Reply *reply) {
  std::string bytes;
  return directExchange(majorOpcode, minorOpcode, request, &bytes) && reply->ParseFromString(bytes);
}

template <class Request, class Reply>
bool directSelect(common::Opcode majorOpcode, const Request &request, Reply *reply) {
  return directSelect(majorOpcode, common::NoOp, request, reply);
}

// A select whose refusal counts as a failure too: NoEr when a reply arrived with both error
// codes 1 and parsed; otherwise the code to report (the server's, ServiceNoReplyEr when no
// reply arrived, ProtoParseFromStringEr when it did not parse).
template <class Request, class Reply>
common::Ercode checkedSelect(common::Opcode majorOpcode, const Request &request, Reply *reply) {
  std::string bytes;
  common::Ercode ercode = common::ServiceNoReplyEr;
  if (!directExchange(majorOpcode, common::NoOp, request, &bytes, &ercode) || ercode != common::NoEr)
    return ercode;
  return reply->ParseFromString(bytes) ? common::NoEr : common::ProtoParseFromStringEr;
}
