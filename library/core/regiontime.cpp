/*
 * Turns region names and times of day into display text with Boost.Date_Time. A TimeZoneRegion
 * looks its zone up once, when it is built, and a RegionTime combines that zone with the
 * computer's current date. Showing another region's clock works on the zoned moment, while the
 * distance between two times works on the plain one without a zone.
 */
#include "regiontime.h"

#include "clock.h"
#include "timezonedatabase.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <locale>
#include <sstream>

namespace {

std::ostringstream timeStream(const char *format) {
  std::ostringstream out;
  // The locale owns the facet and deletes it with its last copy, so nothing here may delete it.
  out.imbue(std::locale(std::locale::classic(), new boost::posix_time::time_facet(format)));
  return out;
}

}  // namespace

TimeZoneRegion::TimeZoneRegion(const std::string &regionName)
    : m_regionName(regionName),
      m_zone(
          ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->database().time_zone_from_region(regionName)) {}

std::string TimeZoneRegion::standardName() const { return m_zone ? m_zone->std_zone_abbrev() : std::string(); }

std::string TimeZoneRegion::dstName() const { return m_zone ? m_zone->dst_zone_abbrev() : std::string(); }

bool TimeZoneRegion::hasDst() const { return m_zone && m_zone->has_dst(); }

std::string TimeZoneRegion::dstPeriodText() const {
  if (!hasDst())
    return std::string();
  const boost::gregorian::greg_year year = Clock::localTime().date().year();
  const boost::posix_time::ptime start = m_zone->dst_local_start_time(year);
  const boost::posix_time::ptime end = m_zone->dst_local_end_time(year);
  if (!(start < end))
    return std::string();
  std::ostringstream out = timeStream("%m/%d/%y");
  out << start << " - " << end;
  return out.str();
}

// Members initialise in the order the class declares them: m_timeOfDay and m_date must stay
// declared before m_plain and m_zoned, which are built from them.
RegionTime::RegionTime(int hours, int minutes, int seconds, const TimeZoneRegion &region)
    : m_timeOfDay(hours, minutes, seconds),
      m_date(Clock::localTime().date()),
      m_plain(m_date, m_timeOfDay),
      m_zoned(m_date, m_timeOfDay, region.m_zone, boost::local_time::local_date_time::NOT_DATE_TIME_ON_ERROR) {}

std::string RegionTime::text12(const TimeZoneRegion &region) const {
  std::ostringstream out = timeStream("%I:%M %p");
  out << m_zoned.local_time_in(region.m_zone).local_time();
  return out.str();
}

std::string RegionTime::text24(const RegionTime &other) const {
  // The zones play no part here: 08:00 against 17:00 gives "09:00" whichever of the two is asked,
  // since a negative difference is inverted.
  boost::posix_time::time_duration difference = other.m_plain - m_plain;
  if (difference.is_negative())
    difference = difference.invert_sign();
  auto *facet = new boost::posix_time::time_facet();
  facet->time_duration_format("%H:%M");
  std::ostringstream out;
  out.imbue(std::locale(std::locale::classic(), facet));
  out << difference;
  return out.str();
}
