#!/usr/bin/env bash
# Runs the client against the stand-in server on loopback.
#
# Installs what is missing and builds the program (the target "client": the program, its web
# browser module and content.rcc, not the tests, benchmarks or fuzz targets); on first use makes
# the server's state folder (its own certificates, the digest suffixes the client and the server
# share, and a demo database whose users get generated passwords, shown once); starts the
# server, points the client's settings at it, starts the client, and stops the server when the
# client ends. The demo users, with their passwords the first time, are the last lines it prints
# before the console opens.
#
#   BUILD_DIR        the build folder (default: build/, or build-edit/ when CLIENT_UNITY is OFF)
#   DEVSERVER_STATE  the server's state folder (default: devserver/var/)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# CLIENT_UNITY=OFF builds into a folder of its own, as scripts/build.sh does.
case ${CLIENT_UNITY:-ON} in
  OFF | off | Off | 0 | FALSE | false | NO | no) build=${BUILD_DIR:-$top/build-edit} ;;
  *) build=${BUILD_DIR:-$top/build} ;;
esac
state=${DEVSERVER_STATE:-$top/devserver/var}
demo_users=(alice bob carol)

"$top/scripts/install-deps.sh"
BUILD_DIR=$build BUILD_TARGETS=client "$top/scripts/build.sh"

client=$build/application/QuorvaneClient
[[ -x $client ]] || { echo "run.sh: no client at $client" >&2; exit 1; }

source "$top/scripts/standin.sh"
standin_prepare "$state"
shared=$state/client-settings.ini

# The demo database, on first use, with generated passwords shown only this once: as the last
# lines before the console opens, where the eye falls under the build's output, or as this
# script ends should it end before.
passwords=
show_passwords() {
  echo "The demo database is new. Its users and their passwords (shown only this once: note them):"
  printf '%s\n' "$passwords" | while read -r name password; do printf '    %-8s %s\n' "$name" "$password"; done
  passwords=
}
if [[ ! -e $state/server.sqlite3 ]]; then
  passwords=$(standin_demo "$state" "${demo_users[@]}") || exit 1
fi

# The server, on loopback; stopped however this script ends.
trap 'standin_stop "$state"; [[ -z $passwords ]] || show_passwords' EXIT
standin_start "$state"
port=$(standin_port "$state")

# The client's settings: where the server is and the suffixes it shares; nothing else changes.
settings=${XDG_CONFIG_HOME:-$HOME/.config}/Keltorin/QuorvaneClient.conf
PYTHONPATH=$standin_devserver "$standin_python" -m standin.clientini "$settings" "$shared" "$port"

echo "Stand-in server on localhost port $port."
echo "Log on with File > Log On...; closing the console window stops the server."
if [[ -n $passwords ]]; then
  show_passwords
else
  echo "Demo users: ${demo_users[*]}, with the passwords shown when the demo database was made"
  echo "(for new ones, remove ${state#"$top"/}/server.sqlite3 and run again)."
fi
# The client trusts the stand-in's own authority through OpenSSL's variable.
status=0
SSL_CERT_FILE=$state/ca.pem "$client" || status=$?
exit "$status"
