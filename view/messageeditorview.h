#pragma once

#include "placeholderviewwindow.h"

#include "message.pb.h"

// The editor window of one message written by the logged-on user.
class MessageEditorView : public PlaceholderViewWindow {
  Q_OBJECT

public:
  // The window keeps its own copy of the message.
  explicit MessageEditorView(const vorn::Message &message, QWidget *parent = nullptr);
  ~MessageEditorView() override;

  const vorn::Message &message() const { return m_message; }

private:
  vorn::Message m_message;
};
