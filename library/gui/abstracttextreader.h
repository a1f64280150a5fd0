#pragma once

#include <QTextEdit>

class QFocusEvent;

// The rich-text widget base of every text area that shows a document or message body. It
// takes the keyboard focus when clicked, not through the Tab key, and reports the amount of
// every copy to the clipboard so that the window that hosts it can write an audit line.
class AbstractTextReader : public QTextEdit {
  Q_OBJECT

public:
  explicit AbstractTextReader(QWidget *parent = nullptr);
  ~AbstractTextReader() override;

  // True while the widget has a selection that can be copied.
  bool isCopyAvailable() const { return m_copyAvailable; }

signals:
  // Emitted before the standard focus handling runs.
  void focusIn(QFocusEvent *focusEvent);
  // The length of the copied selection in characters, a paragraph break counting as one.
  void copyBytesToClipboard(uint bytesOut);

public slots:
  // Copies the selection; without one nothing happens and nothing is emitted.
  virtual void copyToClipboard();

protected:
  void focusInEvent(QFocusEvent *event) override;

private slots:
  void updateCopyAvailable(bool yes);

private:
  bool m_copyAvailable = false;
};
