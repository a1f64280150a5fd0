"""Start and stop the stand-in server for tests.

  python3 devserver/fixture.py start --state-dir DIR --client-settings INI
  python3 devserver/fixture.py stop --state-dir DIR

start runs the server detached (own process group, output to DIR/server.log), waits until
it has written DIR/ready.json and prints that file; after 20 s, or when the server exits
early, it prints the log and fails.  stop ends the server of DIR, and does nothing when
none runs.
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import time
from typing import Optional, Sequence

DEVSERVER = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVER = os.path.join(DEVSERVER, "server.py")
READY_TIMEOUT = 20.0
STOP_TIMEOUT = 10.0


def _files(state_dir):
    return (os.path.join(state_dir, "ready.json"), os.path.join(state_dir, "server.pid"),
            os.path.join(state_dir, "server.log"))


def _alive(pid):
    try:
        with open("/proc/%d/stat" % pid, encoding="ascii", errors="replace") as fh:
            state = fh.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return False
    return state not in ("Z", "X")


def _is_our_server(pid, state_dir):
    """True when pid runs server.py for this state directory."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as fh:
            argv = [a.decode("utf-8", "replace") for a in fh.read().split(b"\0")]
    except OSError:
        return False
    if not any(os.path.basename(a) == "server.py" for a in argv):
        return False
    for i, arg in enumerate(argv[:-1]):
        if arg == "--state-dir":
            try:
                cwd = os.readlink("/proc/%d/cwd" % pid)
            except OSError:
                return False
            given = os.path.join(cwd, argv[i + 1])
            return os.path.realpath(given) == os.path.realpath(state_dir)
    return False


def _signal(pid, signum):
    try:
        if os.getpgid(pid) == pid:
            os.killpg(pid, signum)
        else:
            os.kill(pid, signum)
    except ProcessLookupError:
        pass


def _wait_gone(pid, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not _alive(pid):
            return True
        time.sleep(0.1)
    return not _alive(pid)


def stop(state_dir: str) -> int:
    ready_path, pid_path, _ = _files(state_dir)
    try:
        with open(pid_path, encoding="ascii") as fh:
            pid = int(fh.read().strip())
    except (OSError, ValueError):
        pid = None
    if pid and _alive(pid) and _is_our_server(pid, state_dir):
        _signal(pid, signal.SIGTERM)
        if not _wait_gone(pid, STOP_TIMEOUT):
            _signal(pid, signal.SIGKILL)
            _wait_gone(pid, STOP_TIMEOUT)
    for path in (ready_path, pid_path):
        try:
            os.remove(path)
        except FileNotFoundError:
            pass
    return 0


def _print_log(log_path):
    try:
        with open(log_path, encoding="utf-8", errors="replace") as fh:
            sys.stderr.write("---- %s ----\n%s---- end of log ----\n" % (log_path, fh.read()))
    except OSError as exc:
        sys.stderr.write("no log: %s\n" % exc)


def start(state_dir: str, client_settings: str) -> int:
    os.makedirs(state_dir, exist_ok=True)
    stop(state_dir)
    ready_path, _, log_path = _files(state_dir)
    with open(log_path, "ab") as log:
        proc = subprocess.Popen(
            [sys.executable, SERVER, "--state-dir", state_dir,
             "--client-settings", os.path.abspath(client_settings)],
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            start_new_session=True, close_fds=True, cwd=state_dir)
    deadline = time.monotonic() + READY_TIMEOUT
    while time.monotonic() < deadline:
        if proc.poll() is not None:
            sys.stderr.write("the server exited with status %d\n" % proc.returncode)
            _print_log(log_path)
            return 1
        try:
            with open(ready_path, encoding="utf-8") as fh:
                ready = json.load(fh)
            if ready.get("pid") == proc.pid:
                print(json.dumps(ready), flush=True)
                return 0
        except (OSError, ValueError):
            pass
        time.sleep(0.1)
    sys.stderr.write("the server was not ready within %.0f s\n" % READY_TIMEOUT)
    _signal(proc.pid, signal.SIGKILL)
    proc.wait()
    _print_log(log_path)
    return 1


def main(argv: Optional[Sequence[str]] = None) -> int:
    parser = argparse.ArgumentParser(description="Start or stop the stand-in server.")
    sub = parser.add_subparsers(dest="action", required=True)
    p_start = sub.add_parser("start")
    p_start.add_argument("--state-dir", required=True)
    p_start.add_argument("--client-settings", required=True)
    p_stop = sub.add_parser("stop")
    p_stop.add_argument("--state-dir", required=True)
    args = parser.parse_args(argv)
    state_dir = os.path.abspath(args.state_dir)
    if args.action == "start":
        return start(state_dir, args.client_settings)
    return stop(state_dir)


if __name__ == "__main__":
    sys.exit(main())
