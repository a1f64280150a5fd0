#pragma once

#include "abstracttextreader.h"

// The read-only body widget of the message windows. It shows no context menu of its own: a
// right click emits customContextMenuRequested for the hosting window's menu. Its text leaves
// as the base lets it: only while it can be selected (the windows allow that where it may be
// copied), and reported like the window's Copy action.
class TextReader : public AbstractTextReader {
  Q_OBJECT

public:
  explicit TextReader(QWidget *parent = nullptr);
  ~TextReader() override;
};
