#pragma once

#include "securitydescriptorbits.h"

#include "securitydescriptor.pb.h"

#include <boost/date_time/gregorian/greg_date.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// The date and time texts of a key as the date library reads them: a date ("2019-05-01", the
// date part of a date-time text such as "2019-05-01 10:00:00.000000000000"), a date-time
// ("2019-05-01 10:00:00", up to twelve digits of fraction) and a time of day ("08:00:00", "08:00").
// A text of another shape (the date as 1-4, 1-2 and 1-2 digits joined by "-", the time as
// two or three fields of 1-2 digits joined by ":") throws std::invalid_argument before the library
// sees it, since the library's reading of numbers goes wrong on other characters; a text of
// that shape that is still no date or time throws the library's own exception.
boost::gregorian::date readDate(const std::string &text);
boost::posix_time::ptime readDateTime(const std::string &text);
boost::posix_time::time_duration readTimeOfDay(const std::string &text);

// A time of day ("hh:mm:ss") on the 12-hour clock: "08:00 AM", "05:30 PM". Throws the date
// library's exception when the text is not a time of day.
std::string formatTimeOfDay(const std::string &timeOfDay);

// Rules that the document key and folder key readers and writers share.
namespace KeyReaderSupport {

constexpr const char *IsoDateFormat = "%Y-%m-%d";    // 2019-05-01
constexpr const char *ShortDateFormat = "%m/%d/%y";  // 05/01/19

// "First Middle Last", or "First Last" when the middle name is not set.
std::string fullName(const std::string &first, const std::string &middle, const std::string &last, bool hasMiddle);
// "Last, First Middle", or "Last, First" when the middle name is not set.
std::string nameLastFirst(const std::string &first, const std::string &middle, const std::string &last, bool hasMiddle);

// The date part (year, month and day) of a date-time text in the given date format. Throws
// as readDate when the text does not begin with a valid date.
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
  return {&Reader::isActiveOnSunday,    &Reader::isActiveOnMonday,   &Reader::isActiveOnTuesday,
          &Reader::isActiveOnWednesday, &Reader::isActiveOnThursday, &Reader::isActiveOnFriday,
          &Reader::isActiveOnSaturday};
}

}  // namespace KeyReaderSupport

// The descriptor half of a key reader, the same for document and folder keys: Key is the
// record, DescriptorOf its descriptor accessor and PermissionBits the number of permission
// bits the kind uses. An absent descriptor reads as an empty one.
template <typename Key, const SecurityDescriptor &(Key::*DescriptorOf)() const, std::size_t PermissionBits>
class KeyDescriptorReader {
public:
  bool isActive() const { return activeBit(ActiveStatus); }
  bool isActiveInJanuary() const { return activeBit(January); }
  bool isActiveInFebruary() const { return activeBit(February); }
  bool isActiveInMarch() const { return activeBit(March); }
  bool isActiveInApril() const { return activeBit(April); }
  bool isActiveInMay() const { return activeBit(May); }
  bool isActiveInJune() const { return activeBit(June); }
  bool isActiveInJuly() const { return activeBit(July); }
  bool isActiveInAugust() const { return activeBit(August); }
  bool isActiveInSeptember() const { return activeBit(September); }
  bool isActiveInOctober() const { return activeBit(October); }
  bool isActiveInNovember() const { return activeBit(November); }
  bool isActiveInDecember() const { return activeBit(December); }
  bool isActiveOnSunday() const { return activeBit(Sunday); }
  bool isActiveOnMonday() const { return activeBit(Monday); }
  bool isActiveOnTuesday() const { return activeBit(Tuesday); }
  bool isActiveOnWednesday() const { return activeBit(Wednesday); }
  bool isActiveOnThursday() const { return activeBit(Thursday); }
  bool isActiveOnFriday() const { return activeBit(Friday); }
  bool isActiveOnSaturday() const { return activeBit(Saturday); }
  bool isActiveInAnyMonth() const { return anyActiveBit(January, December); }
  bool isActiveOnAnyDay() const { return anyActiveBit(Sunday, Saturday); }

  std::string activeFrom() const { return descriptor().active_from(); }
  std::string activeTo() const { return descriptor().active_to(); }
  std::string activeRegion() const { return descriptor().active_region(); }
  std::string activeHoursText() const { return KeyReaderSupport::activeHoursText(descriptor()); }
  std::string sessionDate() const { return descriptor().session_date(); }
  std::uint32_t sessionDuration() const { return descriptor().session_duration(); }
  std::string sessionDurationText() const {
    return KeyReaderSupport::sessionDurationText(descriptor().session_duration());
  }
  std::string expirationDate() const { return descriptor().expiration_date(); }
  std::string password() const { return descriptor().password(); }

  // A permission bit of the kind's numbering; bits 32 to 63 read clear, 64 and up throw
  // std::out_of_range.
  bool hasPermission(std::size_t bit) const { return BitSet::test(descriptor().permissions(), bit); }
  // True when the kind's permission bits (0 to PermissionBits - 1) are all clear.
  bool hasNoPermissions() const {
    for (std::size_t bit = 0; bit < PermissionBits; ++bit)
      if (hasPermission(bit))
        return false;
    return true;
  }

protected:
  explicit KeyDescriptorReader(const Key &key) : m_key(&key) {}
  KeyDescriptorReader(const KeyDescriptorReader &) = default;
  KeyDescriptorReader &operator=(const KeyDescriptorReader &) = default;
  ~KeyDescriptorReader() = default;

  const SecurityDescriptor &descriptor() const { return (m_key->*DescriptorOf)(); }

  // The descriptor steps of key equality, over the kind's permission bits.
  static bool sameDescriptor(const KeyDescriptorReader &a, const KeyDescriptorReader &b) {
    return KeyReaderSupport::sameDescriptor(a.descriptor(), b.descriptor(), PermissionBits);
  }

  const Key *m_key;

private:
  bool activeBit(unsigned bit) const { return BitSet::test(descriptor().active(), bit); }

  // Whether any of the bits first to last is set, tested in that order.
  bool anyActiveBit(unsigned first, unsigned last) const {
    for (unsigned bit = first; bit <= last; ++bit)
      if (activeBit(bit))
        return true;
    return false;
  }
};

// The descriptor half of a key writer, the same for document and folder keys: Key is the
// record, DescriptorOf and MutableDescriptorOf its descriptor accessors. Every setter creates
// an absent descriptor first and marks the field it writes present.
template <typename Key, const SecurityDescriptor &(Key::*DescriptorOf)() const,
          SecurityDescriptor *(Key::*MutableDescriptorOf)()>
class KeyDescriptorWriter {
public:
  void setActive(bool value) { setActiveBit(ActiveStatus, value); }
  void setActiveInJanuary(bool value) { setActiveBit(January, value); }
  void setActiveInFebruary(bool value) { setActiveBit(February, value); }
  void setActiveInMarch(bool value) { setActiveBit(March, value); }
  void setActiveInApril(bool value) { setActiveBit(April, value); }
  void setActiveInMay(bool value) { setActiveBit(May, value); }
  void setActiveInJune(bool value) { setActiveBit(June, value); }
  void setActiveInJuly(bool value) { setActiveBit(July, value); }
  void setActiveInAugust(bool value) { setActiveBit(August, value); }
  void setActiveInSeptember(bool value) { setActiveBit(September, value); }
  void setActiveInOctober(bool value) { setActiveBit(October, value); }
  void setActiveInNovember(bool value) { setActiveBit(November, value); }
  void setActiveInDecember(bool value) { setActiveBit(December, value); }
  void setActiveOnSunday(bool value) { setActiveBit(Sunday, value); }
  void setActiveOnMonday(bool value) { setActiveBit(Monday, value); }
  void setActiveOnTuesday(bool value) { setActiveBit(Tuesday, value); }
  void setActiveOnWednesday(bool value) { setActiveBit(Wednesday, value); }
  void setActiveOnThursday(bool value) { setActiveBit(Thursday, value); }
  void setActiveOnFriday(bool value) { setActiveBit(Friday, value); }
  void setActiveOnSaturday(bool value) { setActiveBit(Saturday, value); }
  void setActiveFrom(const std::string &timeOfDay) { mutableDescriptor()->set_active_from(timeOfDay); }
  void setActiveTo(const std::string &timeOfDay) { mutableDescriptor()->set_active_to(timeOfDay); }
  void setActiveRegion(const std::string &region) { mutableDescriptor()->set_active_region(region); }
  void setPassword(const std::string &verifier) { mutableDescriptor()->set_password(verifier); }
  void setSessionDuration(std::uint32_t seconds) { mutableDescriptor()->set_session_duration(seconds); }
  void setExpirationDate(const std::string &dateTime) { mutableDescriptor()->set_expiration_date(dateTime); }

  // One bit of a bit set. Throw std::out_of_range for bit 64 and up and
  // std::overflow_error when setting 32 to 63; the key is then left as it was. The new word
  // is computed before the key is touched, so a refused bit leaves even an absent
  // descriptor absent.
  void setPermission(std::size_t bit, bool value) {
    const std::uint32_t word = BitSet::changed(descriptor().permissions(), bit, value);
    mutableDescriptor()->set_permissions(word);
  }
  void setAudit(std::size_t bit, bool value) {
    const std::uint32_t word = BitSet::changed(descriptor().audits(), bit, value);
    mutableDescriptor()->set_audits(word);
  }
  void setExpirationAction(std::size_t bit, bool value) {
    const std::uint32_t word = BitSet::changed(descriptor().expiration_action(), bit, value);
    mutableDescriptor()->set_expiration_action(word);
  }

protected:
  explicit KeyDescriptorWriter(Key &key) : m_key(&key) {}
  KeyDescriptorWriter(const KeyDescriptorWriter &) = default;
  KeyDescriptorWriter &operator=(const KeyDescriptorWriter &) = default;
  ~KeyDescriptorWriter() = default;

  // The descriptor steps of a key copy. For each field that the source's descriptor (held)
  // holds, reads it through the source reader and writes it: the status bit, the weekday
  // bits from Sunday and the month bits from January; the hours, region and passcode; the
  // permission bits in permissionOrder; the session duration and the expiration date.
  template <typename Reader>
  void assignDescriptor(const Reader &source, const SecurityDescriptor &held,
                        std::initializer_list<std::size_t> permissionOrder) {
    if (held.has_active()) {
      setActive(source.isActive());
      unsigned bit = Sunday;
      for (auto test : KeyReaderSupport::weekdayTests<Reader>())
        setActiveBit(bit++, (source.*test)());
      bit = January;
      for (auto test : KeyReaderSupport::monthTests<Reader>())
        setActiveBit(bit++, (source.*test)());
    }
    if (held.has_active_from())
      setActiveFrom(source.activeFrom());
    if (held.has_active_to())
      setActiveTo(source.activeTo());
    if (held.has_active_region())
      setActiveRegion(source.activeRegion());
    if (held.has_password())
      setPassword(source.password());
    if (held.has_permissions())
      for (std::size_t bit : permissionOrder)
        setPermission(bit, source.hasPermission(bit));
    if (held.has_session_duration())
      setSessionDuration(source.sessionDuration());
    if (held.has_expiration_date())
      setExpirationDate(source.expirationDate());
  }

  Key *m_key;

private:
  const SecurityDescriptor &descriptor() const { return (m_key->*DescriptorOf)(); }
  SecurityDescriptor *mutableDescriptor() { return (m_key->*MutableDescriptorOf)(); }

  void setActiveBit(unsigned bit, bool value) {
    const std::uint32_t word = BitSet::changed(descriptor().active(), bit, value);
    mutableDescriptor()->set_active(word);
  }
};
