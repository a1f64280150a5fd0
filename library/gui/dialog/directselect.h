#pragma once

#include "buscodes.h"
#include "helpers.h"
#include "serverrequest.h"

#include <ace/Log_Msg.h>

#include <exception>
#include <string>
#include <utility>

// One blocking select of the caller's own, past the bus: serialises the request, exchanges it
// with the given opcodes under the wait cursor, and parses the reply. False when serialising,
// the exchange or parsing fails; a failure of the cipher library is logged and counts as a
// failed exchange. The reply's error codes are not examined: whatever records a parsed reply
// holds are the result. The wait cursor goes in every case.
template <class Request, class Reply>
bool directSelect(common::Opcode majorOpcode, common::Opcode minorOpcode, const Request &request, Reply *reply) {
  std::string bytes;
  if (!request.SerializeToString(&bytes))
    return false;
  WaitCursor waitCursor;
  ServerRequest exchange(majorOpcode, minorOpcode, std::move(bytes));
  try {
    if (!exchange.execute())
      return false;
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("[%N:%l] %C\n"), error.what()));
    return false;
  }
  waitCursor.release();
  return reply->ParseFromString(exchange.reply());
}

template <class Request, class Reply>
bool directSelect(common::Opcode majorOpcode, const Request &request, Reply *reply) {
  return directSelect(majorOpcode, common::NoOp, request, reply);
}
