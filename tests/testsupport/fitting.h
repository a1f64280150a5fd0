#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QScreen>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QToolBar>
#include <QWidget>

#include <initializer_list>

// Whether a window shows its controls whole at the size it has: the checks of the tests that
// open each window at the size it opens at.
namespace fitting {

inline QString describe(const QWidget *widget) {
  const QString text = widget->property("text").toString();
  return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(widget->metaObject()->className()),
                                       text.isEmpty() ? widget->objectName() : text);
}

// Whether the widget stands inside an item view or a scroll area, which scrolls it into sight.
inline bool scrolls(const QWidget *widget) {
  for (const QWidget *up = widget->parentWidget(); up != nullptr && !up->isWindow(); up = up->parentWidget()) {
    if (auto *area = qobject_cast<const QAbstractScrollArea *>(up->parentWidget());
        area != nullptr && up == area->viewport())
      return true;
  }
  return false;
}

// The visible controls of the window that are not whole, each described: a button, check box,
// radio button or label (one that does not wrap) narrower than its text; any of them, a combo
// box, a line edit or a spin box reaching out of the widget that holds it or out of the window;
// a tab bar narrower than its tabs; a tool bar that leaves actions out with no way to reach
// them. What stands in an item view or a scroll area is left out: it is scrolled into sight.
inline QStringList cutControls(const QWidget *window) {
  QStringList cut;
  for (const QWidget *widget : window->findChildren<QWidget *>()) {
    if (!widget->isVisibleTo(window) || widget->isWindow() || scrolls(widget))
      continue;
    if (auto *bar = qobject_cast<const QToolBar *>(widget)) {
      const QWidget *extension = bar->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
      const bool extended = extension != nullptr && extension->isVisibleTo(window);
      for (QAction *action : bar->actions()) {
        const QWidget *button = bar->widgetForAction(action);
        if (action->isVisible() && !action->isSeparator() && button != nullptr && !button->isVisibleTo(window) &&
            !extended)
          cut << QStringLiteral("tool bar %1 leaves '%2' out").arg(bar->objectName(), action->text());
      }
      continue;
    }
    if (auto *tabs = qobject_cast<const QTabBar *>(widget)) {
      if (tabs->width() < tabs->sizeHint().width())
        cut << QStringLiteral("tab bar %1 < %2").arg(tabs->width()).arg(tabs->sizeHint().width());
      continue;
    }
    const auto *label = qobject_cast<const QLabel *>(widget);
    const bool text = (qobject_cast<const QAbstractButton *>(widget) != nullptr &&
                       qobject_cast<const QToolBar *>(widget->parentWidget()) == nullptr) ||
                      (label != nullptr && !label->wordWrap() && label->pixmap(Qt::ReturnByValue).isNull());
    const bool control = text || qobject_cast<const QComboBox *>(widget) != nullptr ||
                         qobject_cast<const QLineEdit *>(widget) != nullptr ||
                         qobject_cast<const QAbstractSpinBox *>(widget) != nullptr;
    if (!control || qobject_cast<const QComboBox *>(widget->parentWidget()) != nullptr ||
        qobject_cast<const QAbstractSpinBox *>(widget->parentWidget()) != nullptr)
      continue;
    if (text && widget->width() < widget->minimumSizeHint().width())
      cut << QStringLiteral("%1 is %2 wide of %3")
                 .arg(describe(widget))
                 .arg(widget->width())
                 .arg(widget->minimumSizeHint().width());
    // Whole in each widget that holds it, up to the window.
    QRect shown = widget->rect();
    for (const QWidget *at = widget; !at->isWindow(); at = at->parentWidget()) {
      shown.translate(at->pos());
      if (!at->parentWidget()->rect().contains(shown)) {
        cut << QStringLiteral("%1 reaches out of %2").arg(describe(widget), describe(at->parentWidget()));
        break;
      }
    }
  }
  return cut;
}

// The columns whose title does not show whole in its section: with the sort mark beside it in
// the sorted column only, where the header shows one. Each described by its title. The columns
// in mayCut are left out.
inline QStringList cutTitles(QHeaderView *header, const QSet<int> &mayCut = {}) {
  QStringList cut;
  const bool marked = header->isSortIndicatorShown();
  const int sorted = header->sortIndicatorSection();
  for (int column = 0; column < header->count(); ++column) {
    if (header->isSectionHidden(column) || mayCut.contains(column))
      continue;
    header->setSortIndicatorShown(marked && column == sorted);
    const int needed = header->sectionSizeHint(column);
    header->setSortIndicatorShown(marked);
    if (header->sectionSize(column) < needed)
      cut << QStringLiteral("%1: %2 < %3")
                 .arg(header->model()->headerData(column, header->orientation()).toString())
                 .arg(header->sectionSize(column))
                 .arg(needed);
  }
  return cut;
}

// The font of the screenshots' display for the application while it lives: 9 points at the
// display's 100 dots an inch (scripts/screenshots.sh's Xvfb screen, 1600 by 1000 pixels on 406
// by 254 mm), not the smaller one a test gets at the offscreen platform's 96. The windows are
// checked as they are seen.
class ScreenFont {
public:
  ScreenFont() : m_platformFont(QApplication::font()) {
    QFont screenFont = m_platformFont;
    screenFont.setPointSizeF(9.0 * 100 / QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    QApplication::setFont(screenFont);
  }
  ~ScreenFont() { QApplication::setFont(m_platformFont); }
  ScreenFont(const ScreenFont &) = delete;
  ScreenFont &operator=(const ScreenFont &) = delete;

private:
  const QFont m_platformFont;
};

// The columns, of those given, that do not stand whole in the header's viewport, each
// described.
inline QStringList cutColumns(const QHeaderView *header, std::initializer_list<int> columns) {
  QStringList cut;
  const int width = header->viewport()->width();
  for (int column : columns) {
    const int left = header->sectionViewportPosition(column);
    const int right = left + header->sectionSize(column);
    if (header->isSectionHidden(column) || left < 0 || right > width)
      cut << QStringLiteral("column %1 at %2..%3 of %4").arg(column).arg(left).arg(right).arg(width);
  }
  return cut;
}

}  // namespace fitting
