#include "prompter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>

#include <deque>
#include <utility>

namespace {

struct Script {
  bool scripted = false;
  std::deque<QMessageBox::StandardButton> buttons;
  std::deque<QString> fileNames;
  std::deque<std::pair<QString, bool>> texts;
  std::deque<std::pair<int, bool>> integers;
  std::deque<std::function<int(QDialog &)>> dialogs;
  QList<Prompter::Prompt> prompts;
};

Script &script() {
  static Script instance;
  return instance;
}

template <class T>
bool takeNext(std::deque<T> &queue, T *answer) {
  if (queue.empty())
    return false;
  *answer = std::move(queue.front());
  queue.pop_front();
  return true;
}

void record(Prompter::Kind kind, const QString &title, const QString &text, const QString &detail = QString(),
            QMessageBox::StandardButtons buttons = QMessageBox::NoButton) {
  script().prompts.append(Prompter::Prompt{kind, title, text, detail, buttons});
}

// The scripted button of a message box, or the button Escape would give.
QMessageBox::StandardButton scriptedButton(QMessageBox::StandardButtons buttons) {
  QMessageBox::StandardButton answer = QMessageBox::NoButton;
  if (takeNext(script().buttons, &answer))
    return answer;
  for (QMessageBox::StandardButton declining : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort,
                                                QMessageBox::Close, QMessageBox::Ok}) {
    if (buttons.testFlag(declining))
      return declining;
  }
  return QMessageBox::NoButton;
}

// Record and typed text is shown as typed: a main text that its maker left to the toolkit's
// guess is plain, and the informative text (a name or subject under the question) always is.
void showAsTyped(QMessageBox &box) {
  if (box.textFormat() == Qt::AutoText)
    box.setTextFormat(Qt::PlainText);
  if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
    informative->setTextFormat(Qt::PlainText);
}

// Runs a box, or under scripting records it as it would be shown and takes the scripted
// button; returns what exec returns.
int run(Prompter::Kind kind, QMessageBox &box) {
  showAsTyped(box);
  if (!script().scripted)
    return box.exec();
  const QLabel *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
  Prompter::Prompt prompt{kind, box.windowTitle(), box.text(), box.detailedText()};
  prompt.buttons = box.standardButtons();
  prompt.informative = box.informativeText();
  prompt.textFormat = box.textFormat();
  prompt.informativeFormat = informative != nullptr ? informative->textFormat() : Qt::PlainText;
  script().prompts.append(prompt);
  return scriptedButton(box.standardButtons());
}

// The toolkit's own message box functions, but with the text in the given format.
QMessageBox::StandardButton messageBox(Prompter::Kind kind, QMessageBox::Icon icon, QWidget *parent,
                                       const QString &title, const QString &text,
                                       QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton, Qt::TextFormat format) {
  QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
  box.setTextFormat(format);
  // The buttons in their enumeration order; the default is the one asked for, else the first
  // that accepts.
  for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
    const auto standard = static_cast<QMessageBox::StandardButton>(mask);
    if (!buttons.testFlag(standard))
      continue;
    QPushButton *button = box.addButton(standard);
    if (box.defaultButton() != nullptr)
      continue;
    if ((defaultButton == QMessageBox::NoButton && box.buttonRole(button) == QMessageBox::AcceptRole) ||
        (defaultButton != QMessageBox::NoButton && standard == defaultButton))
      box.setDefaultButton(button);
  }
  const int answer = run(kind, box);
  if (script().scripted)
    return static_cast<QMessageBox::StandardButton>(answer);
  if (answer == -1)
    return QMessageBox::Cancel;
  return box.standardButton(box.clickedButton());
}

QString fileName(Prompter::Kind kind, const QString &caption) {
  record(kind, caption, QString());
  QString answer;
  takeNext(script().fileNames, &answer);
  return answer;
}

}  // namespace

QMessageBox::StandardButton Prompter::information(QWidget *parent, const QString &title, const QString &text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton, Qt::TextFormat format) {
  return messageBox(Kind::Information, QMessageBox::Information, parent, title, text, buttons, defaultButton, format);
}

QMessageBox::StandardButton Prompter::question(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton, Qt::TextFormat format) {
  return messageBox(Kind::Question, QMessageBox::Question, parent, title, text, buttons, defaultButton, format);
}

QMessageBox::StandardButton Prompter::warning(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton, Qt::TextFormat format) {
  return messageBox(Kind::Warning, QMessageBox::Warning, parent, title, text, buttons, defaultButton, format);
}

QMessageBox::StandardButton Prompter::critical(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton, Qt::TextFormat format) {
  return messageBox(Kind::Critical, QMessageBox::Critical, parent, title, text, buttons, defaultButton, format);
}

int Prompter::exec(QMessageBox &box) { return run(Kind::MessageBox, box); }

int Prompter::exec(QDialog &dialog) {
  if (!script().scripted)
    return dialog.exec();
  record(Kind::Dialog, dialog.windowTitle(), QString());
  std::function<int(QDialog &)> answer;
  if (takeNext(script().dialogs, &answer) && answer)
    return answer(dialog);
  return QDialog::Rejected;
}

QString Prompter::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                               const QString &filter) {
  if (!script().scripted)
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
  return fileName(Kind::OpenFileName, caption);
}

QString Prompter::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                               const QString &filter) {
  if (!script().scripted)
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
  return fileName(Kind::SaveFileName, caption);
}

QString Prompter::existingDirectory(QWidget *parent, const QString &caption, const QString &directory) {
  if (!script().scripted)
    return QFileDialog::getExistingDirectory(parent, caption, directory);
  return fileName(Kind::ExistingDirectory, caption);
}

QString Prompter::text(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode echo,
                       const QString &text, bool *ok) {
  if (!script().scripted)
    return QInputDialog::getText(parent, title, label, echo, text, ok);
  record(Kind::Text, title, label);
  std::pair<QString, bool> answer(QString(), false);
  takeNext(script().texts, &answer);
  if (ok != nullptr)
    *ok = answer.second;
  return answer.second ? answer.first : QString();
}

int Prompter::integer(QWidget *parent, const QString &title, const QString &label, int value, int minimum,
                      int maximum, int step, bool *ok) {
  if (!script().scripted)
    return QInputDialog::getInt(parent, title, label, value, minimum, maximum, step, ok);
  record(Kind::Integer, title, label);
  std::pair<int, bool> answer(value, false);
  takeNext(script().integers, &answer);
  if (ok != nullptr)
    *ok = answer.second;
  return answer.second ? answer.first : value;
}

void Prompter::setScripted(bool scripted) {
  script() = Script();
  script().scripted = scripted;
}

bool Prompter::isScripted() { return script().scripted; }

void Prompter::setNextAnswer(QMessageBox::StandardButton button) { script().buttons.push_back(button); }

void Prompter::setNextFileName(const QString &fileName) { script().fileNames.push_back(fileName); }

void Prompter::setNextText(const QString &text, bool ok) { script().texts.emplace_back(text, ok); }

void Prompter::setNextInteger(int value, bool ok) { script().integers.emplace_back(value, ok); }

void Prompter::setNextDialog(std::function<int(QDialog &)> answer) { script().dialogs.push_back(std::move(answer)); }

QList<Prompter::Prompt> Prompter::prompts() { return script().prompts; }

bool Prompter::saveBeforeClosing(QWidget *parent, const QString &text, const std::function<void()> &save,
                                 const std::function<bool()> &unsaved) {
  switch (question(parent, QCoreApplication::applicationName(), text,
                   QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
  case QMessageBox::Save:
    save();
    return !unsaved();
  case QMessageBox::Discard:
    return true;
  default:
    return false;
  }
}

void Prompter::saveBeforeForcedClose(QWidget *parent, const QString &text, const std::function<void()> &save) {
  // Without Cancel the box has no escape button: it cannot be dismissed without an answer.
  if (question(parent, QCoreApplication::applicationName(), text, QMessageBox::Save | QMessageBox::Discard,
               QMessageBox::Save) == QMessageBox::Save)
    save();
}
