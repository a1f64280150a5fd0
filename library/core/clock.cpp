/*
 * Answers what time it is from a single override held in fixedTime(), and from the system clock
 * while that override is not_a_date_time. Local time is converted from universalTime(), so an
 * override moves it as well.
 */
#include "clock.h"

#include <boost/date_time/c_local_time_adjustor.hpp>

namespace {

boost::posix_time::ptime &fixedTime() {
  static boost::posix_time::ptime time(boost::posix_time::not_a_date_time);
  return time;
}

}  // namespace

namespace Clock {

boost::posix_time::ptime universalTime() {
  const boost::posix_time::ptime fixed = fixedTime();
  if (!fixed.is_not_a_date_time())
    return fixed;
  return boost::posix_time::second_clock::universal_time();
}

boost::posix_time::ptime preciseUniversalTime() {
  // An override comes back exactly as it was set, so its fraction is whatever setFixedTime()
  // received.
  const boost::posix_time::ptime fixed = fixedTime();
  if (!fixed.is_not_a_date_time())
    return fixed;
  return boost::posix_time::microsec_clock::universal_time();
}

boost::posix_time::ptime localTime() {
  return boost::date_time::c_local_adjustor<boost::posix_time::ptime>::utc_to_local(universalTime());
}

void setFixedTime(const boost::posix_time::ptime &utc) { fixedTime() = utc; }

}  // namespace Clock
