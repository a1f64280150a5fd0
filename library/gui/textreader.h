#pragma once

#include "abstracttextreader.h"

// The read-only body widget of the message windows. It shows no context menu of its own: a
// right click emits customContextMenuRequested for the hosting window's menu.
class TextReader : public AbstractTextReader {
  Q_OBJECT

public:
  explicit TextReader(QWidget *parent = nullptr);
  ~TextReader() override;
};
