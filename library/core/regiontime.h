#pragma once

#include <boost/date_time/local_time/local_time.hpp>

#include <string>

class RegionTime;

// One region of the time-zone database. A name the database does not hold leaves the zone
// empty; the questions about the zone then answer empty texts and false.
class TimeZoneRegion {
public:
  explicit TimeZoneRegion(const std::string &regionName);

  std::string standardName() const;  // "EST"
  std::string dstName() const;       // "EDT", empty without daylight saving time
  bool hasDst() const;
  // This year's daylight-saving period ("03/08/20 - 11/01/20"), or empty when the zone has
  // none or its period spans the new year.
  std::string dstPeriodText() const;

private:
  friend class RegionTime;

  std::string m_regionName;
  boost::local_time::time_zone_ptr m_zone;
};

// A time of day taken as today (on the computer's clock) in a region.
class RegionTime {
public:
  RegionTime(int hours, int minutes, int seconds, const TimeZoneRegion &region);

  // The same moment on the clock of another region, "08:00 AM"; "not-a-date-time" when the
  // time of day is skipped or repeated today in this object's region.
  std::string text12(const TimeZoneRegion &region) const;
  // The distance to another time of the same day, "09:00".
  std::string text24(const RegionTime &other) const;

private:
  boost::posix_time::time_duration m_timeOfDay;
  boost::gregorian::date m_date;
  boost::posix_time::ptime m_plain;
  boost::local_time::local_date_time m_zoned;
};
