#pragma once

#include "messageproxy.h"

#include "message.pb.h"

#include <cstddef>
#include <string>

// A write view over a message the caller keeps alive. Every setter marks its field
// present, 0 included.
class MessageWriter : public MessageProxy {
public:
  explicit MessageWriter(vorn::Message &message);
  ~MessageWriter() override;

  void setMessageFolderId(unsigned id);
  void setMessageParentId(unsigned id);
  void setMessageUserId(unsigned id);
  void setMessageParentRelation(vorn::Message::rfield relation);
  void setMessageBody(const std::string &body);
  void setMessageBodyFormat(unsigned format);
  void setActive(bool active);
  // Throws std::out_of_range for bit 64 and up, std::overflow_error when setting 32 to 63;
  // either way the message is left as it was.
  void setPermission(std::size_t bit, bool value);

private:
  vorn::Message *m_message;
};
