#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class SecurityDescriptor;

// A time of day ("hh:mm:ss") on the 12-hour clock: "08:00 AM", "05:30 PM". Throws the date
// library's exception when the text is not a time of day.
std::string formatTimeOfDay(const std::string &timeOfDay);

// Rules that the document key reader and the folder key reader share.
namespace KeyReaderSupport {

constexpr const char *IsoDateFormat = "%Y-%m-%d";    // 2019-05-01
constexpr const char *ShortDateFormat = "%m/%d/%y";  // 05/01/19

// "First Middle Last", or "First Last" when the middle name is not set.
std::string fullName(const std::string &first, const std::string &middle, const std::string &last,
                     bool hasMiddle);
// "Last, First Middle", or "Last, First" when the middle name is not set.
std::string nameLastFirst(const std::string &first, const std::string &middle, const std::string &last,
                          bool hasMiddle);

// The date part (year, month and day) of a date-time text in the given date format. Throws
// the date library's exception when the text does not begin with a valid date.
std::string dateText(const std::string &dateTime, const char *format);

// "08:00 AM - 05:00 PM", or empty when the hours are not restricted.
std::string activeHoursText(const SecurityDescriptor &descriptor);

// "90 minutes", "1 hour", or empty for an unlimited session.
std::string sessionDurationText(std::uint32_t seconds);

// Steps of key equality that look into the descriptor: the twenty active bits, the active
// hours and region, the session duration, the expiration date, the passcode and the
// permission bits below permissionBitCount.
bool sameDescriptor(const SecurityDescriptor &a, const SecurityDescriptor &b, std::size_t permissionBitCount);

// The month and weekday tests of a key reader, January and Sunday first.
template <typename Reader>
std::array<bool (Reader::*)() const, 12> monthTests() {
  return {&Reader::isActiveInJanuary, &Reader::isActiveInFebruary, &Reader::isActiveInMarch,
          &Reader::isActiveInApril,   &Reader::isActiveInMay,      &Reader::isActiveInJune,
          &Reader::isActiveInJuly,    &Reader::isActiveInAugust,   &Reader::isActiveInSeptember,
          &Reader::isActiveInOctober, &Reader::isActiveInNovember, &Reader::isActiveInDecember};
}

template <typename Reader>
std::array<bool (Reader::*)() const, 7> weekdayTests() {
  return {&Reader::isActiveOnSunday,   &Reader::isActiveOnMonday, &Reader::isActiveOnTuesday,
          &Reader::isActiveOnWednesday, &Reader::isActiveOnThursday, &Reader::isActiveOnFriday,
          &Reader::isActiveOnSaturday};
}

}  // namespace KeyReaderSupport
