#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>

// The one place the program reads the time from, so that tests can fix "now".
namespace Clock {

// The current UTC time to the second (the fixed time when one is set). Throws
// std::runtime_error("could not convert calendar time to UTC time") when the C runtime
// cannot convert the system clock.
boost::posix_time::ptime universalTime();

// universalTime() to the microsecond, for what shows fractions of a second (the fixed time
// when one is set, as it was given).
boost::posix_time::ptime preciseUniversalTime();

// universalTime() on the computer's own clock (its local time zone, as the C runtime
// sees it). Throws std::runtime_error("could not convert calendar time to local time").
boost::posix_time::ptime localTime();

// Tests: fixes the UTC time that universalTime() returns; not_a_date_time goes back to the
// system clock.
void setFixedTime(const boost::posix_time::ptime &utc);

}  // namespace Clock
