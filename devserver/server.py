#!/usr/bin/env python3
"""Stand-in content server, in the foreground (see standin/foreground.py).

The same as `python3 -m standin server ...` run in this directory.
"""

import sys

from standin import interpreter

interpreter.ensure()

from standin.foreground import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
