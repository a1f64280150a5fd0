"""Make sure the process runs under an interpreter with the protobuf and cryptography packages.

The packages come from the distribution (python3-protobuf, python3-cryptography).  A
`python3` found first on PATH may be another installation without them; in that case the
entry scripts start themselves again under the distribution's interpreter.
"""

import os
import sys
from typing import List

SYSTEM_PYTHON = "/usr/bin/python3"
_GUARD = "STANDIN_REEXEC"


def _has_packages() -> bool:
    try:
        import google.protobuf  # noqa: F401
        import cryptography  # noqa: F401
    except ImportError:
        return False
    return True


def _command_line() -> List[str]:
    """The arguments that start this program again: the script, or `-m` and the module."""
    spec = getattr(sys.modules.get("__main__"), "__spec__", None)
    if spec is not None and spec.name:
        name = spec.name[:-len(".__main__")] if spec.name.endswith(".__main__") else spec.name
        return ["-m", name] + sys.argv[1:]
    return list(sys.argv)


def ensure() -> None:
    """Return when the packages import; otherwise replace the process (same pid)."""
    if _has_packages():
        return
    current = os.path.realpath(sys.executable or "")
    if (os.environ.get(_GUARD) != "1" and os.path.exists(SYSTEM_PYTHON)
            and os.path.realpath(SYSTEM_PYTHON) != current):
        os.environ[_GUARD] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + _command_line())
    sys.stderr.write("the python3-protobuf and python3-cryptography packages are needed\n")
    sys.exit(2)
