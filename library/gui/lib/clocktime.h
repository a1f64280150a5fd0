#pragma once

#include <QDate>
#include <QDateTime>

// Clock's "now" in the toolkit's types, on the computer's local time, so that windows read
// the same (in tests, fixed) time as the key code.
namespace ClockTime {

// Now as a local date-time, to the millisecond.
QDateTime currentDateTime();

// Today's local date.
QDate currentDate();

}  // namespace ClockTime
