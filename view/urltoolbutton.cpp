/*
 * Remembers where the left button went down and, once the pointer has moved far enough, drags the
 * held address as a copy.
 */
#include "urltoolbutton.h"

#include "gui/lib/url.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

#include <utility>

UrlToolButton::UrlToolButton(QWidget *parent) : QToolButton(parent) {}

UrlToolButton::~UrlToolButton() = default;

void UrlToolButton::setUrl(QUrl url) { m_url = std::move(url); }

void UrlToolButton::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton)
    m_dragStartPosition = event->pos();
  QToolButton::mousePressEvent(event);
}

void UrlToolButton::mouseMoveEvent(QMouseEvent *event) {
  if (shouldStartDrag(event->buttons(), event->pos()))
    startDrag();
  QToolButton::mouseMoveEvent(event);
}

bool UrlToolButton::shouldStartDrag(Qt::MouseButtons buttons, const QPoint &position) const {
  // The distance is the sum of both axes and must exceed the limit: with a limit of 10, a move of
  // 6 and 4 does not start a drag, 6 and 5 does.
  return (buttons & Qt::LeftButton) && Url(m_url).isSecure() &&
         (position - m_dragStartPosition).manhattanLength() > QApplication::startDragDistance();
}

void UrlToolButton::startDrag() {
  auto *data = new QMimeData;
  data->setUrls({m_url});
  // The drag takes ownership of the data, and Qt deletes the drag object itself.
  auto *drag = new QDrag(this);
  drag->setMimeData(data);
  drag->setPixmap(icon().pixmap(icon().actualSize(QSize(32, 32)), QIcon::Normal, QIcon::Off));
  drag->exec(Qt::CopyAction);
}
