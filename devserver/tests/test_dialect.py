"""The client's SQL dialect on SQLite: rewrites, refusals, functions and time texts."""

import datetime
import sqlite3
import unittest

import tests.support  # noqa: F401
from standin import dialect, timetext

NOW = "2021-06-10 12:00:00.000000000000"


class TranslateTest(unittest.TestCase):
    def test_rewrites(self):
        cases = [
            ("descriptor attribute", "document_key_security_descriptor..expiration_date > 1",
             "json_extract(document_key_security_descriptor, '$.expiration_date') > 1"),
            ("qualified column", "k.document_key_security_descriptor..active",
             "json_extract(k.document_key_security_descriptor, '$.active')"),
            ("inside a function", "BITAND(INTEGER(user_security_descriptor..active), 1) = 1",
             "BITAND(INTEGER(json_extract(user_security_descriptor, '$.active')), 1) = 1"),
            ("now in UTC", "x > CURRENT_TIMESTAMP - CURRENT_TIMEZONE", "x > '%s'" % NOW),
            ("now, other case and spacing", "x>current_timestamp-current_timezone",
             "x>'%s'" % NOW),
            ("a lone CURRENT_TIMESTAMP stays", "CURRENT_TIMESTAMP", "CURRENT_TIMESTAMP"),
            ("literal text untouched", "name = 'a..b; CURRENT_TIMESTAMP - CURRENT_TIMEZONE'",
             "name = 'a..b; CURRENT_TIMESTAMP - CURRENT_TIMEZONE'"),
            ("doubled quote", "name = 'O''Brien'", "name = 'O''Brien'"),
            ("decimal number", "x = 1.5", "x = 1.5"),
        ]
        for name, fragment, expected in cases:
            with self.subTest(name):
                self.assertEqual(dialect.translate(fragment, NOW), expected)

    def test_refusals(self):
        cases = {
            "second statement": "1 = 1; DELETE FROM vorn_document",
            "trailing semicolon": "1 = 1;",
            "line comment": "1 = 1 -- AND x",
            "block comment": "1 = 1 /* x */",
            "open quote": "name = 'O'Brien'",
            "open double quote": 'name = "x',
            "closing too many": "a = 1) OR (1 = 1",
            "opening too many": "(a = 1",
            "parameter mark": "a = ?",
            "named parameter": "a = :x",
            "dangling dots": "x.. = 1",
            "attribute missing": "descriptor..",
        }
        for name, fragment in cases.items():
            with self.subTest(name):
                with self.assertRaises(dialect.DialectError):
                    dialect.translate(fragment, NOW)


class FunctionTest(unittest.TestCase):
    def setUp(self):
        self.db = sqlite3.connect(":memory:")
        self.db.execute("CREATE TABLE vorn_t (a TEXT, n INTEGER)")
        self.db.execute("INSERT INTO vorn_t VALUES ('Abc', 6)")
        self.deadline = dialect.Deadline()
        dialect.install(self.db, self.deadline)

    def tearDown(self):
        self.db.close()

    def value(self, expression):
        return self.db.execute("SELECT %s FROM vorn_t" % expression).fetchone()[0]

    def test_functions(self):
        cases = [
            ("BITAND", "BITAND(n, 4)", 4),
            ("BITAND of a text number", "BITAND('7', 2)", 2),
            ("BITAND of NULL", "BITAND(NULL, 2)", None),
            ("INTEGER of text", "INTEGER(' 12 ')", 12),
            ("CAST AS INTEGER", "CAST('12' AS INTEGER)", 12),
            ("VARCHAR", "VARCHAR(n)", "6"),
            ("TIMESTAMP pads the fraction", "TIMESTAMP('2019-03-04 10:11:12.123456')",
             "2019-03-04 10:11:12.123456000000"),
            ("TIMESTAMP of a day", "TIMESTAMP('2019-03-04')", "2019-03-04 00:00:00.000000000000"),
            ("CONTAINS all words, any case", "CONTAINS('<p>The <b>Budget</b> plan</p>', "
             "'budget PLAN')", 1),
            ("CONTAINS a phrase", "CONTAINS('<p>the budget plan</p>', '\"budget plan\"')", 1),
            ("CONTAINS a word that is missing", "CONTAINS('<p>budget</p>', 'budget plan')", 0),
            ("CONTAINS ignores markup", "CONTAINS('<p class=\"budget\">x</p>', 'budget')", 0),
            ("CONTAINS reads entities", "CONTAINS('<p>R&amp;D</p>', 'r&d')", 1),
            ("CONTAINS of NULL", "CONTAINS(NULL, 'x')", 0),
            ("LIKE is case-sensitive", "a LIKE 'a%'", 0),
            ("LIKE still matches", "a LIKE 'A_c'", 1),
        ]
        for name, expression, expected in cases:
            with self.subTest(name):
                self.assertEqual(self.value(expression), expected)

    def test_bad_values_are_errors(self):
        for expression in ("INTEGER('x')", "TIMESTAMP('yesterday')", "BITAND('a', 1)"):
            with self.subTest(expression):
                with self.assertRaises(sqlite3.OperationalError):
                    self.value(expression)

    def test_authorizer(self):
        refused = {
            "write": "DELETE FROM vorn_t",
            "insert": "INSERT INTO vorn_t VALUES ('x', 1)",
            "other table": "SELECT * FROM sqlite_master",
            "pragma function": "SELECT * FROM pragma_table_info('vorn_t')",
            "function not allowed": "SELECT randomblob(4) FROM vorn_t",
            "temporary table": "CREATE TEMP TABLE vorn_x (a)",
            "attach": "ATTACH DATABASE ':memory:' AS other",
            "pragma": "PRAGMA case_sensitive_like = OFF",
        }
        for name, sql in refused.items():
            with self.subTest(name):
                with self.assertRaises(sqlite3.DatabaseError):
                    self.db.execute(sql).fetchall()
        self.assertEqual(self.value("a"), "Abc")

    def test_time_limit(self):
        self.deadline.until = 0  # long past
        with self.assertRaisesRegex(sqlite3.OperationalError, "interrupted"):
            self.db.execute("WITH vorn_c (n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM vorn_c) "
                            "SELECT COUNT(*) FROM vorn_c").fetchall()


class TimeTextTest(unittest.TestCase):
    def test_normalize(self):
        cases = [
            ("2019-03-04 10:11:12.123456000000", "2019-03-04 10:11:12.123456000000"),
            ("2019-03-04 10:11:12", "2019-03-04 10:11:12.000000000000"),
            ("2019-03-04", "2019-03-04 00:00:00.000000000000"),
            (" 2019-03-04 10:11:12.5 ", "2019-03-04 10:11:12.500000000000"),
        ]
        for text, expected in cases:
            with self.subTest(text):
                self.assertEqual(timetext.normalize(text), expected)
        for text in ("2019-02-30", "04.03.2019", "2019-03-04 10:11:12.1234567890123", ""):
            with self.subTest(text):
                with self.assertRaises(timetext.TimeTextError):
                    timetext.normalize(text)

    def test_clock_is_utc_and_strictly_increasing(self):
        zone = datetime.timezone(datetime.timedelta(hours=2))
        moment = datetime.datetime(2021, 6, 1, 10, 0, 0, 250000, tzinfo=zone)
        clock = timetext.Clock(lambda: moment)
        self.assertEqual(clock(), "2021-06-01 08:00:00.250000000000")
        self.assertEqual(clock(), "2021-06-01 08:00:00.250001000000")
        self.assertEqual(len(clock()), 32)

    def test_clock_is_set_and_moved_on_but_never_back(self):
        system = [datetime.datetime(2021, 6, 1, 10, 0, 0)]
        clock = timetext.Clock(lambda: system[0])
        second = datetime.timedelta(seconds=1)
        self.assertEqual(clock.set(datetime.datetime(2030, 1, 2, 3, 4, 5)),
                         datetime.datetime(2030, 1, 2, 3, 4, 5))
        # It runs on from the time set at the computer's pace.
        system[0] += second
        self.assertEqual(clock(), "2030-01-02 03:04:06.000000000000")
        self.assertEqual(clock.advance(2.5), datetime.datetime(2030, 1, 2, 3, 4, 8, 500000))
        self.assertEqual(clock(), "2030-01-02 03:04:08.500000000000")
        # Reading it takes no stamp; the next stamp still comes after the last one.
        self.assertEqual(clock.moment(), datetime.datetime(2030, 1, 2, 3, 4, 8, 500000))
        self.assertEqual(clock(), "2030-01-02 03:04:08.500001000000")
        cases = [
            ("before the last stamp", lambda: clock.set(datetime.datetime(2030, 1, 2, 3, 4, 8))),
            ("a negative advance", lambda: clock.advance(-1)),
            ("not a number", lambda: clock.advance(float("nan"))),
            ("past the open end", lambda: clock.advance(1e12)),
            ("to the open end", lambda: clock.set(datetime.datetime(9999, 12, 30))),
        ]
        for name, change in cases:
            with self.subTest(name):
                with self.assertRaises(timetext.ClockError):
                    change()
                self.assertEqual(clock.moment(), datetime.datetime(2030, 1, 2, 3, 4, 8, 500001))
        # Back on the computer's clock, it stamps just after the last time until that passes.
        self.assertEqual(clock.system(), datetime.datetime(2030, 1, 2, 3, 4, 8, 500001))
        self.assertEqual(clock(), "2030-01-02 03:04:08.500002000000")
        system[0] = datetime.datetime(2030, 1, 2, 3, 5, 0)
        self.assertEqual(clock(), "2030-01-02 03:05:00.000000000000")
        # A fresh clock takes any time in range, earlier than the computer's too.
        fresh = timetext.Clock(lambda: system[0])
        fresh.set(datetime.datetime(1999, 12, 31, 23, 59, 59))
        self.assertEqual(fresh(), "1999-12-31 23:59:59.000000000000")
        # Moving on counts from the clock's time, even while it waits for the computer's.
        fresh.system()
        system[0] = datetime.datetime(1999, 12, 31, 23, 59, 58)
        self.assertEqual(fresh.advance(1), datetime.datetime(2000, 1, 1, 0, 0, 0))
        with self.assertRaises(timetext.ClockError):
            timetext.Clock().set(datetime.datetime(1753, 1, 1, 12))


if __name__ == "__main__":
    unittest.main()
