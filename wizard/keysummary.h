#pragma once

#include "core/keyreadersupport.h"
#include "core/securitydescriptorbits.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QWizard>

#include <functional>

class QListWidgetItem;

// The parts of a create-key wizard's confirmation text that document and folder keys share.
// Text gives a summary key's English-or-translated text in the confirmation page's context.
namespace KeySummary {

using Text = std::function<QString(const char *key)>;

// "<li>%1</li>".
QString listEntry(const QString &text);
// The month or weekday name (context QObject); months January first, weekdays Sunday first.
QString monthName(int index);
QString weekdayName(int index);
// The chosen users as "Last, First Middle" (names escaped, so a name is never taken for
// markup), or the red line when none is chosen.
QString users(const QList<QListWidgetItem *> &items, const Text &text);
// The expiration line of a key whose expiration date is set, for the date chosen.
QString expiration(const QDate &date, const Text &text);

// The status, months, days, hours, session duration, expiration and passcode lines of the
// key read by reader, with the times, duration and date as the wizard's fields hold them.
template <typename Reader>
QString schedule(const Reader &reader, const QWizard &wizard, const Text &text) {
  QString html;
  html += text(reader.isActive() ? "TranslationE" : "TranslationD");

  const auto months = KeyReaderSupport::monthTests<Reader>();
  if (!reader.isActiveInAnyMonth()) {
    html += text("TranslationF");
  } else {
    html += text("TranslationG");
    for (int i = 0; i < static_cast<int>(months.size()); ++i) {
      if ((reader.*months[i])())
        html += listEntry(monthName(i));
    }
    html += QStringLiteral("</ul>");
  }

  // Listed Monday first, Sunday last.
  const auto weekdays = KeyReaderSupport::weekdayTests<Reader>();
  if (!reader.isActiveOnAnyDay()) {
    html += text("TranslationH");
  } else {
    html += text("TranslationI");
    for (int i = 1; i <= static_cast<int>(weekdays.size()); ++i) {
      const int day = i % static_cast<int>(weekdays.size());
      if ((reader.*weekdays[day])())
        html += listEntry(weekdayName(day));
    }
    html += QStringLiteral("</ul>");
  }

  // The hours the key was written with: a window whose ends differ, in a region.
  if (reader.activeFrom() != reader.activeTo() && !reader.activeRegion().empty()) {
    const QLocale c = QLocale::c();
    const QString format = QStringLiteral("h:mm AP");
    html += text("TranslationK")
                .arg(c.toString(wizard.field(QStringLiteral("fromTime")).toTime(), format),
                     c.toString(wizard.field(QStringLiteral("toTime")).toTime(), format));
  } else {
    html += text("TranslationJ");
  }

  if (reader.sessionDuration() != 0) {
    const QString unit = wizard.field(QStringLiteral("durationComboBox")).toUInt() != 0
                             ? QCoreApplication::translate("QObject", "hours")
                             : QCoreApplication::translate("QObject", "minutes");
    html += text("TranslationO").arg(QString::number(wizard.field(QStringLiteral("durationSpinBox")).toUInt()), unit);
  } else {
    html += text("TranslationN");
  }

  if (reader.expirationDate().empty())
    html += text("TranslationP");
  else
    html += expiration(wizard.field(QStringLiteral("expirationDateCalendar")).toDate(), text);

  html += text(reader.password().empty() ? "TranslationT" : "TranslationU");
  return html;
}

}  // namespace KeySummary
