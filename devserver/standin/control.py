"""The control port's client, for the shell scripts.

  python3 -m standin.control READY_JSON port             prints the server's main port
  python3 -m standin.control READY_JSON send COMMAND      sends one command line, prints
                                                         the answer; exit 0 on "ok ..."

READY_JSON is the ready.json that a running server wrote into its state folder.
"""

import json
import socket
import sys
from typing import Any, Dict, List

TIMEOUT = 10


def ready(path: str) -> Dict[str, Any]:
    with open(path, encoding="utf-8") as fh:
        data: Dict[str, Any] = json.load(fh)
    return data


def send(control_port: int, command: str) -> str:
    """Sends one command line on a control connection and returns the first answer line."""
    with socket.create_connection(("127.0.0.1", control_port), timeout=TIMEOUT) as conn:
        conn.sendall(command.encode("utf-8") + b"\n")
        return conn.makefile("r", encoding="utf-8").readline().strip()


def succeeded(answer: str) -> bool:
    return answer == "ok" or answer.startswith("ok ")


def main(argv: List[str]) -> int:
    if len(argv) == 2 and argv[1] == "port":
        print(ready(argv[0])["port"])
        return 0
    if len(argv) == 3 and argv[1] == "send":
        answer = send(ready(argv[0])["control_port"], argv[2])
        print(answer)
        return 0 if succeeded(answer) else 1
    sys.stderr.write("usage: python3 -m standin.control READY_JSON {port | send COMMAND}\n")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
