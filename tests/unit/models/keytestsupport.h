#pragma once

// Fixtures of the key, time-zone and model tests: a fixed clock, the computer's time zone
// and the shipped time-zone table.

#include "core/clock.h"
#include "core/timezonedatabase.h"

#include "documentkey.pb.h"
#include "folderkey.pb.h"
#include "securitydescriptor.pb.h"

#include <QtTest>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdlib>
#include <ctime>
#include <string>

namespace QTest {
// Readable failure messages for the library's texts.
template <>
inline char *toString(const std::string &text) {
  return qstrdup(text.c_str());
}
}  // namespace QTest

namespace keytest {

using Zones = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>;

// "now" in UTC for the lifetime of the object.
class FixedClock {
public:
  explicit FixedClock(const std::string &utc) { Clock::setFixedTime(boost::posix_time::time_from_string(utc)); }
  ~FixedClock() { Clock::setFixedTime(boost::posix_time::not_a_date_time); }
  FixedClock(const FixedClock &) = delete;
  FixedClock &operator=(const FixedClock &) = delete;
};

// The computer's own time zone, as the C runtime and Qt read it.
inline void setLocalZone(const char *posixZone) {
  ::setenv("TZ", posixZone, 1);
  ::tzset();
}

// The shipped table, loaded once into the process's database.
inline boost::local_time::tz_database &loadedZones() {
  TimeZoneDatabase *zones = Zones::instance();
  if (zones->database().region_list().empty())
    zones->load(TIMEZONE_CSV);
  return zones->database();
}

// A descriptor usable at any time: status, every month and weekday, no hour restriction, no
// session limit, never expiring, every permission.
inline SecurityDescriptor openDescriptor() {
  SecurityDescriptor descriptor;
  descriptor.set_active(0xFFFFF);
  descriptor.set_active_from("00:00:00");
  descriptor.set_active_to("00:00:00");
  descriptor.set_permissions(0xFFF);
  descriptor.set_session_duration(0);
  descriptor.set_expiration_date("9999-12-31 00:00:00.000000000000");
  return descriptor;
}

inline DocumentKey documentKey(const SecurityDescriptor &descriptor) {
  DocumentKey key;
  key.set_document_key_document_id(11);
  key.set_document_key_user_id(7);
  key.set_document_key_user_last_name("Lee");
  key.set_document_key_user_first_name("Ann");
  key.set_document_key_document_name("Plan");
  key.set_document_key_creation_date("2019-05-01 10:00:00.000000000000");
  key.set_document_key_document_revision("9999-12-31 00:00:00.000000000000");
  *key.mutable_document_key_security_descriptor() = descriptor;
  return key;
}

inline FolderKey folderKey(const SecurityDescriptor &descriptor) {
  FolderKey key;
  key.set_folder_key_folder_id(12);
  key.set_folder_key_user_id(7);
  key.set_folder_key_user_last_name("Lee");
  key.set_folder_key_user_first_name("Ann");
  key.set_folder_key_folder_name("Plans");
  key.set_folder_key_creation_date("2019-05-01 10:00:00.000000000000");
  *key.mutable_folder_key_security_descriptor() = descriptor;
  return key;
}

}  // namespace keytest
