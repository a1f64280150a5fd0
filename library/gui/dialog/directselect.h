#pragma once

#include "buscodes.h"
#include "helpers.h"
#include "serverrequest.h"

#include <string>

// One blocking select of the caller's own, past the bus: serialises the request, exchanges it
// with the given major opcode and minor NoOp under the wait cursor, and parses the reply.
// False when serialising, the exchange or parsing fails; the reply's error codes are not
// examined: whatever records a parsed reply holds are the result. The wait cursor goes in
// every case.
template <class Request, class Reply>
bool directSelect(common::Opcode majorOpcode, const Request &request, Reply *reply) {
  std::string bytes;
  if (!request.SerializeToString(&bytes))
    return false;
  WaitCursor waitCursor;
  ServerRequest exchange(majorOpcode, common::NoOp, bytes);
  if (!exchange.execute())
    return false;
  waitCursor.release();
  return reply->ParseFromString(exchange.reply());
}
