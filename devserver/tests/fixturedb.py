"""A small database for the data-layer tests, built through the server's own operations
under a clock that the test moves, so that every date is known.

Users (ids from 100000): alice, bob, carol (account switched off) and dave.
  alice: folders Projects > Reports > Archive, and Personal; documents Plan (three
  revisions), Report Q1, Old notes, Minutes (two days later), a document with a hostile
  name, Budget (two revisions, deleted on day 3) and Scratch (deleted on day 5).
  bob: folder Shared with "Bob notes".
Keys held by bob: Plan pinned to its first saved revision (view and search), Report Q1
  (expired), Old notes (view only); carol holds Plan (current).  Folder keys of bob:
  Projects and Reports, and Personal (expired).
Messages: alice "Hello" to bob (TO), carol (CC), dave (BCC) with Plan attached and the
  search permission; bob's reply "RE: Hello"; alice "Secret" to bob without the search
  permission; alice "Draft" to nobody, in her message folder Drafts.  bob files "Hello"
  into his message folder Kept.
"""

import datetime
import os
import tempfile

import tests.support  # noqa: F401  (puts the stand-in on the import path)
from standin import crypto, storage, timetext
from standin.seeding import Seeder

UTC = datetime.timezone.utc
DAY1 = datetime.datetime(2021, 6, 1, 8, 0, 0, tzinfo=UTC)
DAY3 = datetime.datetime(2021, 6, 3, 9, 0, 0, tzinfo=UTC)
DAY5 = datetime.datetime(2021, 6, 5, 10, 0, 0, tzinfo=UTC)
QUERY_TIME = datetime.datetime(2021, 6, 10, 12, 0, 0, tzinfo=UTC)
PAST = "2021-01-01 00:00:00.000000000000"
FUTURE = "2030-01-01 00:00:00.000000000000"
HOSTILE_NAME = "O'Brien'; DROP TABLE vorn_document; --"


class SteppingClock:
    """Now: a set moment, one second later at every reading."""

    def __init__(self, start):
        self.moment = start

    def set(self, moment):
        self.moment = moment

    def __call__(self):
        moment = self.moment
        self.moment += datetime.timedelta(seconds=1)
        return moment


def digest(text):
    return crypto.sha256_hex(text)


class Fixture:
    def __init__(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="standin-data-")
        self.path = os.path.join(self._tmp.name, "server.sqlite3")
        self.clock = SteppingClock(DAY1)
        self.store = storage.Storage(self.path, clock=timetext.Clock(self.clock))
        self.seed = Seeder(self.store)
        self._build()
        self.clock.set(QUERY_TIME)

    def close(self):
        self.store.close()
        self._tmp.cleanup()

    def history(self, document_id):
        """The past rows of a document, oldest first."""
        with self.store.transaction() as db:
            rows = storage.fetch(db, storage.DOCUMENT_HISTORY, document_id=document_id)
        return sorted(rows, key=lambda r: r.sys_start)

    def current(self, table, **where):
        with self.store.transaction() as db:
            return storage.fetch_one(db, table, **where)

    def _build(self):
        s = self.seed
        self.staff = s.group("Staff", "everyone at work")
        self.guests = s.group("Guests")
        verifier = crypto.make_verifier(digest("pw"))
        self.alice = s.user(digest("alice"), verifier, "Archer", "Alice", "M.",
                            group_id=self.staff, description="owner")
        self.bob = s.user(digest("bob"), verifier, "Brooks", "Bob", group_id=self.staff)
        self.carol = s.user(digest("carol"), verifier, "Chen", "Carol", group_id=self.staff,
                            active=False)
        self.dave = s.user(digest("dave"), verifier, "Diaz", "Dave", group_id=self.guests)
        s.group_key(self.staff, self.alice)
        s.group_key(self.staff, self.bob)
        s.group_key(self.guests, self.bob)

        alice, bob = self.alice, self.bob
        self.projects = s.folder(alice, "Projects")
        self.reports = s.folder(alice, "Reports", self.projects)
        self.archive = s.folder(alice, "Archive", self.reports)
        self.personal = s.folder(alice, "Personal")
        self.shared = s.folder(bob, "Shared")

        self.plan = s.document(alice, "Plan", self.projects, "<p>Plan v1</p>")
        s.save(alice, self.plan, "Plan", "<p>Plan v2 with the <b>budget</b></p>")
        self.report = s.document(alice, "Report Q1", self.reports, "<p>Quarterly report</p>")
        self.notes = s.document(alice, "Old notes", self.archive, "<p>notes</p>")
        self.hostile = s.document(alice, HOSTILE_NAME, self.personal)
        self.budget = s.document(alice, "Budget", self.personal, "<p>b1</p>")
        s.save(alice, self.budget, "Budget", "<p>b2</p>")
        self.scratch = s.document(alice, "Scratch", self.personal)
        self.bob_notes = s.document(bob, "Bob notes", self.shared, "<p>hello</p>")

        # Plan: inserted, saved twice; its first saved revision starts at the first save.
        self.plan_revisions = [r.sys_start for r in self.history(self.plan)]
        s.document_key(alice, self.plan, "Plan", bob, permissions=0x041,
                       revision=self.plan_revisions[1])
        s.document_key(alice, self.report, "Report Q1", bob, expiration=PAST)
        s.document_key(alice, self.notes, "Old notes", bob, permissions=0x001,
                       expiration=FUTURE)
        s.document_key(alice, self.plan, "Plan", self.carol)
        s.folder_key(alice, self.projects, "Projects", bob)
        s.folder_key(alice, self.reports, "Reports", bob, expiration=FUTURE)
        s.folder_key(alice, self.personal, "Personal", bob, expiration=PAST)

        self.drafts = s.message_folder(alice, "Drafts")
        self.kept = s.message_folder(bob, "Kept")
        self.hello = s.message(alice, "Hello", "<p>Hi all, see the plan</p>", to=[bob],
                               cc=[self.carol], bcc=[self.dave], attachments=[self.plan])
        self.reply = s.message(bob, "RE: Hello", "<p>Thanks</p>", to=[alice],
                               parent=self.hello, relation=1, permissions=0x307)
        self.secret = s.message(alice, "Secret", "<p>hush</p>", to=[bob], permissions=0x307)
        self.draft = s.message(alice, "Draft", folder=self.drafts)
        s.file_received(bob, self.hello, self.kept)

        for word in ("zebra", "apple", "Mango"):
            s.word(alice, word)
        s.word(bob, "kiwi")
        self.team = s.user_group(alice, "Team", [bob, self.carol])

        self.clock.set(DAY3)
        self.minutes = s.document(alice, "Minutes", self.projects, "<p>minutes</p>")
        s.delete_document(alice, self.budget)
        self.budget_deleted = self.history(self.budget)[-1].sys_end
        self.clock.set(DAY5)
        s.delete_document(alice, self.scratch)
