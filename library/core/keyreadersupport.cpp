#include "keyreadersupport.h"

#include "securitydescriptorbits.h"

#include "securitydescriptor.pb.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/format.hpp>

#include <locale>
#include <regex>
#include <stdexcept>
#include <sstream>

namespace {

// The shapes of the texts handed to the date library, so that every number it reads is
// digits alone.
const char *const DateShape = R"(\d{1,4}-\d{1,2}-\d{1,2})";
const char *const TimeShape = R"(\d{1,2}:\d{1,2}(:\d{1,2}(\.\d{1,12})?)?)";

const std::string &checked(const std::string &text, const std::regex &shape) {
  if (!std::regex_match(text, shape))
    throw std::invalid_argument("not a date or time text");
  return text;
}

}  // namespace

boost::gregorian::date readDate(const std::string &text) {
  // The date library reads the date part and leaves the rest.
  static const std::regex shape(std::string(DateShape) + "( .*)?");
  return boost::gregorian::from_simple_string(checked(text, shape));
}

boost::posix_time::ptime readDateTime(const std::string &text) {
  static const std::regex shape(std::string(DateShape) + " " + TimeShape);
  return boost::posix_time::time_from_string(checked(text, shape));
}

boost::posix_time::time_duration readTimeOfDay(const std::string &text) {
  static const std::regex shape(TimeShape);
  return boost::posix_time::duration_from_string(checked(text, shape));
}

std::string formatTimeOfDay(const std::string &timeOfDay) {
  const boost::posix_time::ptime time = readDateTime(boost::str(boost::format("%1% %2%") % "2001-01-01" % timeOfDay));
  std::ostringstream out;
  out.imbue(std::locale(std::locale::classic(), new boost::posix_time::time_facet("%I:%M %p")));
  out << time;
  return out.str();
}

namespace KeyReaderSupport {

std::string fullName(const std::string &first, const std::string &middle, const std::string &last,
                     bool hasMiddle) {
  if (hasMiddle)
    return boost::str(boost::format("%1% %2% %3%") % first % middle % last);
  return boost::str(boost::format("%1% %2%") % first % last);
}

std::string nameLastFirst(const std::string &first, const std::string &middle, const std::string &last,
                          bool hasMiddle) {
  if (hasMiddle)
    return boost::str(boost::format("%1%, %2% %3%") % last % first % middle);
  return boost::str(boost::format("%1%, %2%") % last % first);
}

std::string dateText(const std::string &dateTime, const char *format) {
  const boost::gregorian::date date = readDate(dateTime);
  std::ostringstream out;
  out.imbue(std::locale(std::locale::classic(), new boost::gregorian::date_facet(format)));
  out << date;
  return out.str();
}

std::string activeHoursText(const SecurityDescriptor &descriptor) {
  if (descriptor.active_from() == descriptor.active_to())
    return std::string();
  return boost::str(boost::format("%1% - %2%") % formatTimeOfDay(descriptor.active_from()) %
                    formatTimeOfDay(descriptor.active_to()));
}

std::string sessionDurationText(std::uint32_t seconds) {
  if (seconds == 0)
    return std::string();
  if (seconds % 3600 != 0) {
    const std::uint32_t minutes = seconds / 60;
    return boost::str(boost::format(minutes == 1 ? "%1% minute" : "%1% minutes") % minutes);
  }
  const std::uint32_t hours = seconds / 3600;
  return boost::str(boost::format(hours == 1 ? "%1% hour" : "%1% hours") % hours);
}

bool sameDescriptor(const SecurityDescriptor &a, const SecurityDescriptor &b, std::size_t permissionBitCount) {
  // Status, the weekdays from Sunday, then the months from January.
  const unsigned activeBits[] = {ActiveStatus, Sunday,   Monday,   Tuesday,  Wednesday, Thursday, Friday,
                                 Saturday,     January,  February, March,    April,     May,      June,
                                 July,         August,   September, October, November,  December};
  for (unsigned bit : activeBits)
    if (BitSet::test(a.active(), bit) != BitSet::test(b.active(), bit))
      return false;
  if (a.active_from() != b.active_from() || a.active_to() != b.active_to() ||
      a.active_region() != b.active_region())
    return false;
  if (a.session_duration() != b.session_duration())
    return false;
  if (a.expiration_date() != b.expiration_date() || a.password() != b.password())
    return false;
  for (std::size_t bit = 0; bit < permissionBitCount; ++bit)
    if (BitSet::test(a.permissions(), bit) != BitSet::test(b.permissions(), bit))
      return false;
  return true;
}

}  // namespace KeyReaderSupport
