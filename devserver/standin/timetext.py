"""Date-time texts as the client writes and reads them.

Every date-time is kept as text "yyyy-MM-dd HH:mm:ss.ffffffffffff" (twelve fractional
digits, UTC), so that equality and ordering of the texts are those of the times.  The open
end of a period is "9999-12-31 00:00:00.000000000000" and the earliest time
"1753-01-01 00:00:00.000000000000".
"""

import datetime
import re
import threading
from typing import Callable, Optional

OPEN_END = "9999-12-31 00:00:00.000000000000"
EARLIEST = "1753-01-01 00:00:00.000000000000"

# A date, optionally with a time of day ("hh:mm:ss" or "hh.mm.ss") and up to 12 fractional
# digits.
_FORM = re.compile(r"(\d{4})-(\d{2})-(\d{2})"
                   r"(?:[ T-](\d{2})[:.](\d{2})[:.](\d{2})(?:\.(\d{1,12}))?)?")


class TimeTextError(ValueError):
    pass


def _naive_utc(moment: datetime.datetime) -> datetime.datetime:
    if moment.tzinfo is not None:
        moment = moment.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    return moment


def utc_text(moment: datetime.datetime) -> str:
    """The stored text of an aware or naive-UTC datetime (microseconds, then six zeros)."""
    return _naive_utc(moment).strftime("%Y-%m-%d %H:%M:%S.%f") + "000000"


def normalize(text: object) -> str:
    """The stored form of a date or date-time text: "2019-03-04 10:11:12.5" becomes
    "2019-03-04 10:11:12.500000000000", "2019-03-04" its midnight."""
    match = _FORM.fullmatch(str(text).strip())
    if not match:
        raise TimeTextError("not a date-time: %r" % (text,))
    year, month, day, hour, minute, second, fraction = match.groups()
    try:
        datetime.datetime(int(year), int(month), int(day), int(hour or 0), int(minute or 0),
                          int(second or 0))
    except ValueError:
        raise TimeTextError("not a date-time: %r" % (text,)) from None
    return "%s-%s-%s %s:%s:%s.%s" % (year, month, day, hour or "00", minute or "00",
                                     second or "00", (fraction or "").ljust(12, "0"))


class ClockError(ValueError):
    pass


class Clock:
    """Now in UTC as stored text, strictly increasing from one call to the next, so that
    the period that one write closes never has the same start as the next one's.

    The clock may be set to a time or moved on (the control port's `clock` command); it runs
    on from there at the computer's pace. It never goes back: a time before the last one it
    handed out is refused, and after `system` it keeps stamping just after that last time
    until the computer's clock passes it."""

    def __init__(self, now: Optional[Callable[[], datetime.datetime]] = None) -> None:
        self._now = now or (lambda: datetime.datetime.now(datetime.timezone.utc))
        self._lock = threading.Lock()
        self._last: Optional[datetime.datetime] = None
        self._offset = datetime.timedelta(0)

    def _system(self) -> datetime.datetime:
        return _naive_utc(self._now())

    def _reading(self) -> datetime.datetime:
        """The clock's time, never before the last one handed out (the lock held)."""
        moment = self._system() + self._offset
        if self._last is not None and moment < self._last:
            return self._last
        return moment

    def __call__(self) -> str:
        with self._lock:
            moment = self._reading()
            if self._last is not None and moment <= self._last:
                moment = self._last + datetime.timedelta(microseconds=1)
            self._last = moment
            return utc_text(moment)

    def moment(self) -> datetime.datetime:
        """The clock's time as a naive UTC datetime, without taking a stamp (for envelope
        headers and the control port's answers)."""
        with self._lock:
            return self._reading()

    def set(self, moment: datetime.datetime) -> datetime.datetime:
        """Makes the clock read the moment now; raises ClockError for a moment before the last
        stamp handed out. Returns the reading."""
        moment = _naive_utc(moment)
        with self._lock:
            if self._last is not None and moment < self._last:
                raise ClockError("the clock does not go back")
            _check_in_range(moment)
            self._offset = moment - self._system()
            return self._reading()

    def advance(self, seconds: float) -> datetime.datetime:
        """Moves the clock on from its time by the seconds (not negative), so that the next
        stamp comes at least that much after the last one. Returns the reading."""
        if not seconds >= 0:
            raise ClockError("the clock does not go back")
        with self._lock:
            try:
                moment = self._reading() + datetime.timedelta(seconds=seconds)
            except OverflowError:
                raise ClockError("the clock stays within 1753-01-02 to 9999-12-29") from None
            _check_in_range(moment)
            self._offset = moment - self._system()
            return self._reading()

    def system(self) -> datetime.datetime:
        """Back to the computer's clock (never before the last stamp). Returns the reading."""
        with self._lock:
            self._offset = datetime.timedelta(0)
            return self._reading()


_EARLIEST_MOMENT = datetime.datetime(1753, 1, 1)
_OPEN_END_MOMENT = datetime.datetime(9999, 12, 31)


def _check_in_range(moment: datetime.datetime) -> None:
    """Stamps stay between the earliest time (a date never set) and the open end of a
    period, with a day to spare at each end."""
    day = datetime.timedelta(days=1)
    if not _EARLIEST_MOMENT + day <= moment < _OPEN_END_MOMENT - day:
        raise ClockError("the clock stays within 1753-01-02 to 9999-12-29")


def parse(text: object) -> datetime.datetime:
    """The naive UTC datetime of a date or date-time text (to the microsecond)."""
    return datetime.datetime.strptime(normalize(text)[:26], "%Y-%m-%d %H:%M:%S.%f")
