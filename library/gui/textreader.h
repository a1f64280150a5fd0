#pragma once

#include "abstracttextreader.h"

class QKeyEvent;

// The read-only body widget of the message windows. It shows no context menu of its own: a
// right click emits customContextMenuRequested for the hosting window's menu. The copy keys
// copy through copyToClipboard, so a keyboard copy is reported like the window's Copy action,
// and only while the text can be selected (the windows allow that where it may be copied).
class TextReader : public AbstractTextReader {
  Q_OBJECT

public:
  explicit TextReader(QWidget *parent = nullptr);
  ~TextReader() override;

protected:
  void keyPressEvent(QKeyEvent *event) override;
};
