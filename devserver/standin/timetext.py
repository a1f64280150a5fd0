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


def utc_text(moment: datetime.datetime) -> str:
    """The stored text of an aware or naive-UTC datetime (microseconds, then six zeros)."""
    if moment.tzinfo is not None:
        moment = moment.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    return moment.strftime("%Y-%m-%d %H:%M:%S.%f") + "000000"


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


class Clock:
    """Now in UTC as stored text, strictly increasing from one call to the next, so that
    the period that one write closes never has the same start as the next one's."""

    def __init__(self, now: Optional[Callable[[], datetime.datetime]] = None) -> None:
        self._now = now or (lambda: datetime.datetime.now(datetime.timezone.utc))
        self._lock = threading.Lock()
        self._last = None

    def __call__(self):
        with self._lock:
            moment = self._now()
            if moment.tzinfo is not None:
                moment = moment.astimezone(datetime.timezone.utc).replace(tzinfo=None)
            if self._last is not None and moment <= self._last:
                moment = self._last + datetime.timedelta(microseconds=1)
            self._last = moment
            return utc_text(moment)
