"""Make sure the process runs under an interpreter with the protobuf and cryptography packages.

The packages come from the distribution (python3-protobuf, python3-cryptography).  A
`python3` found first on PATH may be another installation without them; in that case the
entry scripts start themselves again under the distribution's interpreter.
"""

import os
import sys

SYSTEM_PYTHON = "/usr/bin/python3"
_GUARD = "STANDIN_REEXEC"


def _has_packages():
    try:
        import google.protobuf  # noqa: F401
        import cryptography  # noqa: F401
    except ImportError:
        return False
    return True


def ensure():
    """Return when the packages import; otherwise replace the process (same pid)."""
    if _has_packages():
        return
    current = os.path.realpath(sys.executable or "")
    if (os.environ.get(_GUARD) != "1" and os.path.exists(SYSTEM_PYTHON)
            and os.path.realpath(SYSTEM_PYTHON) != current):
        os.environ[_GUARD] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    sys.stderr.write("the python3-protobuf and python3-cryptography packages are needed\n")
    sys.exit(2)
