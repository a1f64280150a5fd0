#pragma once

#include <QPoint>
#include <QToolButton>
#include <QUrl>

class QMouseEvent;

// A tool button that drags the address it holds, for dropping a web page onto a document's
// URL attachments dock. Only https addresses are dragged.
class UrlToolButton : public QToolButton {
  Q_OBJECT

public:
  explicit UrlToolButton(QWidget *parent = nullptr);
  ~UrlToolButton() override;

  QUrl url() const { return m_url; }

public slots:
  void setUrl(QUrl url);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;

  // Whether a move with the left button held from the last press to position starts a drag.
  bool shouldStartDrag(Qt::MouseButtons buttons, const QPoint &position) const;
  // Runs a copy drag of the address with the button's icon.
  virtual void startDrag();

private:
  QUrl m_url;
  QPoint m_dragStartPosition;
};
