"""Point the client's settings file at a stand-in server.

  python3 -m standin.clientini CLIENT_CONF SHARED_INI PORT

Sets [NetworkSettings] ServerName=localhost and ServerPort=PORT, and the two digest
suffixes of [Security] from SHARED_INI; every other line of CLIENT_CONF stays as it is.
The file is replaced in one step.
"""

import os
import sys
from typing import Dict, List, Optional, Sequence, Tuple


def read_pairs(path: str) -> Dict[str, str]:
    """{key: value} of every `key=value` line of a file, sections ignored."""
    pairs = {}
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            key, sep, value = line.strip().partition("=")
            if sep:
                pairs[key] = value
    return pairs


def set_values(lines: List[str], wanted: Sequence[Tuple[str, str, str]]) -> List[str]:
    """The lines of an INI file with each (section, key, value) set: replaced where the key
    is, added at the end of its section (before trailing blank lines) or in a new section."""
    lines = list(lines)
    for section, key, value in wanted:
        header = "[%s]" % section
        if header not in lines:
            if lines and lines[-1] != "":
                lines.append("")
            lines += [header, "%s=%s" % (key, value)]
            continue
        start = lines.index(header) + 1
        end = start
        while end < len(lines) and not lines[end].startswith("["):
            end += 1
        for i in range(start, end):
            if lines[i].partition("=")[0].strip() == key:
                lines[i] = "%s=%s" % (key, value)
                break
        else:
            at = end
            while at > start and lines[at - 1] == "":
                at -= 1
            lines.insert(at, "%s=%s" % (key, value))
    return lines


def point_at_server(path: str, shared: str, port: str) -> None:
    """Rewrite the client's settings file at path for the server on localhost:port."""
    suffixes = read_pairs(shared)
    wanted = [("NetworkSettings", "ServerName", "localhost"),
              ("NetworkSettings", "ServerPort", port),
              ("Security", "PasswordDigestSuffix", suffixes["PasswordDigestSuffix"]),
              ("Security", "UserNameDigestSuffix", suffixes["UserNameDigestSuffix"])]
    lines: List[str] = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as fh:
            lines = fh.read().splitlines()
    lines = set_values(lines, wanted)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".new", "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines) + "\n")
    os.replace(path + ".new", path)


def main(argv: Optional[Sequence[str]] = None) -> int:
    args = list(sys.argv[1:] if argv is None else argv)
    if len(args) != 3:
        sys.stderr.write("usage: python3 -m standin.clientini CLIENT_CONF SHARED_INI PORT\n")
        return 2
    point_at_server(*args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
