#include "keyvalidator.h"

#include "clock.h"
#include "documentkeyreader.h"
#include "folderkeyreader.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

namespace {

// Whether now lies outside the window from..to of today in the zone. A skipped or repeated
// local time makes that end of the window not-a-date-time, which compares later than any
// real time; windows do not wrap past midnight.
bool outsideActiveHours(const std::string &from, const std::string &to, const boost::local_time::time_zone_ptr &zone) {
  using boost::local_time::local_date_time;
  const local_date_time now(Clock::universalTime(), zone);
  const boost::posix_time::ptime nowLocal = now.local_time();
  const boost::gregorian::date day = nowLocal.date();
  const boost::posix_time::time_duration fromTime = readTimeOfDay(from);
  const boost::posix_time::time_duration toTime = readTimeOfDay(to);
  const local_date_time start(day, fromTime, zone, local_date_time::NOT_DATE_TIME_ON_ERROR);
  const local_date_time end(day, toTime, zone, local_date_time::NOT_DATE_TIME_ON_ERROR);
  return nowLocal < start.local_time() || end.local_time() < nowLocal;
}

}  // namespace

template <typename Reader>
KeyValidator<Reader>::KeyValidator(const Reader &reader, const boost::local_time::tz_database &database)
    : m_database(database) {
  if (!reader.isActive())
    addCondition(KeyNotActive);

  const boost::gregorian::date today = Clock::localTime().date();
  if (!(reader.*KeyReaderSupport::monthTests<Reader>()[today.month().as_number() - 1])())
    addCondition(MonthNotActive);
  if (!(reader.*KeyReaderSupport::weekdayTests<Reader>()[today.day_of_week().as_number()])())
    addCondition(DayNotActive);

  const std::string from = reader.activeFrom();
  const std::string to = reader.activeTo();
  const std::string region = reader.activeRegion();
  if (from != to && !region.empty()) {
    // A region the database does not hold gives no zone: the window is then read in UTC.
    if (outsideActiveHours(from, to, m_database.time_zone_from_region(region)))
      addCondition(OutsideActiveHours);
  }

  const std::uint32_t duration = reader.sessionDuration();
  const std::string sessionDate = reader.sessionDate();
  if (duration != 0 && !sessionDate.empty()) {
    const boost::posix_time::ptime end = readDateTime(sessionDate) + boost::posix_time::seconds(duration);
    if (end < Clock::universalTime())
      addCondition(SessionExpired);
  }

  const boost::gregorian::date expiration = readDate(reader.expirationDate());
  if (Clock::universalTime().date() >= expiration)
    addCondition(KeyExpired);
}

template <typename Reader>
KeyValidator<Reader>::~KeyValidator() = default;

template class KeyValidator<DocumentKeyReader>;
template class KeyValidator<FolderKeyReader>;
