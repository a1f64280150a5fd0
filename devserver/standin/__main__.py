"""`python3 -m standin COMMAND ...` with devserver/ as the working directory or on PYTHONPATH.

  server   the server in the foreground (standin.foreground)
  fixture  start or stop a detached server for tests (standin.fixture)
  demo     make the demo database (standin.demo)
"""

import importlib
import sys

from standin import interpreter

COMMANDS = {"server": "standin.foreground", "fixture": "standin.fixture", "demo": "standin.demo"}


def main() -> int:
    if len(sys.argv) < 2 or sys.argv[1] not in COMMANDS:
        sys.stderr.write("usage: python3 -m standin {%s} ...\n" % ",".join(COMMANDS))
        return 2
    interpreter.ensure()
    module = importlib.import_module(COMMANDS[sys.argv[1]])
    return module.main(sys.argv[2:])


if __name__ == "__main__":
    sys.exit(main())
