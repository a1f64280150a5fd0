/*
 * Wraps a Boost time-zone database and remembers the region chosen last.
 */
#include "timezonedatabase.h"

TimeZoneDatabase::TimeZoneDatabase() = default;

TimeZoneDatabase::~TimeZoneDatabase() = default;

void TimeZoneDatabase::load(const std::string &path) {
  if (path.empty())
    return;
  m_database.load_from_file(path);
}

bool TimeZoneDatabase::setTimeZone(const std::string &regionName) {
  if (m_timeZoneName != regionName)
    m_timeZoneName = regionName;
  // The zones must be loaded before this. An unknown region gives a null pointer, which also
  // replaces the zone chosen before.
  m_timeZone = m_database.time_zone_from_region(regionName);
  return static_cast<bool>(m_timeZone);
}

std::string TimeZoneDatabase::timeZoneName() const { return m_timeZoneName; }

boost::local_time::tz_database &TimeZoneDatabase::database() { return m_database; }
