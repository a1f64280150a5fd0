#pragma once

namespace vorn {
class Message;
}

// Empty polymorphic root of the message views.
class MessageProxy {
public:
  virtual ~MessageProxy();
};
