#pragma once

#include "messageproxy.h"

#include <cstddef>

// A read view over a message the caller keeps alive.
class MessageReader : public MessageProxy {
public:
  explicit MessageReader(const vorn::Message &message);
  ~MessageReader() override;

  // Whether a MessagePermission bit is set; bits 32 to 63 are always clear, bits of 64 or
  // more throw std::out_of_range.
  bool hasPermission(std::size_t bit) const;

private:
  const vorn::Message *m_message;
};
