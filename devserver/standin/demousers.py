"""The demo database with generated passwords.

  python3 -m standin.demousers STATE_DIR CLIENT_SETTINGS NAME...

The passwords are made here and handed to the demo maker inside this process, never on a
command line; only their verifiers are stored.  Prints one line "NAME PASSWORD" a user on
standard output and nothing else (the demo maker's report is dropped); the caller decides
how to show them.  Exits with the demo maker's status when the database cannot be made.
"""

import contextlib
import io
import secrets
import sys
from typing import Dict, List, Optional, Sequence

from . import demo


def demo_arguments(state_dir: str, client_settings: str, users: Sequence[str],
                   passwords: Dict[str, str]) -> List[str]:
    """The demo maker's arguments for these users and their passwords."""
    arguments = ["--state-dir", state_dir, "--client-settings", client_settings]
    for name in users:
        arguments += ["--user", "%s:%s" % (name, passwords[name])]
    return arguments


def main(argv: Optional[Sequence[str]] = None) -> int:
    args = list(sys.argv[1:] if argv is None else argv)
    if len(args) < 4:
        sys.stderr.write("usage: python3 -m standin.demousers STATE_DIR CLIENT_SETTINGS NAME...\n")
        return 2
    state, shared, users = args[0], args[1], args[2:]
    passwords = {name: secrets.token_urlsafe(12) for name in users}
    report = io.StringIO()
    with contextlib.redirect_stdout(report):
        status = demo.main(demo_arguments(state, shared, users, passwords))
    if status != 0:
        return status
    for name in users:
        print(name, passwords[name])
    return 0


if __name__ == "__main__":
    sys.exit(main())
