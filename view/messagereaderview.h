#pragma once

#include "placeholderviewwindow.h"

#include "message.pb.h"

// The reader window of one message received from another user.
class MessageReaderView : public PlaceholderViewWindow {
  Q_OBJECT

public:
  // The window keeps its own copy of the message.
  explicit MessageReaderView(const vorn::Message &message, QWidget *parent = nullptr);
  ~MessageReaderView() override;

  const vorn::Message &message() const { return m_message; }

private:
  vorn::Message m_message;
};
