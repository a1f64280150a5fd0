"""Stand-in content server, in the foreground.

  python3 devserver/server.py --state-dir DIR --client-settings INI [--port P] [--host H]

Writes DIR/ready.json once it listens; stops on Ctrl-C or SIGTERM.
"""

import argparse
import ctypes
import logging
import signal
import sys
from typing import Optional, Sequence

from . import settings
from .schema import SchemaError

# glibc's mallopt parameters.
_M_TRIM_THRESHOLD = -1
_M_MMAP_THRESHOLD = -3


def keep_freed_memory() -> None:
    """Keep the memory of one large reply for the next. By default glibc gives a freed block
    of some megabytes straight back to the system, and the next reply of that size takes it
    anew, a page fault for every page: for a reply of a hundred thousand records that costs
    more than making the reply. Blocks under 32 MiB then come from the heap, which keeps up
    to 256 MiB free before it shrinks. Nothing happens where the C library has no mallopt."""
    try:
        mallopt = ctypes.CDLL(None).mallopt
    except (OSError, AttributeError):
        return
    mallopt(_M_MMAP_THRESHOLD, 32 << 20)
    mallopt(_M_TRIM_THRESHOLD, 256 << 20)


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = argparse.ArgumentParser(description="Stand-in content server (development peer).")
    parser.add_argument("--state-dir", required=True,
                        help="directory for certificates, the database, the log and ready.json")
    parser.add_argument("--client-settings", required=True,
                        help="the client's settings file ([Security] digest suffixes)")
    parser.add_argument("--port", type=int, default=0, help="main TLS port (default: a free one)")
    parser.add_argument("--host", default="127.0.0.1", help="address to listen on")
    args = parser.parse_args(argv)

    logging.basicConfig(stream=sys.stderr, level=logging.INFO,
                        format="%(asctime)s %(levelname)s [%(threadName)s] %(message)s")
    from .listeners import Server

    keep_freed_memory()
    server = Server(args.state_dir, args.client_settings, host=args.host, port=args.port)

    def on_signal(signum, _frame):
        logging.getLogger("standin").info("signal %d, stopping", signum)
        server.stopping.set()

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    try:
        ready = server.start()
    except (settings.SettingsError, SchemaError, OSError) as exc:
        logging.getLogger("standin").error("cannot start: %s", exc)
        server.stop()
        return 1
    print("listening on %s port %d (control port %d); CA %s"
          % (args.host, ready["port"], ready["control_port"], ready["ca"]), flush=True)
    while not server.stopping.wait(1.0):
        pass
    server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
