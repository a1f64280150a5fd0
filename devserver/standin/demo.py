"""Create a demonstration database for the stand-in server.

  python3 devserver/demo.py --state-dir DIR --client-settings INI \\
      --user alice:PASSWORD --user bob:PASSWORD [--user carol:PASSWORD ...] [--replace]

Fills DIR/server.sqlite3 through the server's own operations: the users (at least two,
names and passwords from the command line only), groups and group keys, nested folders,
documents with several revisions and a deleted one, document and folder keys between the
users (the first user's key to the second user's notes asks for the passcode PASSCODE),
messages with replies and an attached document, message folders, a user group and a few
dictionary words.  Run it before the server starts on DIR.  A database that already
holds users is left alone unless --replace is given.
"""

import argparse
import datetime
import os
import sys
from typing import List, Optional, Sequence, Tuple

from . import crypto, settings, storage
from .seeding import Seeder

LAST_NAMES = ("Archer", "Brooks", "Chen", "Diaz", "Evans", "Fischer", "Garcia", "Hughes")

# The users' audit flags: bit n lets the client write the audit lines of severity n, bit
# n + 10 adds their details (names, sizes).  Severity 1 is a select (opening a folder or a
# document), 4 the logon, the log-off and the inserts and updates, 7 printing, copying and
# exporting.
AUDITED_SEVERITIES = (1, 4, 7)
AUDITS = sum((1 << n) | (1 << (n + 10)) for n in AUDITED_SEVERITIES)
DB_NAME = "server.sqlite3"
# The passcode of the first user's key to the second user's notes: digits, as the passcode pad
# takes them.
PASSCODE = "2468"

# The bodies that show most of what the editor and the reader can show.
PLAN_FINAL = (
    "<html><body><h2>Project plan</h2>"
    "<p>Final version: the budget, the milestones and who owns each of them.</p>"
    "<h3>Milestones</h3><ul>"
    "<li><b>March</b>: requirements signed off (product owner)</li>"
    "<li><b>May</b>: first release to the pilot group (pilot team)</li>"
    "<li><b>September</b>: rollout to every office (operations)</li></ul>"
    "<h3>Budget</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
    "<tr><th>Item</th><th>Amount</th></tr><tr><td>Staff</td><td>120,000</td></tr>"
    "<tr><td>Licences</td><td>18,500</td></tr><tr><td>Training</td><td>9,000</td></tr></table>"
    "<p><i>Owners report their progress every second Friday.</i></p></body></html>")
WELCOME_ANSWER = (
    "<p>Thanks, I am reading the plan now.</p><p>Two questions before Friday:</p>"
    "<ol><li>Who signs off the requirements?</li><li>Is the training budget per office?</li></ol>")


class DemoError(Exception):
    pass


def parse_user(text: str) -> Tuple[str, str]:
    name, sep, password = text.partition(":")
    if not sep or not name or not password:
        raise argparse.ArgumentTypeError("expected NAME:PASSWORD")
    if any(c.isspace() for c in name):
        raise argparse.ArgumentTypeError("a user name has no blanks")
    return name, password


def _server_running(state_dir):
    try:
        with open(os.path.join(state_dir, "server.pid"), encoding="ascii") as fh:
            pid = int(fh.read().strip())
    except (OSError, ValueError):
        return False
    return os.path.exists("/proc/%d" % pid)


def _prepare(state_dir, replace):
    """The database path, emptied when asked; DemoError when it must be left alone."""
    os.makedirs(state_dir, exist_ok=True)
    if _server_running(state_dir):
        raise DemoError("a server is running on %s; stop it first" % state_dir)
    path = os.path.join(state_dir, DB_NAME)
    if os.path.exists(path):
        if replace:
            for name in (path, path + "-wal", path + "-shm"):
                if os.path.exists(name):
                    os.remove(name)
        else:
            store = storage.Storage(path)
            try:
                with store.transaction() as db:
                    users = storage.count(db, storage.USER)
            finally:
                store.close()
            if users:
                raise DemoError("%s already holds users; use --replace to start over" % path)
    return path


def _day(store, days_from_now):
    moment = store.now.moment() + datetime.timedelta(days=days_from_now)
    return moment.strftime("%Y-%m-%d") + " 00:00:00.000000000000"


def build(store: storage.Storage, digests: crypto.Digests,
          users: Sequence[Tuple[str, str]]) -> List[Tuple[str, int]]:
    """Fill the store; returns [(name, user id)]."""
    s = Seeder(store)
    staff = s.group("Staff", "Everyone at work")
    guests = s.group("Guests", "Visitors")
    ids = []
    for i, (name, password) in enumerate(users):
        group = guests if i >= 2 and i == len(users) - 1 else staff
        ids.append(s.user(digests.user_name_digest(name),
                          crypto.make_verifier(digests.password_digest(password)),
                          LAST_NAMES[i % len(LAST_NAMES)], name.capitalize(),
                          group_id=group, description="Demo user %d" % (i + 1),
                          audits=AUDITS))
    for user_id in ids:
        s.group_key(staff, user_id)
        s.group_key(guests, user_id)

    first, second = ids[0], ids[1]
    others = ids[1:]

    # The first user's folders and documents.
    projects = s.folder(first, "Projects", description="Current work")
    year = s.folder(first, "2024", projects)
    reports = s.folder(first, "Reports", year)
    personal = s.folder(first, "Personal")
    plan = s.document(first, "Project plan", projects,
                      "<html><body><p>Plan, first draft.</p></body></html>",
                      description="What we do and when")
    s.save(first, plan, "Project plan",
           "<html><body><p>Plan, second draft with the budget.</p></body></html>")
    s.save(first, plan, "Project plan", PLAN_FINAL)
    report = s.document(first, "Quarterly report", reports,
                        "<html><body><p>Q1 figures.</p></body></html>")
    s.save(first, report, "Quarterly report",
           "<html><body><p>Q1 figures, checked.</p></body></html>")
    notes = s.document(first, "Meeting notes", year,
                       "<html><body><p>Notes of the kick-off meeting.</p></body></html>")
    s.document(first, "Shopping list", personal, "<html><body><p>Milk, bread.</p></body></html>")
    old = s.document(first, "Old draft", personal, "<html><body><p>Superseded.</p></body></html>")
    s.delete_document(first, old)

    # The others' documents.
    for user_id, (name, _) in zip(others, users[1:]):
        folder = s.folder(user_id, "Projects")
        document = s.document(user_id, "Notes of %s" % name.capitalize(), folder,
                              "<html><body><p>Some notes.</p></body></html>")
        s.save(user_id, document, "Notes of %s" % name.capitalize(),
               "<html><body><p>Some notes, more of them.</p></body></html>")
        s.document(user_id, "Ideas", s.folder(user_id, "Personal"))
        passcode = ""
        if user_id == second:
            passcode = crypto.make_verifier(digests.password_digest(PASSCODE))
            s.folder_key(user_id, folder, "Projects", first, expiration=_day(store, 90))
        s.document_key(user_id, document, "Notes of %s" % name.capitalize(), first,
                       permissions=0x041, expiration=_day(store, 90), passcode_verifier=passcode)

    # Keys the first user grants.
    with store.transaction() as db:
        first_report = min(r.sys_start for r in storage.fetch(
            db, storage.DOCUMENT_HISTORY, document_id=report) if r.document_body)
    for holder in others:
        s.document_key(first, plan, "Project plan", holder, expiration=_day(store, 30))
        s.folder_key(first, projects, "Projects", holder, expiration=_day(store, 30))
    s.document_key(first, report, "Quarterly report", second, permissions=0x041,
                   revision=first_report)
    s.document_key(first, notes, "Meeting notes", second, permissions=0x001,
                   expiration=_day(store, -1))

    # Messages: a welcome with the plan attached, a chain of replies, filed copies.
    archive = s.message_folder(first, "Archive")
    work = s.message_folder(second, "Work")
    welcome = s.message(first, "Welcome", "<p>Welcome aboard. The plan is attached.</p>",
                        to=[second], cc=ids[2:], attachments=[plan])
    answer = s.message(second, "RE: Welcome", WELCOME_ANSWER, to=[first],
                       parent=welcome, relation=1, permissions=0x307)
    s.message(first, "RE: RE: Welcome", "<p>Questions welcome.</p>", to=[second],
              parent=answer, relation=1, permissions=0x307)
    s.message(second, "Lunch?", "<p>Lunch on Friday?</p>", to=[first])
    s.message(first, "Draft: budget", "<p>To do.</p>", folder=archive)
    s.file_received(second, welcome, work)

    s.user_group(first, "Team", others, "The people I work with")
    for word in ("kick-off", "milestones", "Quarterly"):
        s.word(first, word)
    return [(name, user_id) for (name, _), user_id in zip(users, ids)]


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = argparse.ArgumentParser(description="Create a demonstration database.")
    parser.add_argument("--state-dir", required=True, help="the server's state directory")
    parser.add_argument("--client-settings", required=True,
                        help="the client's settings file ([Security] digest suffixes)")
    parser.add_argument("--user", action="append", type=parse_user, required=True,
                        metavar="NAME:PASSWORD", help="a demo user (at least two)")
    parser.add_argument("--replace", action="store_true",
                        help="delete the database of the state directory first")
    args = parser.parse_args(argv)
    if len(args.user) < 2:
        parser.error("at least two --user are needed")
    names = [name for name, _ in args.user]
    if len(set(names)) != len(names):
        parser.error("each user name once")
    try:
        digests = crypto.Digests(*settings.digest_suffixes(args.client_settings))
        path = _prepare(os.path.abspath(args.state_dir), args.replace)
    except (settings.SettingsError, DemoError) as exc:
        sys.stderr.write("demo: %s\n" % exc)
        return 1
    store = storage.Storage(path)
    try:
        created = build(store, digests, args.user)
    finally:
        store.close()
    for name, user_id in created:
        print("user %s: id %d" % (name, user_id))
    print("demo database: %s" % path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
