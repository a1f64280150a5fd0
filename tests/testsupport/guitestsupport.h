#pragma once

#include "gui/lib/prompter.h"
#include "gui/body/bodyshowing.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWidget>

#include <ctime>
#include <functional>
#include <memory>
#include <string>

// A private home folder and settings store for the test program: call from initTestCase,
// before any settings object exists. Every test then starts from an empty store with
// clearSettings().
class TemporaryHome {
public:
  TemporaryHome() {
    qputenv("HOME", m_home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Keltorin"));
    QCoreApplication::setApplicationName(QStringLiteral("QuorvaneClientTest"));
  }
  QString path() const { return m_home.path(); }

  static void clearSettings() {
    QSettings settings;
    settings.clear();
    settings.sync();
  }

private:
  QTemporaryDir m_home;
};

// The visible top-level windows of the type.
template <class Window>
QList<Window *> windowsOf() {
  QList<Window *> found;
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (auto *each = qobject_cast<Window *>(window); each != nullptr && each->isVisible())
      found << each;
  }
  return found;
}

// Deletes every top-level window of the type but the one kept. Deleting a window also deletes
// the windows it owns (its menus): the list is taken first.
template <class Window>
void deleteTopLevelWindows(const QWidget *kept = nullptr) {
  QList<QPointer<QWidget>> windows;
  for (QWidget *window : QApplication::topLevelWidgets())
    windows << window;
  for (const QPointer<QWidget> &window : windows) {
    if (window.data() != kept && qobject_cast<Window *>(window.data()) != nullptr)
      delete window.data();
  }
}

// Shows the pane's window (the pane itself when it has none) and waits until the pane has laid out
// the body it shows, as a user sees it: a pane lays a body out only once its window has its size
// (BodyShowing). False when it has not within ten seconds.
inline bool bodyLaidOut(QTextEdit *pane) {
  QWidget *window = pane->window();
  if (!window->isVisible()) {
    if (window == pane)
      pane->resize(640, 480);
    window->show();
  }
  return QTest::qWaitFor(
      [pane] {
        const BodyShowing *showing = BodyShowing::of(*pane);
        return showing == nullptr || showing->isLaidOut();
      },
      10000);
}

// A window's bodies as its first paint shows them, without showing it: each showing waits its
// moment for the worker now, as it does when its pane is shown, and so does a showing that takes
// its place meanwhile (a page refused, shown another way).
inline void settleBodies(QWidget &window) {
  QList<QTextEdit *> panes = window.findChildren<QTextEdit *>();
  if (auto *pane = qobject_cast<QTextEdit *>(&window))
    panes.prepend(pane);
  for (QTextEdit *pane : panes) {
    QPointer<BodyShowing> settled;
    while (BodyShowing *showing = BodyShowing::of(*pane)) {
      if (showing == settled)
        break;
      settled = showing;
      showing->settle();
    }
  }
}

// The texts of a list's items, of a tree's top-level items (first column), or of a combo
// box's items, in order.
inline QStringList texts(const QListWidget *list) {
  QStringList out;
  for (int row = 0; row < list->count(); ++row)
    out << list->item(row)->text();
  return out;
}

inline QStringList texts(const QListWidget &list) { return texts(&list); }

inline QStringList texts(const QTreeWidget *tree) {
  QStringList out;
  for (int index = 0; index < tree->topLevelItemCount(); ++index)
    out << tree->topLevelItem(index)->text(0);
  return out;
}

inline QStringList texts(const QComboBox *box) {
  QStringList out;
  for (int index = 0; index < box->count(); ++index)
    out << box->itemText(index);
  return out;
}

// The texts of a menu's or tool bar's actions, "|" for a separator.
inline QStringList actionTexts(const QList<QAction *> &actions) {
  QStringList out;
  for (const QAction *action : actions)
    out << (action->isSeparator() ? QStringLiteral("|") : action->text());
  return out;
}

// The action with this text among a window's children. A test cannot go on without it: the
// program stops, naming it, when there is none.
inline QAction *actionNamed(const QObject *window, const QString &text) {
  for (QAction *action : window->findChildren<QAction *>()) {
    if (action->text() == text)
      return action;
  }
  qFatal("no action %s", qPrintable(text));
}

// The child of this type and object name; the program stops, naming it, when there is none.
template <class T>
T *requiredChild(const QObject *parent, const QString &name) {
  T *found = parent->findChild<T *>(name);
  if (found == nullptr)
    qFatal("no child %s", qPrintable(name));
  return found;
}

// Text that a record or a user wrote, made of markup: shown as typed, it stays these characters.
inline const QString HostileText = QStringLiteral("<b>x</b><img src=x><a href=\"https://example.org\">y</a>");

// What a label or message box shows of a text in a format: rich text as the plain text of its
// document, plain text as it is; for automatic text the toolkit's guess decides.
inline QString shownText(const QString &text, Qt::TextFormat format) {
  if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
    return text;
  QTextDocument document;
  document.setHtml(text);
  return document.toPlainText();
}

inline QString shownText(const QLabel *label) { return shownText(label->text(), label->textFormat()); }

// The texts of the warnings the scripted prompter was asked to show, in order.
inline QStringList warningTexts() {
  QStringList texts;
  for (const Prompter::Prompt &prompt : Prompter::prompts()) {
    if (prompt.kind == Prompter::Kind::Warning)
      texts << prompt.text;
  }
  return texts;
}

// The first argument of each emission a spy caught, as an int (the modes a mode signal entered).
inline QList<int> modes(const QSignalSpy &spy) {
  QList<int> out;
  for (const QList<QVariant> &emitted : spy)
    out << emitted.at(0).toInt();
  return out;
}

// Whether windows made by make() keep their size under their own class name: the first is
// resized and destroyed, and the next one opens at that size.
inline bool keepsGeometryUnder(const QString &className, const std::function<QWidget *()> &make) {
  const QSize size(712, 534);
  std::unique_ptr<QWidget> first(make());
  first->resize(size);
  first.reset();
  if (!QSettings().childGroups().contains(className))
    return false;
  const std::unique_ptr<QWidget> second(make());
  return second->size() == size;
}

// Sets the process's local time zone for the life of the object.
class LocalZone {
public:
  explicit LocalZone(const QByteArray &zone) : m_previous(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~LocalZone() {
    if (m_had)
      qputenv("TZ", m_previous);
    else
      qunsetenv("TZ");
    tzset();
  }

private:
  QByteArray m_previous;
  bool m_had;
};

// The record that the bytes hold. A test cannot go on with bytes that do not parse: the
// program stops when they do not.
template <class Record>
Record parsed(const std::string &data) {
  Record record;
  if (!record.ParseFromString(data))
    qFatal("bytes do not parse");
  return record;
}
