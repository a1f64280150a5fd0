/*
 * Checks and parses the date and time texts of keys, formats them for display, and compares
 * descriptors. The shape helpers move one shared position through a text, and a text that fails
 * them is refused before the date library parses it. The formatting functions build on these
 * readers, so a malformed stored text surfaces as an exception from them.
 */
#include "keyreadersupport.h"

#include "securitydescriptorbits.h"

#include "securitydescriptor.pb.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/format.hpp>

#include <locale>
#include <stdexcept>
#include <sstream>

namespace {

// Reads 1 to most digits at the position.
bool digits(const std::string &text, std::size_t &at, std::size_t most) {
  const std::size_t start = at;
  // The cap counts from the start of this run: in "20195-01-01" a run of at most 4 stops before
  // the 5, and the separator test that follows fails.
  while (at < text.size() && at - start < most && text[at] >= '0' && text[at] <= '9')
    ++at;
  return at > start;
}

// Leaves the position where it was on a mismatch or at the end of the text.
bool separator(const std::string &text, std::size_t &at, char c) {
  if (at >= text.size() || text[at] != c)
    return false;
  ++at;
  return true;
}

// The shapes of the texts handed to the date library, so that every number it reads is
// digits alone: "yyyy-mm-dd" and "hh:mm[:ss[.ffffffffffff]]", with 1 to 4, 2 and 12 digits.
bool dateShape(const std::string &text, std::size_t &at) {
  // The order of the operands matters, as each step starts where the one before it stopped.
  return digits(text, at, 4) && separator(text, at, '-') && digits(text, at, 2) && separator(text, at, '-') &&
         digits(text, at, 2);
}

bool timeShape(const std::string &text, std::size_t &at) {
  if (!digits(text, at, 2) || !separator(text, at, ':') || !digits(text, at, 2))
    return false;
  if (at == text.size())
    return true;
  if (!separator(text, at, ':') || !digits(text, at, 2))
    return false;
  // A dot needs at least one digit after it. A thirteenth digit is left unread, and the callers
  // refuse it by requiring the position to be at the end.
  return at == text.size() || (separator(text, at, '.') && digits(text, at, 12));
}

const std::string &checked(const std::string &text, bool shaped) {
  if (!shaped)
    throw std::invalid_argument("not a date or time text");
  return text;
}

}  // namespace

boost::gregorian::date readDate(const std::string &text) {
  // The date library reads the date part and leaves the rest.
  std::size_t at = 0;
  // Only a space may follow the date, so "2019-05-01 10:00" is accepted and "2019-05-01T10:00" is
  // refused.
  return boost::gregorian::from_simple_string(
      checked(text, dateShape(text, at) && (at == text.size() || text[at] == ' ')));
}

boost::posix_time::ptime readDateTime(const std::string &text) {
  std::size_t at = 0;
  return boost::posix_time::time_from_string(
      checked(text, dateShape(text, at) && separator(text, at, ' ') && timeShape(text, at) && at == text.size()));
}

// The shape limits digits, not values: "99:99" passes it and is left to the library.
boost::posix_time::time_duration readTimeOfDay(const std::string &text) {
  std::size_t at = 0;
  return boost::posix_time::duration_from_string(checked(text, timeShape(text, at) && at == text.size()));
}

std::string formatTimeOfDay(const std::string &timeOfDay) {
  // The fixed date only completes a date-time for parsing; the output format drops it again.
  const boost::posix_time::ptime time = readDateTime(boost::str(boost::format("%1% %2%") % "2001-01-01" % timeOfDay));
  std::ostringstream out;
  // The locale owns the facet and deletes it, so the bare new needs no matching delete.
  out.imbue(std::locale(std::locale::classic(), new boost::posix_time::time_facet("%I:%M %p")));
  out << time;
  return out.str();
}

namespace KeyReaderSupport {

// A middle name that is set but empty still takes its place, leaving two spaces between first and
// last.
std::string fullName(const std::string &first, const std::string &middle, const std::string &last, bool hasMiddle) {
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
  // Equal ends mean no restriction, and two empty texts count as equal. The comparison is textual,
  // so "08:00" and "08:00:00" differ. If only one end is empty, formatting it throws.
  if (descriptor.active_from() == descriptor.active_to())
    return std::string();
  return boost::str(boost::format("%1% - %2%") % formatTimeOfDay(descriptor.active_from()) %
                    formatTimeOfDay(descriptor.active_to()));
}

std::string sessionDurationText(std::uint32_t seconds) {
  if (seconds == 0)
    return std::string();
  // Anything but whole hours is shown in minutes with the remaining seconds dropped: 5400 gives
  // "90 minutes", 3661 gives "61 minutes" and 7200 goes on to "2 hours".
  if (seconds % 3600 != 0) {
    const std::uint32_t minutes = seconds / 60;
    return boost::str(boost::format(minutes == 1 ? "%1% minute" : "%1% minutes") % minutes);
  }
  const std::uint32_t hours = seconds / 3600;
  return boost::str(boost::format(hours == 1 ? "%1% hour" : "%1% hours") % hours);
}

bool sameDescriptor(const SecurityDescriptor &a, const SecurityDescriptor &b, std::size_t permissionBitCount) {
  // Status, the weekdays from Sunday, then the months from January.
  const unsigned activeBits[] = {ActiveStatus, Sunday,  Monday,    Tuesday, Wednesday, Thursday, Friday,
                                 Saturday,     January, February,  March,   April,     May,      June,
                                 July,         August,  September, October, November,  December};
  // Testing bit by bit lets words that differ only outside the listed bits count as equal.
  for (unsigned bit : activeBits)
    if (BitSet::test(a.active(), bit) != BitSet::test(b.active(), bit))
      return false;
  if (a.active_from() != b.active_from() || a.active_to() != b.active_to() || a.active_region() != b.active_region())
    return false;
  if (a.session_duration() != b.session_duration())
    return false;
  if (a.expiration_date() != b.expiration_date() || a.password() != b.password())
    return false;
  // Bits from the count upwards are ignored: with a count of 7, the words 1 and 129 match.
  for (std::size_t bit = 0; bit < permissionBitCount; ++bit)
    if (BitSet::test(a.permissions(), bit) != BitSet::test(b.permissions(), bit))
      return false;
  return true;
}

}  // namespace KeyReaderSupport
