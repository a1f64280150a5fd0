#pragma once

#include <boost/date_time/local_time/local_time.hpp>

#include <string>

// The time zones by region name ("America/New_York") and the zone chosen at logon. One
// instance per process, reached through ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>;
// used on the GUI thread only, so nothing locks. Tests start afresh with
// ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::close().
class TimeZoneDatabase {
public:
  TimeZoneDatabase();
  virtual ~TimeZoneDatabase();

  TimeZoneDatabase(const TimeZoneDatabase &) = delete;
  TimeZoneDatabase &operator=(const TimeZoneDatabase &) = delete;

  // Adds the zones of a time-zone CSV file (a heading line, then one region per line). An
  // empty path does nothing. Throws boost::local_time::data_not_accessible when the file
  // cannot be opened and boost::local_time::bad_field_count on a malformed line; the zones
  // read before that line stay.
  void load(const std::string &path);

  // Keeps the name, then looks its zone up (exact, case-sensitive). Returns whether the
  // region exists; the name is kept either way.
  bool setTimeZone(const std::string &regionName);
  std::string timeZoneName() const;

  boost::local_time::tz_database &database();

private:
  boost::local_time::tz_database m_database;
  std::string m_timeZoneName;
  boost::local_time::time_zone_ptr m_timeZone;
};
