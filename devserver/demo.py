#!/usr/bin/env python3
"""Create a demonstration database for the stand-in server (see standin/demo.py).

The same as `python3 -m standin demo ...` run in this directory.
"""

import sys

from standin import interpreter

interpreter.ensure()

from standin.demo import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
