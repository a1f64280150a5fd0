/*
 * Words the outcomes of key requests: line() picks a translated sentence for one key, and tell()
 * joins such lines into one message box.
 */
#include "keyoutcomes.h"

#include "gui/lib/prompter.h"

#include <QCoreApplication>

namespace KeyOutcomes {

QString line(Change change, Settled settled, const QString &holder) {
  // What was asked, and what the read since shows.
  static const char *const Lines[3][3] = {
      {QT_TRANSLATE_NOOP("KeyringView", "LostReplyKeyCreated"),
       QT_TRANSLATE_NOOP("KeyringView", "LostReplyKeyNotCreated"),
       QT_TRANSLATE_NOOP("KeyringView", "LostReplyKeyMayBeCreated")},
      {QT_TRANSLATE_NOOP("KeyringView", "LostReplyKeySaved"), QT_TRANSLATE_NOOP("KeyringView", "LostReplyKeyNotSaved"),
       QT_TRANSLATE_NOOP("KeyringView", "LostReplyKeyMayBeSaved")},
      {QT_TRANSLATE_NOOP("KeyringView", "LostReplyKeyDeleted"),
       QT_TRANSLATE_NOOP("KeyringView", "LostReplyKeyNotDeleted"),
       QT_TRANSLATE_NOOP("KeyringView", "LostReplyKeyMayBeDeleted")},
  };
  // The enum values are the table's indexes, so rows must keep the order of Change and columns
  // that of Settled: Delete with NotDone reads Lines[2][1], "LostReplyKeyNotDeleted".
  return QCoreApplication::translate("KeyringView", Lines[static_cast<int>(change)][static_cast<int>(settled)])
      .arg(holder);
}

void tell(QWidget *parent, const QString &title, const QString &heading, const QStringList &lines,
          const QString &advice, bool allDone) {
  // Two key lines with advice make four lines of text; without advice there are three and no
  // trailing break.
  QString text = heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
  if (!advice.isEmpty())
    text += QLatin1Char('\n') + advice;
  if (allDone)
    Prompter::information(parent, title, text, QMessageBox::Ok);
  else
    Prompter::warning(parent, title, text, QMessageBox::Ok);
}

}  // namespace KeyOutcomes
