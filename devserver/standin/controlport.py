"""The control port: plain TCP on loopback, one command a line and one line back.

Tests and benchmarks use it to add users and seed records, to queue faults for the main
port, to read and set the server's clock and to read the handshake counts of the
listeners.  It trusts whoever connects, so it listens on 127.0.0.1 only.
"""

import logging
import socket
import threading
from typing import TYPE_CHECKING, Callable, Dict, List, Tuple

from . import crypto, seeding, timetext
from .faults import FAULTS, FaultQueue
from .storage import DuplicateError, Storage

if TYPE_CHECKING:
    from .dispatch import Sessions
    from .listeners import HandshakeCounts

log = logging.getLogger("standin.controlport")

READ_TIMEOUT = 60
CONTROL_LINE_MAX = 4096
SEEDED_MESSAGES_MAX = 100000
# Control commands that seed many records at once: the words after the verb, and the seeder.
BULK_SEEDS: Dict[str, Tuple[Tuple[str, ...], Callable[..., Tuple[int, int]]]] = {
    "documents": (("USER", "FOLDER", "COUNT"), seeding.Seeder.documents),
    "users": (("COUNT", "LAST_NAME"), lambda seeder, count, name: seeder.users(count, name)),
    "documentkeys": (("OWNER", "HOLDER", "FIRST_DOCUMENT", "COUNT"), seeding.Seeder.document_keys),
    "folders": (("USER", "PARENT", "COUNT"), seeding.Seeder.folders),
    "folderkeys": (("OWNER", "HOLDER", "FIRST_FOLDER", "COUNT"), seeding.Seeder.folder_keys),
    "documentholders": (("OWNER", "DOCUMENT", "FIRST_HOLDER", "COUNT"),
                        seeding.Seeder.document_holders),
    "folderholders": (("OWNER", "FOLDER", "FIRST_HOLDER", "COUNT"), seeding.Seeder.folder_holders),
    "homegroupusers": (("GROUP", "COUNT"), seeding.Seeder.home_group_users),
    "usergroup": (("OWNER", "FIRST_USER", "COUNT"), seeding.Seeder.user_group_of),
    "deleteddocuments": (("USER", "FOLDER", "COUNT"), seeding.Seeder.deleted_documents),
    "revisions": (("USER", "DOCUMENT", "COUNT"), seeding.Seeder.revisions),
    "attachments": (("AUTHOR", "RECIPIENT", "FIRST_DOCUMENT", "COUNT"), seeding.Seeder.attachments),
    "recipients": (("AUTHOR", "FIRST_USER", "COUNT"), seeding.Seeder.recipients),
}


class ControlPort:
    """The commands of the control port, on the server's store, faults and listeners."""

    def __init__(self, store: Storage, digests: crypto.Digests, faults: FaultQueue,
                 handshakes: "HandshakeCounts", roles: Dict[str, str],
                 stopping: threading.Event, sessions: "Sessions") -> None:
        self.store = store
        self.sessions = sessions
        self.digests = digests
        self.faults = faults
        self.handshakes = handshakes
        # ready.json key of each listener -> its role in the handshake counts
        self.roles = roles
        self.stopping = stopping

    def serve(self, conn: socket.socket) -> None:
        """Answer the commands of one connection, a line for a line, until it closes."""
        try:
            conn.settimeout(READ_TIMEOUT)
            with conn, conn.makefile("rb") as reader:
                while not self.stopping.is_set():
                    line = reader.readline(CONTROL_LINE_MAX + 1)
                    if not line:
                        break
                    if len(line) > CONTROL_LINE_MAX:
                        conn.sendall(b"error line too long\n")
                        break
                    answer = self.command(line.decode("utf-8", "replace").strip())
                    conn.sendall(answer.encode("utf-8") + b"\n")
        except OSError as exc:
            log.info("control: %s", exc)

    def command(self, line: str) -> str:
        words = line.split()
        if not words:
            return "error empty command"
        verb, args = words[0], words[1:]
        if verb == "adduser":
            if len(args) != 2:
                return "error usage: adduser NAME PASSWORD"
            try:
                user_id = seeding.add_user(self.store, self.digests, args[0], args[1])
            except DuplicateError:
                log.info("control: adduser refused, the name is taken")
                return "error user exists"
            log.info("control: added user %d", user_id)
            return "ok %d" % user_id
        if verb == "homegroup":
            if len(args) not in (4, 5) or not args[0].isdigit():
                return "error usage: homegroup ID LAST FIRST GROUP [MIDDLE]"
            group_id = seeding.set_home_group(self.store, int(args[0]), *args[1:])
            if group_id is None:
                return "error no such user"
            log.info("control: user %s joined home group %d", args[0], group_id)
            return "ok %d" % group_id
        if verb == "messages":
            if (len(args) not in (3, 4) or not all(arg.isdigit() for arg in args)
                    or not 1 <= int(args[2]) <= SEEDED_MESSAGES_MAX
                    or (len(args) == 4 and int(args[3]) > seeding.MESSAGE_BODY_MAX)):
                return ("error usage: messages AUTHOR RECIPIENT COUNT (1 to %d) "
                        "[BODY_BYTES (up to %d)]" % (SEEDED_MESSAGES_MAX, seeding.MESSAGE_BODY_MAX))
            try:
                first, last = seeding.Seeder(self.store).received_messages(*map(int, args))
            except seeding.SeedError as exc:
                log.info("control: messages refused: %s", exc)
                return "error refused"
            log.info("control: %s messages from user %s to user %s", args[2], args[0], args[1])
            return "ok %d %d" % (first, last)
        if verb in BULK_SEEDS:
            names, seed = BULK_SEEDS[verb]
            numbers = [arg for name, arg in zip(names, args) if name != "LAST_NAME"]
            count = args[names.index("COUNT")] if len(args) == len(names) else ""
            if (len(args) != len(names) or not all(arg.isdigit() for arg in numbers)
                    or not 1 <= int(count) <= SEEDED_MESSAGES_MAX):
                return "error usage: %s %s (COUNT 1 to %d)" % (verb, " ".join(names),
                                                               SEEDED_MESSAGES_MAX)
            values = [arg if name == "LAST_NAME" else int(arg) for name, arg in zip(names, args)]
            try:
                first, last = seed(seeding.Seeder(self.store), *values)
            except (seeding.SeedError, DuplicateError) as exc:
                log.info("control: %s refused: %s", verb, exc)
                return "error refused"
            log.info("control: %s %s", verb, " ".join(args))
            return "ok %d %d" % (first, last)
        if verb == "handshakes":
            if len(args) != 1 or args[0] not in self.roles:
                return "error usage: handshakes " + "|".join(sorted(self.roles))
            return "ok %d %d %d" % self.handshakes.of(self.roles[args[0]])
        if verb == "audits":
            if len(args) != 2 or not args[1].isdigit() or int(args[1]) > 0xFFFFFFFF:
                return "error usage: audits NAME FLAGS"
            audited = seeding.set_audits(self.store, self.digests, args[0], int(args[1]))
            if audited is None:
                return "error no such user"
            log.info("control: audit flags of user %d set", audited)
            return "ok %d" % audited
        if verb == "forgetsessions":
            if args:
                return "error usage: forgetsessions"
            forgotten = self.sessions.forget_all()
            log.info("control: %d sessions forgotten", forgotten)
            return "ok %d" % forgotten
        if verb == "readseconds":
            if len(args) != 1 or not args[0].isdigit() or int(args[0]) < 1:
                return "error usage: readseconds SECONDS (1 or more)"
            self.store.read_seconds = float(args[0])
            log.info("control: selects may run %s s", args[0])
            return "ok"
        if verb == "clock":
            return self._clock_command(args)
        if verb == "fault":
            if len(args) != 1 or args[0] not in FAULTS:
                return "error usage: fault " + "|".join(FAULTS)
            self.faults.push(args[0])
            log.info("control: fault %s queued", args[0])
            return "ok"
        return "error unknown command"

    def _clock_command(self, args: List[str]) -> str:
        """`clock`, `clock set DATE [TIME]`, `clock advance SECONDS`, `clock system`: the
        clock of the stored times and the envelope headers; answers its time."""
        clock = self.store.now
        try:
            if not args:
                moment = clock.moment()
            elif args[0] == "set" and len(args) in (2, 3):
                moment = clock.set(timetext.parse(" ".join(args[1:])))
            elif args[0] == "advance" and len(args) == 2:
                moment = clock.advance(float(args[1]))
            elif args[0] == "system" and len(args) == 1:
                moment = clock.system()
            else:
                return "error usage: clock [set DATE [TIME] | advance SECONDS | system]"
        except timetext.ClockError as exc:
            return "error %s" % exc
        except ValueError:
            return "error usage: clock [set DATE [TIME] | advance SECONDS | system]"
        text = timetext.utc_text(moment)
        if args:
            log.info("control: clock %s, now %s", args[0], text)
        return "ok " + text
