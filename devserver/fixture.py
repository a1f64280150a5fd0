#!/usr/bin/env python3
"""Start and stop the stand-in server for tests (see standin/fixture.py).

The same as `python3 -m standin fixture ...` run in this directory.
"""

import sys

from standin import interpreter

interpreter.ensure()

from standin.fixture import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
