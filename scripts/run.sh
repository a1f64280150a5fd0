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
# The stand-in's own modules, run from its package folder.
standin() { PYTHONPATH="$top/devserver" "$python" "$@"; }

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
  if ! standin -m standin.demousers "$state" "$shared" "${demo_users[@]}"; then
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
standin -m standin.clientini "$settings" "$shared" "$port"

echo "Stand-in server on localhost port $port. Demo users: ${demo_users[*]}."
echo "Log on with File > Log On...; closing the console window stops the server."
# The client trusts the stand-in's own authority through OpenSSL's variable.
status=0
SSL_CERT_FILE=$state/ca.pem "$client" || status=$?
exit "$status"
