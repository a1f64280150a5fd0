#pragma once

#include "gui/lib/searchtableview.h"

// The criteria table of the document searches: rows edited by DocumentSearchEditor, one
// row to begin with.
class DocumentSearchTableView : public SearchTableView {
  Q_OBJECT

public:
  explicit DocumentSearchTableView(QWidget *parent = nullptr);
  ~DocumentSearchTableView() override;
};
