/*
 * Serialises protobuf messages only when they are complete, and passes the library's log lines on
 * to the ACE log.
 */
#include "wireformat.h"

#include <google/protobuf/message_lite.h>
#include <google/protobuf/stubs/logging.h>

#include <ace/Log_Msg.h>

bool serializeMessage(const google::protobuf::MessageLite &message, std::string &bytes) {
  bytes.clear();
  if (!message.IsInitialized()) {
    // Only the type name is logged, not the message's contents.
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: not serialising an incomplete %C\n"), message.GetTypeName().c_str()));
    return false;
  }
  if (!message.SerializeToString(&bytes)) {
    // A failed write may leave partial output, which must not reach the caller.
    bytes.clear();
    return false;
  }
  return true;
}

namespace {

void logToAce(google::protobuf::LogLevel level, const char *file, int line, const std::string &text) {
  ACE_Log_Priority priority = LM_INFO;
  switch (level) {
  case google::protobuf::LOGLEVEL_INFO:
    priority = LM_INFO;
    break;
  case google::protobuf::LOGLEVEL_WARNING:
    priority = LM_WARNING;
    break;
  // LOGLEVEL_ERROR and LOGLEVEL_FATAL both end up here.
  default:
    priority = LM_ERROR;
    break;
  }
  ACE_DEBUG((priority, ACE_TEXT("%C:%d: %C\n"), file, line, text.c_str()));
}

}  // namespace

void installProtobufLogHandler() { google::protobuf::SetLogHandler(&logToAce); }
