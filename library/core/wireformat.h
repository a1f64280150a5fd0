#pragma once

#include <string>

namespace google::protobuf {
class MessageLite;
}

// Serialises a record, request or reply into a byte string. Returns false, leaving the
// output empty, when the message lacks a required field: the library would otherwise abort
// or write bytes no peer can parse.
bool serializeMessage(const google::protobuf::MessageLite &message, std::string &bytes);

// Sends the protocol buffer library's own diagnostics to the program's log instead of
// standard error. Safe to call more than once.
void installProtobufLogHandler();
