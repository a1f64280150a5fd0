#pragma once

#include "buscodes.h"

#include <google/protobuf/message_lite.h>

#include <string>

// The load of a keys window: one direct exchange of the select of the keys the logged-on
// user holds, under the wait cursor. False when the exchange fails (its error goes to the
// log) or its reply does not parse into reply.
bool selectHeldKeys(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                    google::protobuf::MessageLite &reply);
