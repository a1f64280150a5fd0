#include "prompter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>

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

using BoxFunction = QMessageBox::StandardButton (*)(QWidget *, const QString &, const QString &,
                                                    QMessageBox::StandardButtons, QMessageBox::StandardButton);

QMessageBox::StandardButton messageBox(Prompter::Kind kind, BoxFunction show, QWidget *parent, const QString &title,
                                       const QString &text, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton) {
  if (!script().scripted)
    return show(parent, title, text, buttons, defaultButton);
  record(kind, title, text, QString(), buttons);
  return scriptedButton(buttons);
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
                                                  QMessageBox::StandardButton defaultButton) {
  return messageBox(Kind::Information, &QMessageBox::information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompter::question(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton) {
  return messageBox(Kind::Question, &QMessageBox::question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompter::warning(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton) {
  return messageBox(Kind::Warning, &QMessageBox::warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompter::critical(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton) {
  return messageBox(Kind::Critical, &QMessageBox::critical, parent, title, text, buttons, defaultButton);
}

int Prompter::exec(QMessageBox &box) {
  if (!script().scripted)
    return box.exec();
  record(Kind::MessageBox, box.windowTitle(), box.text(), box.detailedText(), box.standardButtons());
  return scriptedButton(box.standardButtons());
}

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
