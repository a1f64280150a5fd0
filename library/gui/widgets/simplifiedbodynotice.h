#pragma once

#include <QLabel>

// The line a window shows while a body it shows is simplified for display: a bound changed more
// of it than the outputs take out again, or it passed a budget for the whole body (boundBody), so
// that it is shown in its plain form. A window
// that shows more than one body tells each apart by its part; the line shows while any part is
// simplified, and is hidden otherwise. It says the pictures are left out while a part shows a
// body of pictures alone in its plain form (BoundedBody::picturesLeftOut), which shows none.
class SimplifiedBodyNotice : public QLabel {
  Q_OBJECT

public:
  // The bodies one window may show.
  enum Part { Body = 1, Chain = 2 };

  explicit SimplifiedBodyNotice(QWidget *parent = nullptr);
  ~SimplifiedBodyNotice() override;

  void setSimplified(bool simplified, Part part = Body, bool picturesLeftOut = false);
  bool isSimplified(Part part = Body) const { return (m_parts & part) != 0; }

private:
  int m_parts = 0;
  int m_picturesLeftOut = 0;  // the parts whose pictures are left out
};
