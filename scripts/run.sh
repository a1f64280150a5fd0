#!/usr/bin/env bash
# Runs the client against the stand-in server on loopback.
#
# Installs what is missing and builds; on first use makes the server's state folder (its own
# certificates, the digest suffixes the client and the server share, and a demo database whose
# users get generated passwords, shown once); starts the server, points the client's settings
# at it, starts the client, and stops the server when the client ends.
#
#   BUILD_DIR        the build folder (default: build/)
#   DEVSERVER_STATE  the server's state folder (default: devserver/var/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
state=${DEVSERVER_STATE:-$top/devserver/var}
python=/usr/bin/python3
demo_users=(alice bob carol)

"$top/scripts/install-deps.sh"
BUILD_DIR=$build "$top/scripts/build.sh"

client=$build/application/QuorvaneClient
[[ -x $client ]] || { echo "run.sh: no client at $client" >&2; exit 1; }

mkdir -p "$state"
chmod 700 "$state"

# The digest suffixes: made once per state folder and given to both sides.
shared=$state/client-settings.ini
if [[ ! -s $shared ]]; then
  suffix() { od -An -N16 -tx1 /dev/urandom | tr -d ' \n' | tr 'a-f' 'A-F'; }
  (umask 077 && printf '[Security]\nPasswordDigestSuffix=%s\nUserNameDigestSuffix=%s\n' "$(suffix)" "$(suffix)" \
    >"$shared")
fi

# The demo database, on first use. The passwords are generated here, handed to the demo maker
# inside this process (never on a command line) and shown once; only verifiers are stored.
if [[ ! -e $state/server.sqlite3 ]]; then
  if ! "$python" - "$top/devserver" "$state" "$shared" "${demo_users[@]}" <<'PY'; then
import contextlib, io, secrets, sys

devserver, state, shared, users = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
sys.path.insert(0, devserver)
import demo

passwords = {name: secrets.token_urlsafe(12) for name in users}
arguments = ["--state-dir", state, "--client-settings", shared]
for name in users:
    arguments += ["--user", "%s:%s" % (name, passwords[name])]
report = io.StringIO()
with contextlib.redirect_stdout(report):
    status = demo.main(arguments)
if status != 0:
    sys.exit(status)
print("The demo database is ready. Its users and their passwords (shown only this once):")
for name in users:
    print("    %-8s %s" % (name, passwords[name]))
PY
    rm -f "$state/server.sqlite3" "$state/server.sqlite3-wal" "$state/server.sqlite3-shm"
    echo "run.sh: the demo database could not be made" >&2
    exit 1
  fi
fi

# The server, on loopback; stopped however this script ends.
stop_server() { "$python" "$top/devserver/fixture.py" stop --state-dir "$state" >/dev/null 2>&1 || true; }
trap stop_server EXIT
"$python" "$top/devserver/fixture.py" start --state-dir "$state" --client-settings "$shared" >/dev/null
port=$("$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["port"])' "$state/ready.json")

# The client's settings: where the server is and the suffixes it shares; nothing else changes.
settings=${XDG_CONFIG_HOME:-$HOME/.config}/Keltorin/QuorvaneClient.conf
"$python" - "$settings" "$shared" "$port" <<'PY'
import os, sys

path, shared, port = sys.argv[1], sys.argv[2], sys.argv[3]
suffixes = {}
with open(shared, encoding="utf-8") as fh:
    for line in fh:
        key, sep, value = line.strip().partition("=")
        if sep:
            suffixes[key] = value
wanted = [("NetworkSettings", "ServerName", "localhost"), ("NetworkSettings", "ServerPort", port),
          ("Security", "PasswordDigestSuffix", suffixes["PasswordDigestSuffix"]),
          ("Security", "UserNameDigestSuffix", suffixes["UserNameDigestSuffix"])]

lines = []
if os.path.exists(path):
    with open(path, encoding="utf-8") as fh:
        lines = fh.read().splitlines()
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
os.makedirs(os.path.dirname(path), exist_ok=True)
with open(path + ".new", "w", encoding="utf-8") as fh:
    fh.write("\n".join(lines) + "\n")
os.replace(path + ".new", path)
PY

echo "Stand-in server on localhost port $port. Demo users: ${demo_users[*]}."
echo "Log on with File > Log On...; closing the console window stops the server."
# The client trusts the stand-in's own authority through OpenSSL's variable.
status=0
SSL_CERT_FILE=$state/ca.pem "$client" || status=$?
exit "$status"
