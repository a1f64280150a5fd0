#pragma once

#include "gui/lib/searchtableview.h"

// The criteria table of the message search: rows edited by MessageSearchEditor, one row to
// begin with.
class MessageSearchTableView : public SearchTableView {
  Q_OBJECT

public:
  explicit MessageSearchTableView(QWidget *parent = nullptr);
  ~MessageSearchTableView() override;
};
