/*
 * Turns the UTC reading of Clock into a local QDateTime, from which the date is also taken, so
 * both follow the same clock.
 */
#include "clocktime.h"

#include "core/clock.h"

namespace ClockTime {

QDateTime currentDateTime() {
  const boost::posix_time::ptime utc = Clock::preciseUniversalTime();
  const boost::gregorian::date date = utc.date();
  const boost::posix_time::time_duration time = utc.time_of_day();
  // Integer division drops what is below a millisecond: 999999 of 1000000 ticks gives 999, never
  // 1000, which QTime would reject.
  const auto milliseconds = static_cast<int>(time.fractional_seconds() * 1000 / time.ticks_per_second());
  return QDateTime(QDate(date.year(), date.month(), date.day()),
                   QTime(static_cast<int>(time.hours()), static_cast<int>(time.minutes()),
                         static_cast<int>(time.seconds()), milliseconds),
                   Qt::UTC)
      .toLocalTime();
}

QDate currentDate() { return currentDateTime().date(); }

}  // namespace ClockTime
