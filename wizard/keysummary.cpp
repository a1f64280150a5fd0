/*
 * Supplies the HTML pieces and names from which the confirmation pages build their summaries.
 * Wording comes through the caller's Text function, so each page uses its own translations, while
 * month and weekday names share one context.
 */
#include "keysummary.h"

#include "gui/lib/clocktime.h"
#include "model/itemdatarole.h"
#include "model/recordmetatypes.h"
#include "selectexpirationdatewizardpage.h"

#include <QListWidgetItem>

#include <array>
#include <cstdint>
#include <exception>

namespace KeySummary {

namespace {

// Counted from 0, whereas QDate counts months from 1: March is 3 there and 2 here.
const std::array<const char *, 12> MonthNames = {
    QT_TRANSLATE_NOOP("QObject", "January"),   QT_TRANSLATE_NOOP("QObject", "February"),
    QT_TRANSLATE_NOOP("QObject", "March"),     QT_TRANSLATE_NOOP("QObject", "April"),
    QT_TRANSLATE_NOOP("QObject", "May"),       QT_TRANSLATE_NOOP("QObject", "June"),
    QT_TRANSLATE_NOOP("QObject", "July"),      QT_TRANSLATE_NOOP("QObject", "August"),
    QT_TRANSLATE_NOOP("QObject", "September"), QT_TRANSLATE_NOOP("QObject", "October"),
    QT_TRANSLATE_NOOP("QObject", "November"),  QT_TRANSLATE_NOOP("QObject", "December")};

// Starts with Sunday at 0. QDate gives Sunday as 7, so its value modulo 7 fits this table.
const std::array<const char *, 7> WeekdayNames = {
    QT_TRANSLATE_NOOP("QObject", "Sunday"),   QT_TRANSLATE_NOOP("QObject", "Monday"),
    QT_TRANSLATE_NOOP("QObject", "Tuesday"),  QT_TRANSLATE_NOOP("QObject", "Wednesday"),
    QT_TRANSLATE_NOOP("QObject", "Thursday"), QT_TRANSLATE_NOOP("QObject", "Friday"),
    QT_TRANSLATE_NOOP("QObject", "Saturday")};

}  // namespace

QString listEntry(const QString &text) { return QStringLiteral("<li>%1</li>").arg(text); }

// at() throws std::out_of_range for an index outside 0 to 11.
QString monthName(int index) { return QCoreApplication::translate("QObject", MonthNames.at(index)); }

QString weekdayName(int index) { return QCoreApplication::translate("QObject", WeekdayNames.at(index)); }

QString users(const QList<QListWidgetItem *> &items, const Text &text) {
  if (items.isEmpty())
    return text("TranslationV");
  QString html = text("TranslationW");
  for (const QListWidgetItem *item : items) {
    const User user = qvariant_cast<User>(item->data(UserDataRole));
    // Names are escaped because they end up in HTML. The three-argument arg fills the placeholders
    // in one pass, so a name containing %2 stays as it is.
    html += listEntry(QStringLiteral("%1, %2 %3")
                          .arg(QString::fromStdString(user.user_last_name()).toHtmlEscaped(),
                               QString::fromStdString(user.user_first_name()).toHtmlEscaped(),
                               QString::fromStdString(user.user_middle_name()).toHtmlEscaped()));
  }
  // Closes the list that the text of TranslationW has to open.
  html += QStringLiteral("</ul>");
  return html;
}

QString expiration(const QDate &date, const Text &text) {
  // Today as the expiration page counts it, so the preset periods read back as chosen.
  QDate today;
  try {
    today = SelectExpirationDateWizardPage::today();
  } catch (const std::exception &) {
    // Falls back to the clock's date so that a failure there does not keep the summary from being
    // built.
    today = ClockTime::currentDate();
  }
  const auto days = static_cast<std::int32_t>(today.daysTo(date));
  // The C locale gives English day and month names whatever the user's language.
  const QString dateText = QLocale::c().toString(date, QStringLiteral("dddd, MMMM d, yyyy"));
  if (days == 0)
    return text("TranslationQ").arg(dateText);
  if (days == 1)
    return text("TranslationR").arg(dateText);
  // From March 1 to March 31 this shows 30 days; a date in the past also lands here, with a
  // negative number.
  return text("TranslationS").arg(dateText, QString::number(days));
}

}  // namespace KeySummary
