/*
 * Keeps one bit for each simplified body part and derives the label's text and visibility from
 * those bits.
 */
#include "simplifiedbodynotice.h"

SimplifiedBodyNotice::SimplifiedBodyNotice(QWidget *parent) : QLabel(tr("BodySimplifiedNotice"), parent) {
  setObjectName(QStringLiteral("SimplifiedBodyNotice"));
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  setVisible(false);
}

SimplifiedBodyNotice::~SimplifiedBodyNotice() = default;

void SimplifiedBodyNotice::setSimplified(bool simplified, Part part, bool picturesLeftOut) {
  if (simplified)
    m_parts |= part;
  else
    m_parts &= ~part;
  // A part no longer simplified loses this bit too, whatever picturesLeftOut says, so
  // m_picturesLeftOut stays a subset of m_parts.
  if (simplified && picturesLeftOut)
    m_picturesLeftOut |= part;
  else
    m_picturesLeftOut &= ~part;
  setText(m_picturesLeftOut != 0 ? tr("BodyPicturesLeftOutNotice") : tr("BodySimplifiedNotice"));
  setVisible(m_parts != 0);
}
