#include "simplifiedbodynotice.h"

SimplifiedBodyNotice::SimplifiedBodyNotice(QWidget *parent) : QLabel(tr("BodySimplifiedNotice"), parent) {
  setObjectName(QStringLiteral("SimplifiedBodyNotice"));
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setVisible(false);
}

SimplifiedBodyNotice::~SimplifiedBodyNotice() = default;

void SimplifiedBodyNotice::setSimplified(bool simplified, Part part) {
  if (simplified)
    m_parts |= part;
  else
    m_parts &= ~part;
  setVisible(m_parts != 0);
}
